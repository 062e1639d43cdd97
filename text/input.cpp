#include "text/input.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace mvx {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view dropLeadingBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number at the start of a text, as the digits it is made of:
// [sign] digits [. digits] [E or D [sign] digits], digits on at least one side
// of the point. An exponent letter counts only with its digits ("12E" ends
// after the 2). With no digits at all, only the sign and a point are taken.
struct NumberScan {
    std::size_t length = 0;  // characters that belong to the number
    bool negative = false;
    bool point = false;
    std::string int_digits, frac_digits;
    bool exponent = false;  // an exponent with its digits
    char exp_sign = 0;      // '+', '-' or none
    std::string exp_digits;

    bool hasDigits() const { return !int_digits.empty() || !frac_digits.empty(); }
};

NumberScan scanNumber(std::string_view s) {
    NumberScan n;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.negative = s[i++] == '-';
    while (i < s.size() && isDigit(s[i])) n.int_digits += s[i++];
    if (i < s.size() && s[i] == '.') {
        n.point = true;
        ++i;
        while (i < s.size() && isDigit(s[i])) n.frac_digits += s[i++];
    }
    n.length = i;
    if (!n.hasDigits()) return n;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        char sign = 0;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) sign = s[j++];
        const std::size_t digits_start = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        if (j > digits_start) {
            n.exponent = true;
            n.exp_sign = sign;
            n.exp_digits = std::string(s.substr(digits_start, j - digits_start));
            n.length = j;
        }
    }
    return n;
}

}  // namespace

std::optional<double> parseNumberEntry(std::string_view entry) {
    std::string_view s = trimBlanks(entry);
    if (s.empty()) return 0.0;

    // The whole entry must be one number. A lone "." is zero, as the console
    // always read it; an exponent letter must be followed by its digits ("1E"
    // is refused).
    const NumberScan n = scanNumber(s);
    if (n.length != s.size()) return std::nullopt;
    if (!n.hasDigits()) {
        if (!n.point) return std::nullopt;
        return 0.0;
    }
    std::string canon;
    if (n.negative) canon += '-';
    canon += n.int_digits.empty() ? "0" : n.int_digits;
    if (!n.frac_digits.empty()) canon += "." + n.frac_digits;
    if (n.exponent) {
        canon += 'e';
        if (n.exp_sign) canon += n.exp_sign;
        canon += n.exp_digits;
    }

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

std::optional<double> leadingNumber(std::string_view text) {
    const std::string_view s = dropLeadingBlanks(text);
    const NumberScan n = scanNumber(s);
    if (!n.hasDigits()) return 0.0;
    std::string canon;
    if (n.negative) canon += '-';
    canon += (n.int_digits.empty() ? "0" : n.int_digits) + "." +
             (n.frac_digits.empty() ? "0" : n.frac_digits);

    long exponent = 0;
    if (n.exponent) {
        for (char c : n.exp_digits) {
            // Far beyond any range already; saturating keeps the sum finite.
            if (exponent < 100000) exponent = exponent * 10 + (c - '0');
        }
        if (n.exp_sign == '-') exponent = -exponent;
        canon += "e" + std::to_string(exponent);
    }

    double v = 0;
    auto [ptr, ec] = std::from_chars(canon.data(), canon.data() + canon.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is 0; too large is refused. The order of magnitude
        // decides: position of the first significant digit plus the exponent.
        const std::string digits = n.int_digits + n.frac_digits;
        const std::size_t first = digits.find_first_not_of('0');
        if (first == std::string::npos) return 0.0;
        const long order =
            static_cast<long>(n.int_digits.size()) - static_cast<long>(first) + exponent;
        if (order > 0) return std::nullopt;
        return 0.0;
    }
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    if (std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return v == 0 ? 0.0 : v;
}

float inputNumber(Console& con) {
    for (;;) {
        std::optional<double> v = parseNumberEntry(con.readEntry());
        if (v) return static_cast<float>(*v);
        con.line(kRedoFromStart);
    }
}

std::string inputText(Console& con, bool question_mark) {
    for (;;) {
        if (question_mark) con.put("? ");
        std::string entry = con.readEntry();
        if (entry.find(',') == std::string::npos) return std::string(trimBlanks(entry));
        con.line(kRedoFromStart);
    }
}

std::optional<std::string> parseAnswer(std::string_view entry) {
    std::string_view s = dropLeadingBlanks(entry);
    if (!s.empty() && s.front() == '"') {
        s.remove_prefix(1);
        const std::size_t close = s.find('"');
        if (close == std::string_view::npos) return std::string(s);
        for (char c : s.substr(close + 1))
            if (!isBlank(c)) return std::nullopt;
        return std::string(s.substr(0, close));
    }
    if (s.find(',') != std::string_view::npos) return std::nullopt;
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string inputAnswer(Console& con) {
    for (;;) {
        if (std::optional<std::string> answer = parseAnswer(con.readEntry())) return *answer;
        con.line(kRedoFromStart);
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
