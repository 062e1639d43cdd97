#pragma once
// What every harness shares: the check that stops the run on a broken
// property, the known places where a number's text does not read back as
// itself, and a scratch folder for harnesses that go through files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "text/numtext.h"

namespace mvx::fuzz {

// A broken property is a finding: abort() so libFuzzer (or the corpus replay)
// reports it with the input that caused it.
[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond)                                           \
    do {                                                           \
        if (!(cond)) ::mvx::fuzz::fail(#cond, __FILE__, __LINE__); \
    } while (0)

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The 7-digit form cannot tell every value near two decade boundaries apart:
// the single-precision value just above 1E+28 (1.00000006E+28) and the one
// just above 1E-38 (1.00000008E-38) both show as the power of ten, but the
// nearest single-precision value to that power lies below it, 1.5 and 1.4
// units of the lower decade's last digit away, so it shows with the lower
// decade's digits. These are the only two texts of the form that do not read
// back as themselves; the text each one reads back as is pinned here.
struct KnownReadBack {
    const char* shown;
    const char* read_back;
};
inline constexpr KnownReadBack kKnownReadBacks[] = {
    {"1E+28", "9.999999E+27"},
    {"1E-38", "9.999999E-39"},
    {"-1E+28", "-9.999999E+27"},
    {"-1E-38", "-9.999999E-39"},
};

// True when `read_back`, the text of the value read from `shown`, is what the
// form allows: `shown` itself, or the pinned text of one of the known cases.
inline bool readsBackAs(const std::string& shown, const std::string& read_back) {
    if (read_back == shown) return true;
    for (const KnownReadBack& k : kKnownReadBacks)
        if (shown == k.shown) return read_back == k.read_back;
    return false;
}

// The same for two single-precision values: `written` went into a file in the
// 7-digit form and `read` came back out.
inline bool sameAfterReading(float written, float read) {
    return readsBackAs(fileNum(written), fileNum(read));
}

// What the record writer makes of a text: quotes become apostrophes, line
// ends and the end-of-file mark become blanks.
inline std::string asWritten(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c == '"') c = '\'';
        if (c == '\r' || c == '\n' || c == '\x1a') c = ' ';
    }
    return out;
}

// A fresh folder of this process under the temp folder, removed at exit.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("mvx_fuzz_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace mvx::fuzz
