#pragma once
// The location-file builder: asks for the file name, then for entries until an
// empty prefix, and ends the file with its end-of-file record.
#include <string>

#include "platform/console.h"

namespace mvx {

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
