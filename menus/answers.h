#pragma once
// Small reading helpers shared by the input menus. (One-letter flags are set
// with assign(1, letter): GCC 12 warns falsely, -Wrestrict, on = "Y".)
#include <cmath>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx::menus {

// A Y/N question read as a whole line: true when the upper-cased answer is
// exactly that letter (anything else is the question's default).
inline bool lineIs(Console& con, const char* letter) {
    return upper(inputLine(con)) == letter;
}
// The same for questions read as a text answer.
inline bool textIs(Console& con, const char* letter) {
    return upper(inputText(con)) == letter;
}

// The prompt at column `prompt_col`, the answer typed at `answer_col`, read as
// a number.
inline float askNumber(Console& con, int prompt_col, std::string_view prompt, int answer_col) {
    con.tab(prompt_col);
    con.put(prompt);
    con.tab(answer_col);
    return inputNumber(con);
}

// The question whether to use the values of the last time, asked only when they
// were set (`set` is 1): true unless the answer is N. Not asked: false.
inline bool reusePrevious(Console& con, float set, std::string_view prompt, int answer_col) {
    if (set != 1) return false;
    con.put(prompt);
    con.tab(answer_col);
    return !lineIs(con, "N");
}

// Single-precision values at or beyond 2^23 have no fractional part, so the
// hundredths arithmetic of the time rounding is left out for them: it would
// give the value back unchanged, and 100 x could overflow to infinity.
inline bool hasFraction(float v) {
    return std::isfinite(v) && std::fabs(v) < 8388608.0f;
}

// How many values an interval from `low` to `high` by `step` (> 0) holds:
// INT((high - low) / step) + 1. The three are single-precision images of typed
// decimals, so a quotient that is whole in decimals often comes out a unit in
// the last place below it (1.8 to 17.8 by 2 gives 7.9999995) and the highest
// value would be lost; a quotient within the precision of its operands of a
// whole number counts as that number. A huge quotient (a tiny step) is held
// at 1E9, far above every cap the callers apply.
inline float intervalCount(float low, float high, float step) {
    const double lo = low, hi = high, st = step;
    const double slack = 1e-6 * (std::fabs(hi) + std::fabs(lo)) / st;
    const double q = (hi - lo) / st + slack;
    if (!(q < 1e9)) return 1e9f;
    return static_cast<float>(floorInt(q) + 1);
}

}  // namespace mvx::menus
