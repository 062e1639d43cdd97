#pragma once
// Small reading helpers shared by the input menus. (One-letter flags are set
// with assign(1, letter): GCC 12 warns falsely, -Wrestrict, on = "Y".)
#include <cmath>
#include <string>

#include "main/input.h"
#include "main/numtext.h"
#include "platform/console.h"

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

// INT of an answer, kept as a float: a huge answer stays huge instead of
// going through a whole-number conversion.
inline float wholeOf(float v) {
    return static_cast<float>(floorInt(v));
}
// Nearest whole number of an answer (halves to even), kept as a float.
inline float nearestOf(float v) {
    return static_cast<float>(roundHalfEven(v));
}

// Single-precision values at or beyond 2^23 have no fractional part, so the
// hundredths arithmetic of the time rounding is left out for them: it would
// give the value back unchanged, and 100 x could overflow to infinity.
inline bool hasFraction(float v) {
    return std::isfinite(v) && std::fabs(v) < 8388608.0f;
}

}  // namespace mvx::menus
