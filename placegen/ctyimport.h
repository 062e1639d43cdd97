#pragma once
// Turns a country file in the cty.dat format into a location file.
//
// cty.dat holds one entity per block: a line of eight fields, each ended by a
// colon (name, CQ zone, ITU zone, continent, latitude, longitude west
// positive, UTC offset, primary prefix), then alias lines up to the one that
// ends with ";". A "*" before the primary prefix marks an entity that counts
// only for a European award list, not as a country of its own: those are left
// out, so the location file holds each country once.
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/location_file.h"

namespace mvx {

class CtyFormatError : public std::runtime_error {
  public:
    CtyFormatError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

struct CtyImport {
    std::vector<LocationRecord> entries;  // in the order of the input
    int skipped = 0;                      // award-only entities left out
};

// Throws CtyFormatError naming the first malformed line.
CtyImport parseCtyDat(std::string_view text);

// The program: ctyimport INPUT.dat OUTPUT.DAT. The output is written whole or
// not at all. Returns the exit status.
int runCtyImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mvx
