#include "text/input.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace mvx {

namespace {

constexpr std::string_view kRedo = "Redo from start";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> parseNumberEntry(std::string_view entry) {
    std::string_view s = trimBlanks(entry);
    if (s.empty()) return 0.0;

    // Grammar: [sign] digits [. digits] [E|D [sign] digits], with digits on at
    // least one side of the point. A lone "." is zero, as the console always
    // read it; an exponent letter must be followed by its digits ("1E" is refused).
    std::string canon;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-') canon += '-';
        ++i;
    }
    std::string int_digits, frac_digits;
    while (i < s.size() && isDigit(s[i])) int_digits += s[i++];
    bool point = false;
    if (i < s.size() && s[i] == '.') {
        point = true;
        ++i;
        while (i < s.size() && isDigit(s[i])) frac_digits += s[i++];
    }
    if (int_digits.empty() && frac_digits.empty()) {
        // Only "." (optionally signed) is a number without digits.
        if (!point || i != s.size()) return std::nullopt;
        return 0.0;
    }
    canon += int_digits.empty() ? "0" : int_digits;
    if (!frac_digits.empty()) canon += "." + frac_digits;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        canon += 'e';
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) canon += s[i++];
        std::size_t exp_start = i;
        while (i < s.size() && isDigit(s[i])) canon += s[i++];
        if (i == exp_start) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    // Read straight into single precision (one correct rounding from the
    // decimal text); a value beyond the single-precision range is refused
    // like any other entry that is not a number, one too small to hold is 0.
    float f = 0;
    auto [ptr, ec] = std::from_chars(canon.data(), canon.data() + canon.size(), f);
    if (ec == std::errc::result_out_of_range) {
        errno = 0;
        const double d = std::strtod(canon.c_str(), nullptr);
        if (std::fabs(d) >= 1.0) return std::nullopt;
        return 0.0;
    }
    if (ec != std::errc() || ptr != canon.data() + canon.size() || !std::isfinite(f)) {
        return std::nullopt;
    }
    if (f == 0) f = 0;  // no "-0" from an entry such as "-0"
    return static_cast<double>(f);
}

float inputNumber(Console& con) {
    for (;;) {
        std::optional<double> v = parseNumberEntry(con.readEntry());
        if (v) return static_cast<float>(*v);
        con.line(kRedo);
    }
}

std::string inputText(Console& con, bool question_mark) {
    for (;;) {
        if (question_mark) con.put("? ");
        std::string entry = con.readEntry();
        if (entry.find(',') == std::string::npos) return std::string(trimBlanks(entry));
        con.line(kRedo);
    }
}

std::string inputLine(Console& con) {
    return con.readEntry();
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace mvx
