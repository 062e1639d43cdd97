#pragma once
// The console's reading rules: a number, a text answer, a quoted item, a
// whole line.
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace mvx {

// What the console writes, on a line of its own, after an entry it refuses.
inline constexpr std::string_view kRedoFromStart = "Redo from start";

// Parses one entry as a number: empty gives 0; blanks around it are ignored;
// anything that is not one number gives nullopt ("Redo from start").
std::optional<double> parseNumberEntry(std::string_view entry);

// The numeric value of a text: its leading number after any blanks ([sign]
// digits [. digits] [E or D exponent], the rest of the text ignored), 0 when
// it has none; double precision. nullopt when that number is too large for
// the main program to read as a single-precision value.
std::optional<double> leadingNumber(std::string_view text);

// Reads a number; wrong entries print "Redo from start" and are read again.
float inputNumber(Console& con);
// Reads a text answer (leading blanks dropped, a comma gives "Redo from start").
// With question_mark, "? " is written before every entry.
std::string inputText(Console& con, bool question_mark = false);
// One input item with quotes, as the location-file builder reads it: blanks
// before it are dropped; an answer typed in double quotes is taken as it
// stands between them (commas included, an unclosed quote running to the end
// of the line); otherwise trailing blanks are dropped too. nullopt ("Redo from
// start") for a comma outside quotes or anything but blanks after the closing
// quote.
std::optional<std::string> parseAnswer(std::string_view entry);

// Reads one answer, printing "Redo from start" and reading again as needed.
std::string inputAnswer(Console& con);

// Reads a whole line as typed, commas included.
std::string inputLine(Console& con);

// Upper-cases ASCII letters.
std::string upper(std::string_view s);

}  // namespace mvx
