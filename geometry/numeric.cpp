/*
 * Converts and clamps single-precision values through double intermediates, rounding back to
 * single at each return.
 */
#include "geometry/numeric.h"

#include <cmath>

namespace mvx {

float DMTODEC(float x) {
    double a = std::fabs(static_cast<double>(x));
    double whole = std::floor(a);
    // The fraction holds minutes as hundredths, so 5/3 rescales it: 5.30 gives 5.5.
    return static_cast<float>(whole + (a - whole) * 5.0 / 3.0);
}

float DECTODM(float x) {
    double v = x;
    double whole = std::floor(v);
    return static_cast<float>(whole + (v - whole) * 3.0 / 5.0);
}

float TRUNC2(float x) {
    double v = x;
    double whole = std::floor(v);
    // Flooring moves negative values away from zero: -1.234 gives -2 + 0.76, that is -1.24.
    return static_cast<float>(whole + std::floor(v * 100.0 - whole * 100.0) / 100.0);
}

float UNITCLAMP(float x) {
    const float limit = 1.0f - EPS;
    if (std::fabs(x) >= limit) return x < 0 ? -limit : limit;
    return x;
}

float ASIN1(float x) {
    // The clamped argument is a stored single-precision value.
    float c = UNITCLAMP(x);
    double v = c;
    // The clamp keeps this root above zero, so the division stays finite.
    return static_cast<float>(std::atan(v / std::sqrt(1.0 - v * v)));
}

float ACOS1(float x) {
    return static_cast<float>(static_cast<double>(kRightAngle) - ASIN1(x));
}

float DBTORATIO(float x) {
    return static_cast<float>(std::pow(10.0, static_cast<double>(x) / 10.0));
}

}  // namespace mvx
