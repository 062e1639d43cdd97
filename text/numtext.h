#pragma once
// All number-to-text conversion of the program: the number text form in its
// three uses, the print masks, and the two rounding rules.
#include <string>
#include <string_view>

#include "base/rounding.h"
#include "platform/output.h"

namespace mvx {

// Digits of a single-precision value: 7 significant digits, halves up, "E" exponent form.
std::string numText(float v);
// The same for a double-precision value: 16 digits, "D" exponent form.
std::string numTextDouble(double v);

// On screen or printer: leading blank (or "-") and a trailing blank: " 5 ", "-2.5 ".
std::string plainNum(float v);
// Joined to other text: leading blank or "-", no trailing blank: " 5", "-2.5".
std::string builtNum(float v);
// In data files: neither blank: "5", "-2.5", ".5".
std::string fileNum(float v);
std::string fileNumDouble(double v);

// A print mask such as "##.##", "###.##", "##.#", "####.#"; too wide gives "%" in front.
std::string maskText(double v, std::string_view mask);

// Writes plainNum(v) on an output.
void printNum(Output& out, float v);

}  // namespace mvx
