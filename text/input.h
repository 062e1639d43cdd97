#pragma once
// The console's reading rules: a number, a text answer, a whole line.
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace mvx {

// Parses one entry as a number: empty gives 0; blanks around it are ignored;
// anything that is not one number gives nullopt ("Redo from start").
std::optional<double> parseNumberEntry(std::string_view entry);

// The numeric value of a text: its leading number after any blanks ([sign]
// digits [. digits] [E or D exponent], the rest of the text ignored), 0 when
// it has none; double precision. nullopt when that number is too large for the main program to
// read as a single-precision value.
std::optional<double> leadingNumber(std::string_view text);

// Reads a number; wrong entries print "Redo from start" and are read again.
float inputNumber(Console& con);
// Reads a text answer (leading blanks dropped, a comma gives "Redo from start").
// With question_mark, "? " is written before every entry.
std::string inputText(Console& con, bool question_mark = false);
// Reads a whole line as typed, commas included.
std::string inputLine(Console& con);

// Upper-cases ASCII letters.
std::string upper(std::string_view s);

}  // namespace mvx
