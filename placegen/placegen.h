#pragma once
// The location-file builder: asks for the file name, then for entries until an
// empty prefix, and ends the file with its end-of-file record.
#include <string>

#include "platform/console.h"

namespace mvx {

struct PlacegenResult {
    int status = 0;    // 0 after the empty prefix; 1 when input ended or writing failed
    std::string note;  // one line for the standard error stream, after the console closes
};

// The whole dialogue. Whichever way input ends after the file was created,
// the entries so far are kept and the end-of-file record written.
PlacegenResult runPlacegen(Console& con);

}  // namespace mvx
