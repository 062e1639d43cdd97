#include "reports/smeter.h"

#include <charconv>
#include <cmath>

#include "engine/row_figures.h"
#include "text/numtext.h"

namespace mvx {
namespace {

// The excess is a whole number of dB, so its digits come straight from the
// integer; anything that is not a small whole number takes the general
// number text.
std::string excessDigits(float n) {
    if (n >= 0 && n < 1e9f && n == std::floor(n)) {
        char buf[16];
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long>(n)).ptr;
        return std::string(buf, end);
    }
    return fileNum(n);
}

}  // namespace

std::string smeterText(float dbuv) {
    const SMeterReading r = smeterReading(dbuv);
    if (!r.overS9) return std::string(1, static_cast<char>('0' + r.units));
    return "9+" + excessDigits(r.excessDb);
}

}  // namespace mvx
