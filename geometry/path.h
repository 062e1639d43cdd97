#pragma once
// Great-circle path between two stations: working coordinates, path angle,
// length and bearing. Pure computation on values; nothing here prints.
//
// Positions are signed decimal degrees, latitude north positive, longitude
// WEST positive (east negative). Every named value is stored in single
// precision; intermediates are double.

namespace mvx {

inline constexpr float kKmPerMile = 1.609344f;    // km per statute mile
inline constexpr float kSingleHopLimitKm = 2290;  // longer paths set HOPFLAG = 2
inline constexpr float kCoincidenceDeg = 0.1f;    // closer stations count as one place

// The working positions of the two stations (TXLATD..RXLOND) and their
// TRUNC2 copies (TXLAT..RXLON).
struct Positions {
    float TXLATD = 0, TXLOND = 0, RXLATD = 0, RXLOND = 0;
    float TXLAT = 0, TXLON = 0, RXLAT = 0, RXLON = 0;
};

// Path angle (turned for the long path) and the lengths it gives.
struct PathLength {
    float PATHANG = 0;  // degrees of arc
    float DISTKM = 0;   // km
    float DISTKMR = 0;  // km, whole
    float DISTMI = 0;   // statute miles, whole
};

struct Bearings {
    float BRNGEXACT = 0;  // degrees, not rounded
    float BRNG = 0;       // whole degrees, 0 to 360
    float BACKBRNG = 0;   // whole degrees, 0 to 359
};

// Great-circle angle in degrees between (lat1, lon1) and (lat2, lon2); the
// cosine of the angle is kept inside +-(1 - 1E-7).
void LACALC(float lat1, float lat2, float lon1, float lon2, float& angle);

// Initial course at (lat1, lon1) towards (lat2, lon2), degrees 0 to 360, not
// rounded; eps is the clamp margin (EPS).
void LATLON(float lat1, float lon1, float lat2, float lon2, float eps, float& bearing);

// The working positions from the chosen ones, with the receiver moved 0.1
// degree west when the two stations coincide.
Positions LOCCONVERT(float txlat, float txlon, float rxlat, float rxlon);

// The short-path angle by LACALC ...
float PATHANGLE(const Positions& p);
// ... and by the arccosine of the asking route (ACOS1, rounded to single precision).
float pathAngleByAcos(const Positions& p);

// The long-path turn of a short-path angle when long_path, then the lengths.
PathLength pathDistances(float pathang_deg, bool long_path);

// Bearing from the transmitter, turned for the long path.
Bearings BEARING(const Positions& p, bool long_path);

// 2 when the path is longer than one hop can span, else 0.
float hopFlagFor(float dist_km);

}  // namespace mvx
