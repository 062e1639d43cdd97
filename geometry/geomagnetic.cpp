#include "geometry/geomagnetic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mvx {

double geomagneticLatDeg(double lat_deg, double lon_east_deg) {
    constexpr double kRad = std::numbers::pi / 180;
    const double lat = lat_deg * kRad, plat = kDipolePoleLatDeg * kRad;
    const double s =
        std::sin(lat) * std::sin(plat) +
        std::cos(lat) * std::cos(plat) * std::cos((lon_east_deg - kDipolePoleLonEastDeg) * kRad);
    return std::asin(std::clamp(s, -1.0, 1.0)) / kRad;
}

}  // namespace mvx
