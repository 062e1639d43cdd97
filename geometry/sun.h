#pragma once
// The sun's place for day and night on the maps: the subsolar point for a
// UTC date and hour, the sun's altitude at any point, the day / grey line /
// night classes and the terminator as a line to draw.
//
// Computed with the low-precision solar formulas of the astronomical
// almanac (mean longitude and mean anomaly of the sun, its ecliptic
// longitude with the two-term equation of centre, the obliquity of the
// ecliptic, right ascension and declination, the equation of time). They
// hold the sun's position to about 0.01 degree between 1950 and 2050; the
// hour is taken as terrestrial time (about a minute from UTC these decades,
// which moves the declination by under 0.001 degree). Longitudes here are
// EAST positive, as everything drawn or written for other programs.
#include <vector>

namespace mvx {

struct SubsolarPoint {
    double lat_deg = 0;       // the sun's declination, north positive
    double lon_east_deg = 0;  // where the sun is overhead, -180 < lon <= 180
    // Apparent minus mean solar time, in minutes (positive: the sun is
    // early, as in early November).
    double equation_of_time_min = 0;
};

// The subsolar point at `hour_utc` (0 <= hour < 24, fractions for minutes)
// of a Gregorian date. Any date is accepted; outside 1950..2050 the formulas
// lose accuracy slowly.
SubsolarPoint subsolarPoint(int year, int month, int day, double hour_utc);

// The sun's geometric altitude above the horizon at a point, degrees
// (-90..90); refraction is left out.
double sunAltitudeDeg(const SubsolarPoint& sun, double lat_deg, double lon_east_deg);

// What a map shows of a point. Day: the upper limb of the sun is above the
// horizon (altitude above -0.833 degrees, the standard sunrise altitude
// that allows for refraction and the sun's radius). Grey line: the twilight
// band from there to the end of civil twilight (altitude -6 degrees), where
// the D layer has faded but the F layer is still lit. Night: below that.
enum class Daylight { Day, GreyLine, Night };
inline constexpr double kSunriseAltitudeDeg = -0.833;
inline constexpr double kCivilTwilightDeg = -6.0;

Daylight daylightAt(const SubsolarPoint& sun, double lat_deg, double lon_east_deg);

// daylightAt for many points under one sun, the class bit for bit the same:
// what depends on the sun alone is formed once, and the altitude's arcsine
// only near the two limits (elsewhere the sine alone decides).
class SunDaylight {
  public:
    explicit SunDaylight(const SubsolarPoint& sun);
    Daylight at(double lat_deg, double lon_east_deg) const;

  private:
    double lon_east_deg_, sin_dec_, cos_dec_;
    // Sines of the altitude at or beyond which the class is certain.
    double day_above_, grey_below_, grey_above_, night_below_;
};

struct LonLat {
    double lon_east_deg = 0;
    double lat_deg = 0;
};

// The terminator (the sun's geometric altitude 0) as a line from 180 W to
// 180 E, one point per `step_deg` of longitude (a step above 0 that divides
// 360 gives both ends; any other positive step ends with an extra point at
// 180 E). The night side is the one toward the pole the sun does not light:
// the south pole while the declination is north, the north pole while it is
// south; at an equinox the line turns into two meridians (latitudes jump
// between -90 and 90 at longitude sun +-90).
std::vector<LonLat> terminator(const SubsolarPoint& sun, double step_deg = 1.0);

// True when the night side of the terminator is toward the south pole.
inline bool nightTowardSouth(const SubsolarPoint& sun) {
    return sun.lat_deg >= 0;
}

}  // namespace mvx
