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

// The sunspot number the maps and the foE formula are used with: 0..160
// (the maps' linear growth with activity stops there).
inline constexpr double kMaxSsn = 160.0;

// The earth's field from its sixth-order spherical-harmonic model at a
// height above a spherical earth: the magnetic dip (north positive) and the
// electron gyrofrequency.
struct MagneticField {
    double dip_rad = 0;
    double gyro_mhz = 0;
};
MagneticField magneticFieldAt(double lat_deg, double lon_east_deg, double height_km);

// The modified dip latitude the maps are drawn on, radians:
// tan X = I / sqrt(cos lat), with the dip I at 300 km.
double modifiedDipRad(double lat_deg, double lon_east_deg);

// foE alone (MHz) for month 1..12 at a point and UTC hour; ssn as above.
double foEAt(int month_number, double lat_deg, double lon_east_deg, double hour_utc, double ssn);

// The sun's zenith angle (degrees) the foE formula uses: the sun of the
// 15th of the month at that UTC hour.
double solarZenithDeg(int month_number, double lat_deg, double lon_east_deg, double hour_utc);

}  // namespace mvx::p533
