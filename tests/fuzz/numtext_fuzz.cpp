// The number text forms: a value shown and read back shows the same, in
// every form the program reads (screen, joined, file), and the print masks
// round to their last place.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "tests/fuzz/fuzz_check.h"
#include "text/input.h"
#include "text/numtext.h"

namespace {

using mvx::fuzz::readsBackAs;

bool throwsOverflow(void (*f)(double), double v) {
    try {
        f(v);
    } catch (const mvx::RuntimeError& e) {
        return e.code() == mvx::err::kOverflow;
    }
    return false;
}

// The digits of a text form, without sign, point and exponent.
std::string mantissaDigits(const std::string& t, char exp_letter) {
    std::string d;
    for (char c : t) {
        if (c == exp_letter) break;
        if (c >= '0' && c <= '9') d += c;
    }
    return d;
}

void checkSingle(float v) {
    if (!std::isfinite(v)) {
        FUZZ_CHECK(throwsOverflow([](double x) { (void)mvx::fileNum(static_cast<float>(x)); }, v));
        return;
    }
    const std::string t = mvx::fileNum(v);
    // The three uses differ only in the blanks around the text.
    FUZZ_CHECK(mvx::fileNum(v) == t);
    FUZZ_CHECK(mvx::builtNum(v) == (t[0] == '-' ? t : " " + t));
    FUZZ_CHECK(mvx::plainNum(v) == mvx::builtNum(v) + " ");
    FUZZ_CHECK(t.find(' ') == std::string::npos);
    // At most 7 significant digits, no trailing zero after the point, no "-0".
    const std::string digits = mantissaDigits(t, 'E');
    FUZZ_CHECK(digits.find_first_not_of('0') != std::string::npos || t == "0");
    const std::size_t sig = digits.size() - std::min(digits.size(), digits.find_first_not_of('0'));
    FUZZ_CHECK(sig <= 7 || t.find('E') == std::string::npos);
    if (t.find('.') != std::string::npos && t.find('E') == std::string::npos)
        FUZZ_CHECK(t.back() != '0');
    FUZZ_CHECK(t != "-0");

    // Read back by the console's reading rules (the data files use the same),
    // in each form; the value read shows the same text again.
    for (const std::string& form : {t, mvx::builtNum(v), mvx::plainNum(v)}) {
        const std::optional<double> back = mvx::parseNumberEntry(form);
        FUZZ_CHECK(back.has_value());
        const float b = static_cast<float>(*back);
        FUZZ_CHECK(readsBackAs(t, mvx::fileNum(b)));
        // Within half a unit of the 7th digit of the value shown (relative).
        if (v != 0)
            FUZZ_CHECK(std::fabs(static_cast<double>(b) - v) <= 6e-7 * std::fabs(v) + 1.5e-45);
    }
}

void checkDouble(double v) {
    if (!std::isfinite(v)) {
        FUZZ_CHECK(throwsOverflow([](double x) { (void)mvx::fileNumDouble(x); }, v));
        return;
    }
    const std::string t = mvx::fileNumDouble(v);
    FUZZ_CHECK(mvx::fileNumDouble(v) == t);
    std::string c = t;
    for (char& ch : c)
        if (ch == 'D') ch = 'e';
    // The 16-digit text names the value to within half its last digit (read
    // in extended precision: the text of the largest doubles is beyond them;
    // the reading's own rounding, far below a digit, is allowed for, since a
    // value halfway between two texts is half a digit from either).
    const long double exact = std::strtold(c.c_str(), nullptr);
    const long double size = std::fabs(static_cast<long double>(v));
    FUZZ_CHECK(std::fabs(exact - static_cast<long double>(v)) <=
               5.0001e-16L * size + 1e-18L * size + 1e-330L);
    // Read as a double and shown again, it is the same text, except that a
    // power of ten the double just below it is nearer to comes back as sixteen
    // 9s of the lower decade, and the text of the largest doubles rounds up
    // beyond the range (the program reads this form only in single precision).
    const double back = std::strtod(c.c_str(), nullptr);
    if (!std::isfinite(back)) {
        FUZZ_CHECK(t == "1.797693134862316D+308" || t == "-1.797693134862316D+308");
    } else if (const std::string t2 = mvx::fileNumDouble(back); t2 != t) {
        const std::string d = mantissaDigits(t, 'D');
        FUZZ_CHECK(d.substr(d.find_first_not_of('0')) == "1");
        FUZZ_CHECK(mantissaDigits(t2, 'D') == "9999999999999999");
    }
    // The program reads this form (the location file) in single precision:
    // one correct rounding of the text, so at most one unit from the value.
    if (std::fabs(v) < std::numeric_limits<float>::max()) {
        const std::optional<double> f = mvx::parseNumberEntry(t);
        FUZZ_CHECK(f.has_value());
        const float direct = static_cast<float>(v);
        const float read = static_cast<float>(*f);
        FUZZ_CHECK(read == direct || std::nextafter(direct, read) == read);
    }
}

// A print mask: as wide as the mask unless "%" marks it too wide, and the
// value rounded half away from zero to the mask's last place.
void checkMask(double v, const std::string& mask) {
    if (!std::isfinite(v)) {
        FUZZ_CHECK(throwsOverflow([](double x) { (void)mvx::maskText(x, "##.##"); }, v));
        return;
    }
    const std::string m = mvx::maskText(v, mask);
    const std::size_t point = mask.find('.');
    const int frac = point == std::string::npos ? 0 : static_cast<int>(mask.size() - point - 1);
    const bool wide = !m.empty() && m[0] == '%';
    if (!wide) FUZZ_CHECK(m.size() == mask.size());
    const std::string body = wide ? m.substr(1) : m;
    if (point != std::string::npos) {
        FUZZ_CHECK(body.size() > static_cast<std::size_t>(frac));
        FUZZ_CHECK(body[body.size() - static_cast<std::size_t>(frac) - 1] == '.');
    }
    const double shown = std::strtod(body.c_str(), nullptr);
    const double unit = std::pow(10.0, -frac);
    FUZZ_CHECK(std::fabs(shown - v) <= 0.5 * unit * (1 + 1e-9) + 4e-16 * std::fabs(v));
    if (v < 0) FUZZ_CHECK(body.find('-') != std::string::npos);
    // Too wide exactly when sign and whole digits outnumber the positions.
    const std::size_t int_pos = point == std::string::npos ? mask.size() : point;
    const std::string whole =
        body.substr(0, body.size() - (point == std::string::npos ? 0 : frac + 1));
    const std::size_t used = whole.size() - (whole.find_first_not_of(' ') == std::string::npos
                                                 ? whole.size()
                                                 : whole.find_first_not_of(' '));
    if (wide) FUZZ_CHECK(used > int_pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input as typed text: text -> number -> text -> number -> text.
    const std::string text(mvx::fuzz::asText(data, size));
    if (const std::optional<double> v = mvx::parseNumberEntry(text))
        checkSingle(static_cast<float>(*v));

    // The input as raw values.
    if (size >= 4) {
        float f;
        std::memcpy(&f, data, 4);
        checkSingle(f);
    }
    if (size >= 8) {
        double d;
        std::memcpy(&d, data, 8);
        checkDouble(d);
        static const char* const kMasks[] = {"##.##", "###.##", "##.#", "####.#",
                                             "###",   "#.###",  "#",    ".##"};
        const std::string mask = kMasks[size % (sizeof kMasks / sizeof kMasks[0])];
        checkMask(d, mask);
        // A value of a size the program prints, from the same bits.
        checkMask(std::fmod(d, 1e5), mask);
    }
    return 0;
}
