// The path routines on the record against reference values, both routes.
#include "menus/path_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/current_variables.h"
#include "geometry/numeric.h"
#include "geometry/path.h"
#include "tests/support/path_cases.h"

namespace mvx {
namespace {

using testing::kNone;
using testing::kPathCases;
using testing::PathCase;

// Runs the path routines on a record filled from reference cases or by hand, and checks what they
// leave in it. LOCCONVERT goes before distance and bearing in each run, since it turns the typed
// positions into working ones. The reference cases take two routes, each on a fresh record, so a
// result of the first cannot satisfy the checks on the second.
CurrentVariables stations(const PathCase& c) {
    CurrentVariables cv;
    cv.TXLATIN = c.txlat;
    cv.TXLONIN = c.txlon;
    cv.RXLATIN = c.rxlat;
    cv.RXLONIN = c.rxlon;
    cv.PATHCH = c.pathch;
    return cv;
}

// kNone marks a distance the case does not give, and that check is skipped. Bearings and path text
// are compared for every case.
void expectWhole(const PathCase& c, const CurrentVariables& cv, const std::string& route) {
    SCOPED_TRACE(std::string(c.what) + " via " + route);
    if (c.distkmr != kNone) {
        EXPECT_EQ(cv.DISTKMR, c.distkmr);
    }
    if (c.distmi != kNone) {
        EXPECT_EQ(cv.DISTMI, c.distmi);
    }
    EXPECT_EQ(cv.BRNG, c.brng);
    EXPECT_EQ(cv.BACKBRNG, c.backbrng);
    EXPECT_EQ(cv.PATHTXT, std::string(c.pathch) == "L" ? " (L PATH)" : " (S PATH)");
}

TEST(PathRoutines, ReferencePaths) {
    for (const PathCase& c : kPathCases) {
        // The routines run after every change of a station ...
        CurrentVariables cv = stations(c);
        LOCCONVERT(cv);
        PATHDIST(cv);
        BEARING(cv);
        expectWhole(c, cv, "PATHDIST");

        // ... and the location step computes the same path in place.
        CurrentVariables asked = stations(c);
        LOCCONVERT(asked);
        // BEARING is not called here, yet expectWhole checks both bearings, so this route has to
        // fill them without it.
        pathAngleByAcos(asked);
        finishPathDist(asked);
        expectWhole(c, asked, "the asking route");
        EXPECT_EQ(asked.HOPFLAG, asked.DISTKM > 2290 ? 2 : 0) << c.what;
    }
}

TEST(PathRoutines, CoincidentStationsMoveOnlyTheWorkingLongitude) {
    CurrentVariables cv = stations(kPathCases[0]);
    LOCCONVERT(cv);
    EXPECT_EQ(cv.RXLONIN, 71.05f);
    EXPECT_FLOAT_EQ(cv.RXLOND, 71.15f);
    EXPECT_FLOAT_EQ(cv.RXLON, 71.15f);  // the display copy shows the moved value
    EXPECT_EQ(cv.TXLOND, 71.05f);

    // 0.1 degree apart in longitude is far enough.
    cv.RXLONIN = 70.95f;
    // The working value is taken again from RXLONIN, so the earlier shift to 71.15 does not carry
    // over.
    LOCCONVERT(cv);
    EXPECT_EQ(cv.RXLOND, 70.95f);
}

TEST(PathRoutines, EquatorPathAngleJustUnderNinety) {
    CurrentVariables cv = stations(kPathCases[5]);
    LOCCONVERT(cv);
    PATHDIST(cv);
    EXPECT_LT(cv.PATHANG, 90.0f);
    EXPECT_GT(cv.PATHANG, 89.99f);  // 1.57079 and 0.017453 leave it at 89.998
}

TEST(PathRoutines, AntipodesClampTheCosine) {
    CurrentVariables cv;
    cv.TXLATIN = 45;
    cv.TXLONIN = 10;
    cv.RXLATIN = -45;
    cv.RXLONIN = -170;
    cv.PATHCH = "S";
    LOCCONVERT(cv);
    // Longitudes 10 and -170 are 180 degrees apart and the latitudes are opposite, so the cosine
    // is about -1. Rounding could push it past -1, where acos gives NaN.
    PATHDIST(cv);
    BEARING(cv);
    EXPECT_NEAR(cv.PATHANG, 179.97, 0.005);
    EXPECT_NEAR(cv.DISTKMR, 19997, 1);
    EXPECT_TRUE(std::isfinite(cv.BRNGEXACT));
    EXPECT_GE(cv.BRNG, 0);
    EXPECT_LE(cv.BRNG, 360);
}

TEST(PathRoutines, HopFlagBoundary) {
    EXPECT_EQ(hopFlagFor(2290.0f), 0);
    EXPECT_EQ(hopFlagFor(2290.1f), 2);
}

}  // namespace
}  // namespace mvx
