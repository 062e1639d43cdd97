// The record reader and writer: any bytes read as items, written back and read
// again give the same items, and a written file is written the same again.
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/fuzz/fuzz_check.h"
#include "text/record_io.h"

namespace {

using mvx::fuzz::asWritten;

int errorOf(const auto& action) {
    try {
        action();
    } catch (const mvx::RuntimeError& e) {
        return e.code();
    }
    return 0;
}

// Every item as text, up to the end; each read takes at least one byte.
std::vector<std::string> readTexts(const std::string& data) {
    mvx::RecordReader rd(data);
    std::vector<std::string> items;
    while (!rd.atEnd()) {
        items.push_back(rd.readText());
        FUZZ_CHECK(items.size() <= data.size());
    }
    FUZZ_CHECK(errorOf([&] { rd.readText(); }) == mvx::err::kInputPastEnd);
    return items;
}

// Every item as a number; nullopt where the item is not one (error 13).
std::vector<std::optional<float>> readNumbers(const std::string& data) {
    mvx::RecordReader rd(data);
    std::vector<std::optional<float>> items;
    while (!rd.atEnd()) {
        float v = 0;
        const int code = errorOf([&] { v = rd.readNumber(); });
        FUZZ_CHECK(code == 0 || code == 13);
        items.push_back(code == 0 ? std::optional<float>(v) : std::nullopt);
        FUZZ_CHECK(items.size() <= data.size());
    }
    FUZZ_CHECK(errorOf([&] { rd.readNumber(); }) == mvx::err::kInputPastEnd);
    return items;
}

std::string writeTexts(const std::vector<std::string>& items, std::size_t per_record) {
    mvx::RecordWriter w;
    for (std::size_t i = 0; i < items.size(); ++i) {
        w.text(items[i]);
        if ((i + 1) % per_record == 0) w.endRecord();
    }
    w.endRecord();
    return w.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(mvx::fuzz::asText(data, size));
    const std::size_t per_record = size == 0 ? 1 : 1 + data[0] % 8;

    // Texts: written and read again, each item comes back as the writer made it.
    const std::vector<std::string> items = readTexts(input);
    const std::string file = writeTexts(items, per_record);
    const std::vector<std::string> again = readTexts(file);
    FUZZ_CHECK(again.size() == items.size());
    for (std::size_t i = 0; i < items.size(); ++i) FUZZ_CHECK(again[i] == asWritten(items[i]));
    FUZZ_CHECK(writeTexts(again, per_record) == file);

    // Numbers: the same items, the good ones written and read back to the same text.
    const std::vector<std::optional<float>> numbers = readNumbers(input);
    FUZZ_CHECK(numbers.size() == items.size());
    mvx::RecordWriter w;
    std::vector<float> good;
    for (const std::optional<float>& n : numbers) {
        if (!n) continue;
        w.number(*n);
        good.push_back(*n);
        if (good.size() % per_record == 0) w.endRecord();
    }
    w.endRecord();
    const std::vector<std::optional<float>> back = readNumbers(w.data());
    FUZZ_CHECK(back.size() == good.size());
    for (std::size_t i = 0; i < good.size(); ++i) {
        FUZZ_CHECK(back[i].has_value());
        FUZZ_CHECK(mvx::fuzz::sameAfterReading(good[i], *back[i]));
    }
    return 0;
}
