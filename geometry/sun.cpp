#include "geometry/sun.h"

#include <cmath>
#include <numbers>

namespace mvx {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// Days from 1970-01-01 to a Gregorian date (any year), by the era-of-400-years
// count, so no calendar library or time zone is involved.
long long daysFromCivil(int year, int month, int day) {
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long mp = (month + 9) % 12;
    const long long doy = (153 * mp + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// An angle brought into [0, 360).
double turn360(double deg) {
    const double r = std::fmod(deg, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// An angle brought into (-180, 180].
double turn180(double deg) {
    const double r = turn360(deg);
    return r > 180.0 ? r - 360.0 : r;
}

}  // namespace

SubsolarPoint subsolarPoint(int year, int month, int day, double hour_utc) {
    // 1970-01-01 is 10957.5 days before the epoch J2000.0 (2000-01-01 12:00).
    const double n =
        static_cast<double>(daysFromCivil(year, month, day) - 10957) - 0.5 + hour_utc / 24.0;
    const double mean_lon = turn360(280.460 + 0.9856474 * n);
    const double anomaly = turn360(357.528 + 0.9856003 * n) * kRad;
    const double ecl_lon =
        (mean_lon + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly)) * kRad;
    const double obliquity = (23.439 - 0.0000004 * n) * kRad;

    const double ra_deg =
        std::atan2(std::cos(obliquity) * std::sin(ecl_lon), std::cos(ecl_lon)) / kRad;
    const double dec_deg = std::asin(std::sin(obliquity) * std::sin(ecl_lon)) / kRad;
    // Mean minus apparent right ascension: how far the true sun runs ahead
    // of the mean sun, whose hour angle at Greenwich is 15 (UT - 12) degrees.
    const double eot_deg = turn180(mean_lon - ra_deg);

    SubsolarPoint sun;
    sun.lat_deg = dec_deg;
    sun.equation_of_time_min = eot_deg * 4.0;
    sun.lon_east_deg = turn180(-(15.0 * (hour_utc - 12.0) + eot_deg));
    if (sun.lon_east_deg == -180.0) sun.lon_east_deg = 180.0;
    return sun;
}

double sunAltitudeDeg(const SubsolarPoint& sun, double lat_deg, double lon_east_deg) {
    const double phi = lat_deg * kRad;
    const double dec = sun.lat_deg * kRad;
    const double hour_angle = (lon_east_deg - sun.lon_east_deg) * kRad;
    double s = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hour_angle);
    s = s > 1 ? 1 : (s < -1 ? -1 : s);
    return std::asin(s) / kRad;
}

Daylight daylightAt(const SubsolarPoint& sun, double lat_deg, double lon_east_deg) {
    const double alt = sunAltitudeDeg(sun, lat_deg, lon_east_deg);
    if (alt > kSunriseAltitudeDeg) return Daylight::Day;
    if (alt >= kCivilTwilightDeg) return Daylight::GreyLine;
    return Daylight::Night;
}

namespace {

// Far wider than the rounding of the sine, the arcsine and the division.
constexpr double kSineMargin = 1e-9;

}  // namespace

SunDaylight::SunDaylight(const SubsolarPoint& sun)
    : lon_east_deg_(sun.lon_east_deg),
      sin_dec_(std::sin(sun.lat_deg * kRad)),
      cos_dec_(std::cos(sun.lat_deg * kRad)),
      day_above_(std::sin(kSunriseAltitudeDeg * kRad) + kSineMargin),
      grey_below_(std::sin(kSunriseAltitudeDeg * kRad) - kSineMargin),
      grey_above_(std::sin(kCivilTwilightDeg * kRad) + kSineMargin),
      night_below_(std::sin(kCivilTwilightDeg * kRad) - kSineMargin) {}

Daylight SunDaylight::at(double lat_deg, double lon_east_deg) const {
    // sunAltitudeDeg's sine, in the same operations.
    const double phi = lat_deg * kRad;
    const double hour_angle = (lon_east_deg - lon_east_deg_) * kRad;
    double s = std::sin(phi) * sin_dec_ + std::cos(phi) * cos_dec_ * std::cos(hour_angle);
    s = s > 1 ? 1 : (s < -1 ? -1 : s);
    if (s > day_above_) return Daylight::Day;
    if (s < night_below_) return Daylight::Night;
    if (s < grey_below_ && s > grey_above_) return Daylight::GreyLine;
    const double alt = std::asin(s) / kRad;
    if (alt > kSunriseAltitudeDeg) return Daylight::Day;
    if (alt >= kCivilTwilightDeg) return Daylight::GreyLine;
    return Daylight::Night;
}

std::vector<LonLat> terminator(const SubsolarPoint& sun, double step_deg) {
    std::vector<LonLat> line;
    if (!(step_deg > 0)) return line;
    const double dec = sun.lat_deg * kRad;
    // sin(lat) sin(dec) + cos(lat) cos(dec) cos(H) = 0, solved for lat; the
    // sign is turned so that atan2 stays within -90..90, and a declination of
    // exactly 0 is taken as just north of it.
    double x = std::sin(dec);
    const double c = std::cos(dec);
    const double flip = x < 0 ? -1.0 : 1.0;
    x *= flip;
    const auto count = static_cast<long>(std::floor(360.0 / step_deg + 1e-9));
    line.reserve(static_cast<std::size_t>(count) + 2);
    for (long i = 0; i <= count + 1; ++i) {
        double lon = -180.0 + static_cast<double>(i) * step_deg;
        if (lon > 180.0 - 1e-9) lon = 180.0;
        const double h = (lon - sun.lon_east_deg) * kRad;
        const double lat = std::atan2(-std::cos(h) * c * flip, x) / kRad;
        line.push_back({lon, lat});
        if (lon == 180.0) break;
    }
    return line;
}

}  // namespace mvx
