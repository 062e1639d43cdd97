#pragma once
// All number-to-text conversion of the program: the number text form in its
// three uses, the print masks, and the two rounding rules.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/rounding.h"
#include "platform/output.h"

namespace mvx {

// The digits alone, neither blank, as data files hold them: "5", "-2.5", ".5".
// Single precision: 7 significant digits, halves up, "E" exponent form.
std::string fileNum(float v);
// The same for a double-precision value: 16 digits, "D" exponent form.
std::string fileNumDouble(double v);

// fileNum with a 0 before a bare decimal point ("0.5", "-0.5", "14"): the
// number text of everything the command-line edition writes for people and
// programs (titles, scales, JSON numbers).
std::string decimalText(float v);
// decimalText(v) written at `out`, which has room for kNumberTextMax
// characters; their count. For the writers of many numbers.
inline constexpr std::size_t kNumberTextMax = 48;
std::size_t decimalChars(float v, char* out);

// The shortest text that reads back as the same double: "-89.875", "1".
std::string shortestText(double v);

// On screen or printer: leading blank (or "-") and a trailing blank: " 5 ", "-2.5 ".
std::string plainNum(float v);
// Joined to other text: leading blank or "-", no trailing blank: " 5", "-2.5".
std::string builtNum(float v);

// A print mask such as "##.##", "###.##", "##.#", "####.#"; too wide gives "%" in front.
std::string maskText(double v, std::string_view mask);

// Writes plainNum(v) on an output.
void printNum(Output& out, float v);

}  // namespace mvx
