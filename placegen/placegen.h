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

struct PlacegenResult {
    int status = 0;    // 0 after the empty prefix; 1 when input ended or writing failed
    std::string note;  // one line for the standard error stream, after the console closes
};

// The whole dialogue. Whichever way input ends after the file was created,
// the entries so far are kept and the end-of-file record written.
PlacegenResult runPlacegen(Console& con);

}  // namespace mvx
