#pragma once
// The two rounding rules of the program, named once for every layer.
#include <cmath>

namespace mvx {

// Nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
// Spelled out rather than left to the current rounding mode.
inline double roundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    const double f = std::floor(v);
    const double diff = v - f;  // exact for every double that has a fraction
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// INT: the whole number at or below v (toward minus infinity: -1.5 -> -2).
inline double floorInt(double v) {
    return std::floor(v);
}

// The same two rules on a single-precision value, kept single: a huge value
// stays huge instead of going through an integer conversion.
inline float nearestWhole(float v) {
    return static_cast<float>(roundHalfEven(v));
}
inline float floorWhole(float v) {
    return static_cast<float>(floorInt(v));
}

}  // namespace mvx
