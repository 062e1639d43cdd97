#include "text/numtext.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/errors.h"

namespace mvx {

namespace {

// Every digit below is worked out from the exact binary value (mantissa times
// a power of two) in integer arithmetic, or taken from std::to_chars, which is
// exact and rounds halves to even; the one case where that differs from the
// halves-up rule here, an exact tie, is recognised from the binary value and
// settled separately. So every digit is the one the full decimal expansion
// would give, at a small fraction of its cost.

__extension__ typedef unsigned __int128 U128;

constexpr int kMaxPow5 = 55;  // 5^55 < 2^128; covers 7-digit scaling of every float

constexpr std::array<U128, kMaxPow5 + 1> makePow5() {
    std::array<U128, kMaxPow5 + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxPow5; ++i) p[i] = p[i - 1] * 5;
    return p;
}
constexpr std::array<U128, kMaxPow5 + 1> kPow5 = makePow5();

constexpr std::array<std::uint64_t, 20> makePow10() {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (int i = 1; i < 20; ++i) p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<std::uint64_t, 20> kPow10 = makePow10();

// A non-finite value has no text; it is reported as an overflow rather than
// shown, so no "inf" or "nan" ever reaches a screen or a file.
void requireFinite(double v) {
    if (!std::isfinite(v)) throw RuntimeError(err::kOverflow);
}

// A positive finite binary value: mantissa times 2^exp2.
struct Binary {
    std::uint64_t mant;
    int exp2;
};

Binary binaryOf(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    const std::uint32_t field = (bits >> 23) & 0xff;
    const std::uint32_t frac = bits & 0x7fffff;
    if (field == 0) return {frac, -149};
    return {frac | (1u << 23), static_cast<int>(field) - 150};
}

Binary binaryOf(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const auto field = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0) return {frac, -1074};
    return {frac | (std::uint64_t{1} << 52), field - 1075};
}

// The same value with the mantissa made odd (zero stays zero).
Binary oddMantissa(Binary b) {
    if (b.mant == 0) return b;
    const int tz = std::countr_zero(b.mant);
    return {b.mant >> tz, b.exp2 + tz};
}

// floor(m x 2^e2 x 10^s) for a 24-bit mantissa, when the result is known to be
// below 10^9. The power of five is split into 64-bit halves so the product
// never needs more than 128 bits.
std::uint64_t scaledFloor(std::uint64_t m, int e2, int s) {
    if (s >= 0) {
        const U128 p5 = kPow5[static_cast<std::size_t>(s)];
        const int e = e2 + s;
        if (e >= 0) return static_cast<std::uint64_t>((m * p5) << e);
        const int sh = -e;
        const U128 hi = static_cast<U128>(m) * static_cast<std::uint64_t>(p5 >> 64);
        const U128 lo = static_cast<U128>(m) * static_cast<std::uint64_t>(p5);
        if (sh >= 64) return static_cast<std::uint64_t>((hi + (lo >> 64)) >> (sh - 64));
        return static_cast<std::uint64_t>((hi << (64 - sh)) + (lo >> sh));
    }
    // m x 2^e2 / 10^t = (m x 2^(e2-t)) / 5^t; e2 >= t whenever the result is this small.
    const int t = -s;
    const U128 n = static_cast<U128>(m) << (e2 - t);
    const U128 d = kPow5[static_cast<std::size_t>(t)];
    if ((n >> 64) == 0) return static_cast<std::uint64_t>(n) / static_cast<std::uint64_t>(d);
    return static_cast<std::uint64_t>(n / d);
}

// Significant digits and decimal exponent: value ~ d.ddd x 10^exp.
struct Decimal {
    std::uint64_t digits;  // exactly `sig` digits
    int exp;
};

// 7 significant digits of a positive float, halves up on the exact value.
Decimal decimalOf(float v) {
    const Binary b = binaryOf(v);
    const int e2 = b.exp2 + 63 - std::countl_zero(b.mant);  // 2^e2 <= v < 2^(e2+1)
    int x = (e2 * 78913) >> 18;                             // floor(e2 log10 2): x or x-1
    // The first 8 digits of the exact expansion; the 8th alone decides the rounding.
    std::uint64_t q = scaledFloor(b.mant, b.exp2, 7 - x);
    if (q >= 100000000) {
        q /= 10;
        ++x;
    } else if (q < 10000000) {
        --x;
        q = scaledFloor(b.mant, b.exp2, 7 - x);
    }
    std::uint64_t d = q / 10 + (q % 10 >= 5 ? 1 : 0);
    if (d == 10000000) {
        d = 1000000;
        ++x;
    }
    return {d, x};
}

// 16 significant digits of a positive double, halves up on the exact value.
Decimal decimalOf(double v) {
    // An exact tie has 17 significant digits ending in 5: v = M x 10^k with M odd,
    // which for an odd mantissa m and v = m x 2^k means M = m x 5^-k.
    const Binary b = oddMantissa(binaryOf(v));
    if (b.exp2 < 0 && b.exp2 >= -24) {
        const U128 big = static_cast<U128>(b.mant) * kPow5[static_cast<std::size_t>(-b.exp2)];
        constexpr U128 kLow = kPow10[16];
        if (big >= kLow && big < kLow * 10) {
            Decimal d{static_cast<std::uint64_t>(big / 10) + 1, 16 + b.exp2};
            if (d.digits == kPow10[16]) {
                d.digits = kPow10[15];
                ++d.exp;
            }
            return d;
        }
    }
    char buf[40];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 15);
    // "d.ddddddddddddddde+XX"
    Decimal d{static_cast<std::uint64_t>(buf[0] - '0'), 0};
    for (int i = 2; i < 17; ++i)
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(buf[i] - '0');
    int e = 0;
    for (const char* p = buf + 19; p < r.ptr; ++p) e = e * 10 + (*p - '0');
    d.exp = buf[18] == '-' ? -e : e;
    return d;
}

