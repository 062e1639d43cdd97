#pragma once
// The "SM+dB" column of a row as the pages and tables write it.
#include <string>

namespace mvx {

// S-meter text of a whole signal level in dBuV: "0" .. "9", then "9+" and the
// excess in dB ("9+12" at 49 dBuV); an excess that is not a small whole
// number (absurd powers) is written as any other number.
std::string smeterText(float dbuv);

}  // namespace mvx
