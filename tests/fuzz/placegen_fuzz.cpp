// The location-file builder driven by typed answers: whatever is typed, the
// file it leaves reads back as the entries it counted, closed by the end
// record, and every coordinate in it reads as the number that was typed.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "placegen/placegen.h"
#include "platform/errors.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/scripted_io.h"
#include "text/input.h"
#include "text/location_file.h"

namespace {

using mvx::fuzz::asWritten;

std::unique_ptr<mvx::fuzz::ScratchFolder> scratch;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entries the answers make, taken by the public input rules in the order
// of the prompts: prefix, latitude, longitude, country, continent, ITU, CQ.
std::vector<mvx::LocationRecord> typedEntries(const std::vector<std::string>& answers) {
    std::vector<mvx::LocationRecord> out;
    std::size_t next = 1;  // after the file name
    auto take = [&](bool coordinate) -> std::optional<std::string> {
        while (next < answers.size()) {
            std::optional<std::string> a = mvx::parseAnswer(answers[next++]);
            if (a && (!coordinate || mvx::leadingNumber(*a))) return a;
        }
        return std::nullopt;
    };
    for (;;) {
        mvx::LocationRecord e;
        std::optional<std::string> f[7];
        f[0] = take(false);
        if (!f[0] || f[0]->empty()) return out;
        for (int i = 1; i < 7; ++i) {
            f[i] = take(i <= 2);
            if (!f[i]) return out;
        }
        out.push_back({*f[0], *mvx::leadingNumber(*f[1]), *mvx::leadingNumber(*f[2]), *f[3], *f[4],
                       *f[5], *f[6]});
    }
}

// The value read from the file is the typed one rounded once more to single
// precision: at most one unit away from rounding it directly.
bool readAsTyped(double typed, float read) {
    const float direct = static_cast<float>(typed);
    return read == direct || std::nextafter(direct, read) == read;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = std::make_unique<mvx::fuzz::ScratchFolder>("placegen");
    std::atexit([] { scratch.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The file name is fixed, so nothing is written outside the scratch folder;
    // every line of the input is one answer after it.
    const std::string path = scratch->file("PLACES.DAT");
    std::filesystem::remove(path);
    std::vector<std::string> answers{path};
    const std::string_view text = mvx::fuzz::asText(data, size);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            answers.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }

    mvx::ScriptedIO io(answers);
    mvx::Console con(io);
    const mvx::PlacegenResult result = mvx::runPlacegen(con);
    FUZZ_CHECK(result.status == 0 || result.status == 1);
    // "<name> written with N entries and its end-of-file record"
    const std::string key = path + " written with ";
    FUZZ_CHECK(result.note.find(key) != std::string::npos);
    const int entries = std::atoi(result.note.c_str() + result.note.find(key) + key.size());
    FUZZ_CHECK(result.status == 0 || io.remaining() == 0);  // only the end of input stops it early

    // The file as the main program reads it: the counted records, then the end record.
    mvx::LocationFileReader rd(readBytes(path));
    const std::vector<mvx::LocationRecord> typed = typedEntries(answers);
    FUZZ_CHECK(static_cast<int>(typed.size()) == entries);
    for (int i = 0; i < entries; ++i) {
        const mvx::LocationRecord r = rd.next();
        const mvx::LocationRecord& e = typed[static_cast<std::size_t>(i)];
        if (r.isEnd()) {
            // The builder takes "EOF" as a prefix like any other; the file ends there.
            FUZZ_CHECK(r.prefix == mvx::kEndOfFilePrefix);
            return 0;
        }
        FUZZ_CHECK(r.prefix == asWritten(e.prefix));
        FUZZ_CHECK(readAsTyped(e.lat_deg, static_cast<float>(r.lat_deg)) &&
                   readAsTyped(e.lon_deg, static_cast<float>(r.lon_deg)));
        FUZZ_CHECK(r.country == asWritten(e.country) && r.continent == asWritten(e.continent));
        FUZZ_CHECK(r.itu_zone == asWritten(e.itu_zone) && r.cq_zone == asWritten(e.cq_zone));
    }
    FUZZ_CHECK(rd.next().isEnd());
    bool past_end = false;
    try {
        (void)rd.next();
    } catch (const mvx::RuntimeError& e) {
        past_end = e.code() == mvx::err::kInputPastEnd;
    }
    FUZZ_CHECK(past_end);
    return 0;
}