// Writes the decimal digits of n (at least one) and returns the end.
char* writeDigits(char* p, std::uint64_t n) {
    char tmp[20];
    int len = 0;
    do {
        tmp[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (len > 0) *p++ = tmp[--len];
    return p;
}

// Writes the number text of a finite value at `sig` digits; returns the end.
template <typename Float>
char* writeNumber(char* p, Float v, int sig, char exp_letter) {
    requireFinite(static_cast<double>(v));
    // Only an exact zero rounds to zero at this many digits; it never shows as "-0".
    if (v == 0) {
        *p++ = '0';
        return p;
    }
    if (v < 0) *p++ = '-';
    const Decimal dec = decimalOf(std::fabs(v));
    char d[20];
    int n = static_cast<int>(writeDigits(d, dec.digits) - d);
    while (n > 1 && d[n - 1] == '0') --n;

    const int e = dec.exp - n + 1;  // value = D x 10^e
    if (std::abs(e) <= sig && e + n <= sig) {
        if (e + n <= 0) {
            *p++ = '.';
            for (int i = 0; i < -(e + n); ++i) *p++ = '0';
            std::memcpy(p, d, static_cast<std::size_t>(n));
            return p + n;
        }
        const int whole = e + n;
        if (n <= whole) {
            std::memcpy(p, d, static_cast<std::size_t>(n));
            p += n;
            for (int i = n; i < whole; ++i) *p++ = '0';
            return p;
        }
        std::memcpy(p, d, static_cast<std::size_t>(whole));
        p += whole;
        *p++ = '.';
        std::memcpy(p, d + whole, static_cast<std::size_t>(n - whole));
        return p + (n - whole);
    }
    *p++ = d[0];
    if (n > 1) {
        *p++ = '.';
        std::memcpy(p, d + 1, static_cast<std::size_t>(n - 1));
        p += n - 1;
    }
    *p++ = exp_letter;
    *p++ = dec.exp < 0 ? '-' : '+';
    const int shown = std::abs(dec.exp);
    if (shown < 10) *p++ = '0';
    return writeDigits(p, static_cast<std::uint64_t>(shown));
}

// The number text with a leading blank for a non-negative value, and a
// trailing blank when asked.
std::string leadNum(float v, bool trailing_blank) {
    char buf[48];
    buf[0] = ' ';
    char* end = writeNumber(buf + 1, v, 7, 'E');
    char* begin = buf[1] == '-' ? buf + 1 : buf;
    if (trailing_blank) *end++ = ' ';
    return std::string(begin, end);
}

// Rounds a decimal digit string (no sign, no point) up by one unit in its last
// place, growing it by a leading 1 when the carry runs out of the front.
void incrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |v| rounded half away from zero to `frac` places: the whole-number digits
// (no leading zeros, "0" for none) and exactly `frac` fraction digits.
void roundedFixed(double v, int frac, std::string& whole, std::string& fraction) {
    const double a = std::fabs(v);
    const Binary b = binaryOf(a);
    if (a < 9007199254740992.0 && frac <= 17) {
        // a x 10^frac = m x 5^frac x 2^(e2+frac), which stays below 2^110.
        const U128 p = static_cast<U128>(b.mant) * kPow5[static_cast<std::size_t>(frac)];
        const int e = b.exp2 + frac;
        U128 q = 0;
        if (e >= 0) {
            q = p << e;
        } else if (-e <= 120) {
            // Halves up: the bit just below the last place kept.
            const U128 q2 = p >> (-e - 1);
            q = (q2 >> 1) + (q2 & 1);
        }
        const std::uint64_t scale = kPow10[static_cast<std::size_t>(frac)];
        U128 w = 0;
        std::uint64_t f = 0;
        if ((q >> 64) == 0) {
            w = static_cast<std::uint64_t>(q) / scale;
            f = static_cast<std::uint64_t>(q) % scale;
        } else {
            w = q / scale;
            f = static_cast<std::uint64_t>(q % scale);
        }
        char buf[48];
        char* end = buf + sizeof buf;
        char* s = end;
        do {
            *--s = static_cast<char>('0' + static_cast<int>(w % 10));
            w /= 10;
        } while (w != 0);
        whole.assign(s, end);
        fraction.assign(static_cast<std::size_t>(frac), '0');
        for (int i = frac; i-- > 0; f /= 10)
            fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + f % 10);
        return;
    }
    // Far out of a mask's range: to_chars gives the exact digits with halves to
    // even; an exact tie (the value has one place more, ending in 5) goes up.
    const Binary odd = oddMantissa(b);
    const bool tie = odd.mant != 0 && odd.exp2 == -(frac + 1);
    std::string text(static_cast<std::size_t>(frac) + 400, '\0');
    const int places = tie ? frac + 1 : frac;
    const std::to_chars_result r =
        std::to_chars(text.data(), text.data() + text.size(), a, std::chars_format::fixed, places);
    text.resize(static_cast<std::size_t>(r.ptr - text.data()));
    std::string digits;
    for (char c : text)
        if (c != '.') digits += c;
    if (tie) {
        digits.pop_back();
        incrementDigits(digits);
    }
    whole = digits.substr(0, digits.size() - static_cast<std::size_t>(frac));
    fraction = digits.substr(digits.size() - static_cast<std::size_t>(frac));
    while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
    if (whole.empty()) whole = "0";
}

}  // namespace

