#pragma once
// One month's numerical maps, as the ITU distributes them: foF2 and M(3000)F2
// for low and high solar activity, and the atmospheric-noise coefficients.
// Built into the program from data/p533/; parsed once, then only read.
#include <span>

namespace mvx::p533 {

class Coefficients;

// The built-in maps of month 1..12 (immutable; safe from any thread).
const Coefficients& builtInCoefficients(int month);

}  // namespace mvx::p533
