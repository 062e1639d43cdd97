#pragma once
// The number text forms as first written: every digit comes from printf's full
// exact expansion of the binary value, so the result is exact by construction
// but slow. Kept only as the yardstick the fast forms are checked against.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace mvx::reference {

// A non-finite value has no text; it is reported as an overflow rather than
// shown, so no "inf" or "nan" ever reaches a screen or a file.
inline void requireFinite(double v) {
    if (!std::isfinite(v)) throw RuntimeError(err::kOverflow);
}

// Rounds a decimal digit string (no sign, no point) up by one unit in its last
// place; returns true when the carry ran out of the front ("999" -> "000").
inline bool incrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// The number text of a non-zero finite magnitude with `sig` significant digits.
// The exact binary value is expanded in full (every digit printf gives is
// exact at this precision), then rounded half up by looking at the next digit.
// `expansion` digits must cover the longest exact expansion of the type:
// 120 for a single-precision value, 800 for a double.
inline std::string magnitudeText(double mag, int sig, char exp_letter, int expansion) {
    std::vector<char> buf(static_cast<std::size_t>(expansion) + 32);
    std::snprintf(buf.data(), buf.size(), "%.*e", expansion, mag);
    std::string s(buf.data());
    const std::size_t epos = s.find('e');
    int x = std::stoi(s.substr(epos + 1));  // value = d.ddd x 10^x
    std::string all;
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] != '.') all += s[i];

    std::string d = all.substr(0, static_cast<std::size_t>(sig));
    if (all[static_cast<std::size_t>(sig)] >= '5' && incrementDigits(d)) {
        d.assign(1, '1');
        ++x;
    }
    while (d.size() > 1 && d.back() == '0') d.pop_back();

    const int n = static_cast<int>(d.size());
    const int e = x - n + 1;  // value = D x 10^e
    std::string out;
    if (std::abs(e) <= sig && e + n <= sig) {
        if (e + n <= 0) {
            out.assign(1, '.');
            out.append(static_cast<std::size_t>(-(e + n)), '0');
            out += d;
        } else {
            const auto whole = static_cast<std::size_t>(e + n);
            if (d.size() <= whole) {
                out = d + std::string(whole - d.size(), '0');
            } else {
                out = d.substr(0, whole);
                out += '.';
                out += d.substr(whole);
            }
        }
    } else {
        out = d.substr(0, 1);
        if (n > 1) {
            out += '.';
            out += d.substr(1);
        }
        const int shown = e + n - 1;
        char exp_buf[16];
        std::snprintf(exp_buf, sizeof exp_buf, "%c%c%02d", exp_letter, shown < 0 ? '-' : '+',
                      std::abs(shown));
        out += exp_buf;
    }
    return out;
}

inline std::string numberText(double v, int sig, char exp_letter, int expansion) {
    requireFinite(v);
    // Only an exact zero rounds to zero at this many digits; it never shows as "-0".
    if (v == 0) return "0";
    std::string t = v < 0 ? "-" : "";
    t += magnitudeText(std::fabs(v), sig, exp_letter, expansion);
    return t;
}

inline std::string withLead(const std::string& t) {
    if (t[0] == '-') return t;
    std::string out(1, ' ');
    out += t;
    return out;
}

inline std::string numText(float v) {
    return numberText(static_cast<double>(v), 7, 'E', 120);
}

inline std::string numTextDouble(double v) {
    return numberText(v, 16, 'D', 800);
}

inline std::string plainNum(float v) {
    return withLead(numText(v)) + " ";
}

inline std::string builtNum(float v) {
    return withLead(numText(v));
}

inline std::string maskText(double v, std::string_view mask) {
    requireFinite(v);
    const std::size_t point = mask.find('.');
    const bool has_point = point != std::string_view::npos;
    const int int_pos = static_cast<int>(has_point ? point : mask.size());
    const int frac_pos = has_point ? static_cast<int>(mask.size() - point - 1) : 0;

    // Exact fixed expansion of the magnitude (1100 places cover every double),
    // then rounding half away from zero at the mask's last place.
    std::vector<char> buf(1500);
    std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(v));
    std::string s(buf.data());
    const std::size_t dot = s.find('.');
    std::string whole = s.substr(0, dot);
    std::string frac = s.substr(dot + 1);
    std::string kept = whole + frac.substr(0, static_cast<std::size_t>(frac_pos));
    if (frac[static_cast<std::size_t>(frac_pos)] >= '5' && incrementDigits(kept)) {
        kept.insert(kept.begin(), '1');
    }
    whole = kept.substr(0, kept.size() - static_cast<std::size_t>(frac_pos));
    frac = kept.substr(kept.size() - static_cast<std::size_t>(frac_pos));
    while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);

    // A negative value keeps its sign even when it rounds to zero ("-0.00").
    const std::string sign = v < 0 ? "-" : "";
    std::string tail;
    if (has_point) {
        tail = ".";
        tail += frac;
    }
    const int needed = static_cast<int>(sign.size() + (whole == "0" ? 0 : whole.size()));
    if (needed > int_pos) {
        std::string wide = "%";
        wide += sign;
        wide += whole;
        wide += tail;
        return wide;
    }
    std::string lead;
    if (whole != "0") lead = whole;
    // A value below 1 shows a 0 before the point when a position is free.
    if (whole == "0" && needed < int_pos) lead.assign(1, '0');
    std::string out(static_cast<std::size_t>(int_pos) - sign.size() - lead.size(), ' ');
    out += sign;
    out += lead;
    out += tail;
    return out;
}

}  // namespace mvx::reference