std::string fileNum(float v) {
    char buf[48];
    return std::string(buf, writeNumber(buf, v, 7, 'E'));
}

std::size_t decimalChars(float v, char* out) {
    // Written one place on, so that a 0 can go before a bare point.
    char* const s = out + 1;
    char* const end = writeNumber(s, v, 7, 'E');
    if (s[0] == '.') {
        out[0] = '0';
        return static_cast<std::size_t>(end - out);
    }
    if (end - s > 1 && s[0] == '-' && s[1] == '.') {
        out[0] = '-';
        out[1] = '0';
        return static_cast<std::size_t>(end - out);
    }
    std::memmove(out, s, static_cast<std::size_t>(end - s));
    return static_cast<std::size_t>(end - s);
}

std::string decimalText(float v) {
    char buf[kNumberTextMax];
    return std::string(buf, decimalChars(v, buf));
}

std::string shortestText(double v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

std::string fileNumDouble(double v) {
    char buf[48];
    return std::string(buf, writeNumber(buf, v, 16, 'D'));
}

std::string plainNum(float v) {
    return leadNum(v, true);
}

std::string builtNum(float v) {
    return leadNum(v, false);
}

std::string maskText(double v, std::string_view mask) {
    requireFinite(v);
    const std::size_t point = mask.find('.');
    const bool has_point = point != std::string_view::npos;
    const int int_pos = static_cast<int>(has_point ? point : mask.size());
    const int frac_pos = has_point ? static_cast<int>(mask.size() - point - 1) : 0;

    std::string whole;
    std::string frac;
    roundedFixed(v, frac_pos, whole, frac);
    const bool zero_whole = whole == "0";

    // A negative value keeps its sign even when it rounds to zero ("-0.00").
    const bool negative = v < 0;
    const int sign = negative ? 1 : 0;
    const int needed = sign + (zero_whole ? 0 : static_cast<int>(whole.size()));
    std::string out;
    out.reserve(static_cast<std::size_t>(int_pos + frac_pos) + whole.size() + 3);
    if (needed > int_pos) {
        out += '%';
        if (negative) out += '-';
        out += whole;
    } else {
        // A value below 1 shows a 0 before the point when a position is free.
        const bool lead_zero = zero_whole && needed < int_pos;
        const int lead = zero_whole ? (lead_zero ? 1 : 0) : static_cast<int>(whole.size());
        out.assign(static_cast<std::size_t>(int_pos - sign - lead), ' ');
        if (negative) out += '-';
        if (!zero_whole) out += whole;
        if (lead_zero) out += '0';
    }
    if (has_point) {
        out += '.';
        out += frac;
    }
    return out;
}

void printNum(Output& out, float v) {
    out.put(plainNum(v));
}

}  // namespace mvx
