#pragma once
// The centred-dipole geomagnetic frame: its north pole, and the geomagnetic
// latitude of a point (the D1 comparison's bins and the second model's
// high-latitude terms count from it).
namespace mvx {

inline constexpr double kDipolePoleLatDeg = 78.5;
inline constexpr double kDipolePoleLonEastDeg = -68.2;

// Degrees, north positive; lat north and lon EAST positive, degrees.
double geomagneticLatDeg(double lat_deg, double lon_east_deg);

}  // namespace mvx
