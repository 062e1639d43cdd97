// The pure path routines and numeric helpers against reference values.
#include "geometry/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/numeric.h"

namespace mvx {
namespace {

constexpr float kNone = -1;  // reference value not given for this case

struct PathCase {
    const char* what;
    float txlat, txlon, rxlat, rxlon;
    const char* pathch;
    float distkmr, distmi, brng, backbrng;
};

// Stations (N+, W+), path choice, and the whole-number results.
const PathCase kPathCases[] = {
    {"same place: receiver nudged west", 42.35f, 71.05f, 42.35f, 71.05f, "S", 8, 5, 270, 90},
    {"due south", 51.5f, 0.2f, -10, 0.2f, "S", 6833, 4246, 180, 0},
    {"due south, long path", 51.5f, 0.2f, -10, 0.2f, "L", kNone, kNone, 360, 180},
    {"due south beyond a quarter turn", 80, 0.2f, -10, 0.2f, "S", kNone, kNone, 180, 0},
    {"due north", -10, 0.2f, 51.5f, 0.2f, "S", kNone, kNone, 0, 180},
    {"due east on the equator", 0, 0, 0, -90, "S", 10000, 6214, 90, 270},
    {"due east on the equator, long path", 0, 0, 0, -90, "L", 30000, 18641, 270, 90},
    {"Alaska to Australia", 61, 150, -33.87f, -151.22f, "S", 11799, 7331, 228, 48},
};

// Every figure of the reference table from values alone, by both angle routes.
TEST(PurePath, ReferencePaths) {
    for (const PathCase& c : kPathCases) {
        const bool long_path = std::string(c.pathch) == "L";
        const Positions p = LOCCONVERT(c.txlat, c.txlon, c.rxlat, c.rxlon);
        for (const float angle : {PATHANGLE(p), pathAngleByAcos(p)}) {
            const PathLength len = pathDistances(angle, long_path);
            const Bearings b = BEARING(p, long_path);
            if (c.distkmr != kNone) {
                EXPECT_EQ(len.DISTKMR, c.distkmr) << c.what;
            }
            if (c.distmi != kNone) {
                EXPECT_EQ(len.DISTMI, c.distmi) << c.what;
            }
            EXPECT_EQ(b.BRNG, c.brng) << c.what;
            EXPECT_EQ(b.BACKBRNG, c.backbrng) << c.what;
        }
    }
}

TEST(PurePath, LongPathTurnsTheAngleAndCoincidenceNudgesWest) {
    const PathLength s = pathDistances(90, false);
    const PathLength l = pathDistances(90, true);
    EXPECT_FLOAT_EQ(s.PATHANG + l.PATHANG, 360);
    EXPECT_FLOAT_EQ(l.DISTKM, 270 * 111.11f);
    const Positions p = LOCCONVERT(10, 20, 10, 20);
    EXPECT_FLOAT_EQ(p.RXLOND, 20.1f);
    EXPECT_FLOAT_EQ(p.RXLATD, 10);
    EXPECT_FLOAT_EQ(p.TXLOND, 20);
}

TEST(PurePath, HopFlagBoundary) {
    EXPECT_EQ(hopFlagFor(2290.0f), 0);
    EXPECT_EQ(hopFlagFor(2290.1f), 2);
}

TEST(NumericHelpers, ReferenceValues) {
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"TRUNC2(-33.87)", TRUNC2(-33.87f), -33.87f},
        {"TRUNC2(21.33) drops a hundredth", TRUNC2(21.33f), 21.32f},
        {"DECTODM(7.25)", DECTODM(7.25f), 7.15f},
        {"DECTODM(42.5)", DECTODM(42.5f), 42.3f},
        {"DECTODM(-1.5) floors first", DECTODM(-1.5f), -1.7f},
        {"DMTODEC(7.15)", DMTODEC(7.15f), 7.25f},
        {"DMTODEC(-7.15) drops the sign", DMTODEC(-7.15f), 7.25f},
        {"DMTODEC(42.30)", DMTODEC(42.30f), 42.5f},
        {"UNITCLAMP(-1)", UNITCLAMP(-1.0f), -(1.0f - EPS)},
        {"UNITCLAMP(0.5)", UNITCLAMP(0.5f), 0.5f},
        {"DBTORATIO(10)", DBTORATIO(10.0f), 10.0f},
        {"ACOS1(0) is the short right angle", ACOS1(0.0f), 1.57079f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;

    // Arguments at or beyond +-1 stay finite and keep their sign.
    for (float x : {1.0f, -1.0f, 2.0f}) {
        EXPECT_TRUE(std::isfinite(ASIN1(x))) << x;
        EXPECT_EQ(std::signbit(ASIN1(x)), std::signbit(x)) << x;
        EXPECT_TRUE(std::isfinite(ACOS1(x))) << x;
    }
}

}  // namespace
}  // namespace mvx
