// The sun's position against published solar positions, and the day / night
// classes and terminator line drawn from it.
#include "geometry/sun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mvx {
namespace {

// 0.1 degree, and the same in minutes of the equation of time (4 min/degree).
constexpr double kTolDeg = 0.1;
constexpr double kTolMin = 0.4;

TEST(Sun, MatchesPublishedSolarPositions) {
    // Declinations and equations of time from the astronomical almanac's
    // sun tables and its tables of the seasons (the instants of the
    // equinoxes and solstices, when the declination is 0 or +-obliquity),
    // and the yearly extremes of the equation of time from the almanac's
    // explanatory supplement. nan: not checked for that instant.
    const double nan = std::nan("");
    const struct {
        int y, m, d;
        double hour;
        double dec;
        double eot_min;
    } cases[] = {
        {1992, 10, 13, 0.0, -7.78382, 13.710},         // -7 47' 01.74", +13m 42.6s
        {2024, 3, 20, 3.0 + 6.0 / 60, 0.0, nan},       // March equinox 03:06
        {2024, 6, 20, 20.0 + 51.0 / 60, 23.44, nan},   // June solstice 20:51
        {2024, 9, 22, 12.0 + 44.0 / 60, 0.0, nan},     // September equinox 12:44
        {2024, 12, 21, 9.0 + 21.0 / 60, -23.44, nan},  // December solstice 09:21
        {2000, 3, 20, 7.0 + 35.0 / 60, 0.0, nan},      // March equinox 07:35
        {2000, 6, 21, 1.0 + 48.0 / 60, 23.44, nan},    // June solstice 01:48
        {2024, 2, 11, 12.0, nan, -14.10},              // the February low, -14m 06s
        {2024, 11, 3, 12.0, nan, 16.55},               // the November high, +16m 33s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " " << c.hour);
        const SubsolarPoint sun = subsolarPoint(c.y, c.m, c.d, c.hour);
        if (!std::isnan(c.dec)) {
            EXPECT_NEAR(sun.lat_deg, c.dec, kTolDeg);
        }
        if (!std::isnan(c.eot_min)) {
            EXPECT_NEAR(sun.equation_of_time_min, c.eot_min, kTolMin);
        }
        // The subsolar longitude is the mean sun's (12:00 UTC at Greenwich,
        // 15 degrees an hour westward) moved east by the equation of time.
        double want = -(15.0 * (c.hour - 12.0) + sun.equation_of_time_min / 4.0);
        want = std::remainder(want, 360.0);
        EXPECT_NEAR(std::remainder(sun.lon_east_deg - want, 360.0), 0.0, 1e-9);
        EXPECT_GT(sun.lon_east_deg, -180.0);
        EXPECT_LE(sun.lon_east_deg, 180.0);
    }
    // 1992 October 13, 0h: the mean sun is on the antimeridian, the true
    // sun 13m 42.6s ahead of it, so 3.43 degrees to its west.
    EXPECT_NEAR(subsolarPoint(1992, 10, 13, 0.0).lon_east_deg, 176.5725, kTolDeg);
    // The same instant written as the end of the day before.
    const SubsolarPoint a = subsolarPoint(1992, 10, 12, 23.5);
    const SubsolarPoint b = subsolarPoint(1992, 10, 13, -0.5);
    EXPECT_NEAR(a.lon_east_deg, b.lon_east_deg, 1e-6);
    EXPECT_NEAR(a.lat_deg, b.lat_deg, 1e-9);
    // Across the turn of a year and of a leap day the days still count on.
    EXPECT_NEAR(subsolarPoint(2023, 12, 31, 24.0).lat_deg, subsolarPoint(2024, 1, 1, 0.0).lat_deg,
                1e-9);
    EXPECT_NEAR(subsolarPoint(2024, 2, 29, 24.0).lat_deg, subsolarPoint(2024, 3, 1, 0.0).lat_deg,
                1e-9);
}

TEST(Sun, DayGreyLineAndNight) {
    SubsolarPoint sun;
    sun.lat_deg = 10;
    sun.lon_east_deg = 179;
    EXPECT_NEAR(sunAltitudeDeg(sun, 10, 179), 90, 1e-6);
    EXPECT_NEAR(sunAltitudeDeg(sun, 10, -181), 90, 1e-6);
    EXPECT_NEAR(sunAltitudeDeg(sun, -10, -1), -90, 1e-6);
    // Along the sun's meridian the altitude is 90 less the arc to the sun;
    // across the date line the same.
    const struct {
        double lat, lon;
        Daylight want;
    } cases[] = {
        {10, -179, Daylight::Day},         // 2 degrees from the sun, over the date line
        {-80, 179, Daylight::Day},         // altitude 0
        {-80.5, 179, Daylight::Day},       // -0.5: the upper limb still up
        {-81, 179, Daylight::GreyLine},    // -1
        {-85.9, 179, Daylight::GreyLine},  // -5.9: just before civil twilight's end
        {-87, 179, Daylight::Night},       // -7
        {10, 89, Daylight::Day},           // 90 degrees west of the sun on its parallel: just up
        {10, 85, Daylight::GreyLine},     {10, 80, Daylight::Night},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << "," << c.lon);
        EXPECT_EQ(daylightAt(sun, c.lat, c.lon), c.want);
    }
}

