// The frequency file: whatever it holds loads as at most nine frequencies in
// range (or error 13), and storing them and loading again gives them back.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "menus/storage.h"
#include "platform/errors.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::unique_ptr<mvx::fuzz::ScratchFolder> scratch;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = std::make_unique<mvx::fuzz::ScratchFolder>("frequency_file");
    std::atexit([] { scratch.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch->file(mvx::kFreqFile);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << mvx::fuzz::asText(data, size);

    mvx::StoredFrequencies loaded;
    try {
        loaded = mvx::loadFrequencyFile(path);
    } catch (const mvx::RuntimeError& e) {
        FUZZ_CHECK(e.code() == 13);  // an item that is not a number
        return 0;
    }
    FUZZ_CHECK(loaded.count >= 0 && loaded.count <= 9);
    for (int i = 1; i <= loaded.count; ++i)
        FUZZ_CHECK(loaded.freq[i] >= 1.8f && loaded.freq[i] <= 30);

    mvx::STOREFREQ(loaded.freq, static_cast<float>(loaded.count), path);
    const std::string first = readBytes(path);
    // One line of the values, or an empty file when there are none.
    FUZZ_CHECK(loaded.count == 0 ? first.empty() : first.find("\r\n") == first.size() - 2);

    const mvx::StoredFrequencies again = mvx::loadFrequencyFile(path);
    FUZZ_CHECK(again.count == loaded.count);
    // Seven digits do not name every value above 10 MHz: the text is what comes back.
    for (int i = 1; i <= loaded.count; ++i)
        FUZZ_CHECK(mvx::fileNum(again.freq[i]) == mvx::fileNum(loaded.freq[i]));
    mvx::STOREFREQ(again.freq, static_cast<float>(again.count), path);
    FUZZ_CHECK(readBytes(path) == first);
    return 0;
}
