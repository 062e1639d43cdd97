// The pure path routines and numeric helpers against reference values.
#include "geometry/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/numeric.h"
#include "tests/support/path_cases.h"

namespace mvx {
namespace {

using testing::kNone;
using testing::kPathCases;
using testing::PathCase;

// Every figure of the reference table from values alone, by both angle routes.
TEST(PurePath, ReferencePaths) {
    for (const PathCase& c : kPathCases) {
        const bool long_path = std::string(c.pathch) == "L";
        const Positions p = LOCCONVERT(c.txlat, c.txlon, c.rxlat, c.rxlon);
        // BEARING takes no angle, so only the distances can differ between the two passes.
        // EXPECT_EQ allows no tolerance, so both angle routes must land on exactly the same table
        // figures.
        for (const float angle : {PATHANGLE(p), pathAngleByAcos(p)}) {
            const PathLength len = pathDistances(angle, long_path);
            const Bearings b = BEARING(p, long_path);
            // kNone marks a distance the table leaves out. The bearings have no such way out, so
            // every row must supply both.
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
    // The long path takes the rest of the circle, 360 - 90 = 270 degrees, and its distance follows
    // from that turned angle at 111.11 km per degree.
    EXPECT_FLOAT_EQ(s.PATHANG + l.PATHANG, 360);
    EXPECT_FLOAT_EQ(l.DISTKM, 270 * 111.11f);
    const Positions p = LOCCONVERT(10, 20, 10, 20);
    EXPECT_FLOAT_EQ(p.RXLOND, 20.1f);
    EXPECT_FLOAT_EQ(p.RXLATD, 10);
    EXPECT_FLOAT_EQ(p.TXLOND, 20);
}

TEST(PurePath, HopFlagBoundary) {
    // The limit itself still counts as 0; the flag is already 2 a tenth above it.
    EXPECT_EQ(hopFlagFor(2290.0f), 0);
    EXPECT_EQ(hopFlagFor(2290.1f), 2);
}

TEST(NumericHelpers, ReferenceValues) {
    // Degrees and minutes are packed as D.MM: 7.25 has 0.25 * 60 = 15 minutes, giving 7.15. For
    // -1.5 the floor is -2 with 30 minutes left over, giving -2 + 0.30 = -1.7, so the two
    // conversions are not inverses below zero.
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
    // EXPECT_FLOAT_EQ accepts only 4 units in the last place, so a full-precision pi/2 would fail
    // against 1.57079.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;

    // Arguments at or beyond +-1 stay finite and keep their sign.
    for (float x : {1.0f, -1.0f, 2.0f}) {
        // The standard asin and acos return NaN for 2, so the helpers must bring the argument into
        // range first.
        EXPECT_TRUE(std::isfinite(ASIN1(x))) << x;
        EXPECT_EQ(std::signbit(ASIN1(x)), std::signbit(x)) << x;
        EXPECT_TRUE(std::isfinite(ACOS1(x))) << x;
    }
}

}  // namespace
}  // namespace mvx
