#pragma once
// The location-file builder: asks for the file name, then for entries until an
// empty prefix, and ends the file with its end-of-file record.
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace mvx {

// One console input item: blanks before it are dropped; an answer typed in
// double quotes is taken as it stands between them (commas included, an
// unclosed quote running to the end of the line); otherwise trailing blanks
// are dropped too. nullopt ("Redo from start") for a comma outside quotes or
// anything but blanks after the closing quote.
std::optional<std::string> parseAnswer(std::string_view entry);

// Reads one answer, printing "Redo from start" and reading again as needed.
std::string inputAnswer(Console& con);

// The numeric value of a text: its leading number after any blanks ([sign]
// digits [. digits] [E or D exponent]), 0 when it has none. nullopt when that
// number is too large for the main program to read as a single-precision value.
std::optional<double> leadingNumber(std::string_view text);

struct PlacegenResult {
    // 0 after the empty prefix; 1 when input ended or writing failed; 128 +
    // the signal when interrupted (130 for Ctrl-C).
    int status = 0;
    std::string note;  // one line for the standard error stream, after the console closes
};

// The whole dialogue. Whichever way input ends after the name was given, the
// entries so far are kept with the end-of-file record; a run that ends
// without the empty prefix never replaces a file that existed: its entries go
// to the first free NAME.1, NAME.2, ... beside it (none when there are none).
PlacegenResult runPlacegen(Console& con);

}  // namespace mvx
