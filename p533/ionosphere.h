#pragma once
// The ionosphere at one point and hour: foF2 and M(3000)F2 from the monthly
// maps, foE from its formula.
#include "p533/coefficients.h"

namespace mvx::p533 {

struct LayerFigures {
    double foF2_mhz = 0;
    double m3000f2 = 0;  // M(3000)F2, the F2 layer's 3000 km MUF factor
    double foE_mhz = 0;
};

// lat north positive, lon EAST positive, degrees; hour UTC 0..24; ssn the
// 12-month smoothed sunspot number.
LayerFigures layersAt(const Coefficients& month, int month_number, double lat_deg,
                      double lon_east_deg, double hour_utc, double ssn);

}  // namespace mvx::p533