// The class of many points under one sun as daylightAt gives it, also a
// hair either side of both limits, where the sine alone cannot decide.
TEST(Sun, OneSunsClassesAreDaylightAtsEverywhereAndAtTheLimits) {
    int near_limits = 0;
    for (const SubsolarPoint& sun :
         {subsolarPoint(2025, 6, 15, 14.5), subsolarPoint(2025, 3, 20, 9.0),
          subsolarPoint(2025, 12, 15, 0.0), SubsolarPoint{0.0, 180.0, 0.0}}) {
        const SunDaylight classes(sun);
        for (double lat = -90; lat <= 90; lat += 0.7)
            for (double lon = -180; lon <= 180; lon += 0.9)
                ASSERT_EQ(classes.at(lat, lon), daylightAt(sun, lat, lon)) << lat << " " << lon;
        for (const double limit : {kSunriseAltitudeDeg, kCivilTwilightDeg}) {
            for (double lon = -180; lon < 180; lon += 7.3) {
                // The latitude where the altitude crosses the limit, from the
                // day side (the sun's own latitude) toward the night.
                double lit = sun.lat_deg, dark = sun.lat_deg > 0 ? -90.0 : 90.0;
                if (sunAltitudeDeg(sun, lit, lon) <= limit ||
                    sunAltitudeDeg(sun, dark, lon) > limit)
                    continue;
                for (int i = 0; i < 200; ++i) {
                    const double mid = (lit + dark) / 2;
                    (sunAltitudeDeg(sun, mid, lon) > limit ? lit : dark) = mid;
                }
                for (const double d : {0.0, 1e-13, -1e-13, 1e-10, -1e-10, 1e-7, -1e-7}) {
                    ASSERT_EQ(classes.at(lit + d, lon), daylightAt(sun, lit + d, lon))
                        << lit + d << " " << lon;
                    ++near_limits;
                }
            }
        }
    }
    EXPECT_GT(near_limits, 300);
}

TEST(Sun, TerminatorLiesOnTheHorizon) {
    for (const double dec : {23.44, -12.0, 0.0, 0.3}) {
        SCOPED_TRACE(dec);
        SubsolarPoint sun;
        sun.lat_deg = dec;
        sun.lon_east_deg = -60;
        const auto line = terminator(sun, 2.0);
        ASSERT_EQ(line.size(), 181u);
        EXPECT_EQ(line.front().lon_east_deg, -180.0);
        EXPECT_EQ(line.back().lon_east_deg, 180.0);
        const double toward_night = nightTowardSouth(sun) ? -1.0 : 1.0;
        for (const LonLat& p : line) {
            ASSERT_FALSE(std::isnan(p.lat_deg));
            ASSERT_LE(std::fabs(p.lat_deg), 90.0);
            if (std::fabs(p.lat_deg) > 89.0) continue;  // the meridians of an equinox
            EXPECT_NEAR(sunAltitudeDeg(sun, p.lat_deg, p.lon_east_deg), 0.0, 1e-6);
            // A degree toward the dark pole the sun is down, a degree the other way up.
            EXPECT_LT(sunAltitudeDeg(sun, p.lat_deg + toward_night, p.lon_east_deg), 0.0);
            EXPECT_GT(sunAltitudeDeg(sun, p.lat_deg - toward_night, p.lon_east_deg), 0.0);
        }
    }
    SubsolarPoint sun;
    sun.lat_deg = 5;
    // A step that does not divide 360 still ends at 180 E; no step, no line.
    const auto odd = terminator(sun, 7.0);
    EXPECT_EQ(odd.back().lon_east_deg, 180.0);
    EXPECT_LT(odd[odd.size() - 2].lon_east_deg, 180.0);
    EXPECT_TRUE(terminator(sun, 0.0).empty());
    EXPECT_TRUE(terminator(sun, -1.0).empty());
}

}  // namespace
}  // namespace mvx
