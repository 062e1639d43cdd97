// The typed number: parseNumberEntry against the C library's own decimal
// reader, and the "Redo from start" loops of the console reading rules.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/errors.h"
#include "tests/fuzz/fuzz_check.h"
#include "text/input.h"

namespace {

using mvx::fuzz::asText;

// Hands out the lines of the input one entry at a time, then ends the input.
class LinesIO : public mvx::ConsoleIO {
  public:
    explicit LinesIO(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> readLine(mvx::Screen&) override {
        if (next_ == lines_.size()) return std::nullopt;
        return lines_[next_++];
    }
    void onPut(const mvx::Screen&, std::string_view text) override { printed += text; }
    std::size_t used() const { return next_; }
    std::string printed;

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

std::vector<std::string> splitLines(std::string_view s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '\n' || s[i] == '\r') {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

int timesIn(const std::string& text, std::string_view part) {
    int n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

// The entry grammar written out as a pattern, independent of the parser's
// hand-written scanner: blanks, then nothing, or a lone point, or a number.
bool grammarAccepts(const std::string& s) {
    static const std::regex number(
        "[ \\t]*([+-]?\\.|[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([EeDd][+-]?[0-9]+)?)?[ \\t]*");
    return std::regex_match(s, number);
}

void checkEntry(const std::string& entry) {
    const std::optional<double> v = mvx::parseNumberEntry(entry);
    if (v) {
        // A single-precision value, finite, never a negative zero.
        FUZZ_CHECK(std::isfinite(*v));
        FUZZ_CHECK(static_cast<double>(static_cast<float>(*v)) == *v);
        FUZZ_CHECK(!(*v == 0 && std::signbit(*v)));
    }
    // Blanks around an entry do not change it.
    FUZZ_CHECK(mvx::parseNumberEntry(" \t" + entry + "\t ") == v);

    if (entry.size() > 200) return;  // keeps the pattern matcher's recursion shallow
    if (!grammarAccepts(entry)) {
        FUZZ_CHECK(!v);
        return;
    }
    // A lone point (or nothing) is zero.
    if (entry.find_first_of("0123456789") == std::string::npos) {
        FUZZ_CHECK(v && *v == 0);
        return;
    }
    // Otherwise the value is the decimal text correctly rounded to single
    // precision, as the C library reads it; beyond the range it is refused.
    std::string c = entry;
    for (char& ch : c)
        if (ch == 'D' || ch == 'd') ch = 'E';
    const float expected = std::strtof(c.c_str(), nullptr);
    if (std::isinf(expected)) {
        FUZZ_CHECK(!v);
    } else {
        FUZZ_CHECK(v && static_cast<float>(*v) == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = splitLines(asText(data, size));
    for (const std::string& line : lines) checkEntry(line);

    // inputNumber: every refused entry before the first good one gives one
    // "Redo from start", and the good one's value comes back.
    {
        LinesIO io(lines);
        mvx::Console con(io);
        std::size_t good = 0;
        while (good < lines.size() && !mvx::parseNumberEntry(lines[good])) ++good;
        try {
            const float f = mvx::inputNumber(con);
            FUZZ_CHECK(good < lines.size());
            FUZZ_CHECK(f == static_cast<float>(*mvx::parseNumberEntry(lines[good])));
            FUZZ_CHECK(io.used() == good + 1);
        } catch (const mvx::EndOfInput&) {
            FUZZ_CHECK(good == lines.size());
        }
        FUZZ_CHECK(timesIn(io.printed, "Redo from start") == static_cast<int>(good));
    }

    // inputText: an entry with a comma is asked again; the answer is trimmed.
    {
        LinesIO io(lines);
        mvx::Console con(io);
        std::size_t good = 0;
        while (good < lines.size() && lines[good].find(',') != std::string::npos) ++good;
        try {
            const std::string t = mvx::inputText(con);
            FUZZ_CHECK(good < lines.size());
            FUZZ_CHECK(t.find(',') == std::string::npos);
            FUZZ_CHECK(t.empty() || (t.front() != ' ' && t.front() != '\t' && t.back() != ' ' &&
                                     t.back() != '\t'));
            FUZZ_CHECK(lines[good].find(t) != std::string::npos);
        } catch (const mvx::EndOfInput&) {
            FUZZ_CHECK(good == lines.size());
        }
        FUZZ_CHECK(timesIn(io.printed, "Redo from start") == static_cast<int>(good));
    }

    // upper: only a-z change, and twice is once.
    const std::string u = mvx::upper(asText(data, size));
    FUZZ_CHECK(u.size() == size);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        FUZZ_CHECK(u[i] == ((c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c));
    }
    FUZZ_CHECK(mvx::upper(u) == u);
    return 0;
}
