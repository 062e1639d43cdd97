#pragma once
// Numeric helpers shared by the path routines, the model and the menus.
// Arguments and results are single precision; intermediates are double.

#include <cmath>

namespace mvx {

// Constants as the results require them (not exact pi/180 and pi/2).
inline constexpr float kDegToRad = 0.017453f;   // radians per degree
inline constexpr float kRadToDeg = 57.29578f;   // degrees per radian
inline constexpr float kRightAngle = 1.57079f;  // a right angle in radians
inline constexpr float kKmPerDegree = 111.11f;  // ground km per degree of arc
inline constexpr float EPS = 1E-7f;             // keeps arcsine and arccosine off +-1

// units.minutes (minutes as hundredths) to a decimal value; the sign is dropped.
float DMTODEC(float x);
// decimal value to units.minutes; negative values floor first (-1.5 gives -1.7).
float DECTODM(float x);
// x floored to hundredths, no single-precision rounding between the steps.
float TRUNC2(float x);
// arcsine in radians with the argument kept inside +-(1 - EPS).
float ASIN1(float x);
// arccosine in radians: 1.57079 - ASIN1(x).
float ACOS1(float x);
// x with its magnitude limited to 1 - EPS.
float UNITCLAMP(float x);
// power ratio of x decibels: 10^(x/10).
float DBTORATIO(float x);
// Common logarithm as the natural logarithm over that of 10 (not std::log10,
// whose last bit may differ).
inline double logTen(double x) {
    return std::log(x) / std::log(10.0);
}

}  // namespace mvx
