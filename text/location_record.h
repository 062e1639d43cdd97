#pragma once
// Writing the location file: one record per line, the prefix and the four
// other texts in double quotes, latitude and longitude as bare numbers in the
// double-precision file form, CR LF at the end; the file ends with the record
// whose prefix is "EOF".
#include <string>

namespace mvx {

struct LocationEntry {
    std::string prefix;
    double lat_deg = 0;  // north positive
    double lon_deg = 0;  // west positive, east negative
    std::string country;
    std::string continent;
    std::string itu_zone;
    std::string cq_zone;
};

// The builder writes what was typed as double-precision numbers; a converter
// whose source gives a few decimals may write the shorter single-precision
// form, which is all the main program reads anyway.
enum class NumberForm { Double, Single };

std::string locationRecordLine(const LocationEntry& entry, NumberForm form = NumberForm::Double);

// "EOF","0","0","END OF VEXO FILE","EOF","EOF","EOF" and CR LF.
std::string endOfFileRecordLine();

}  // namespace mvx
