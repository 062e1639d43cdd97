// Unabsorbed field strength: the worked examples, the focusing and low-angle
// terms, the elevation-screen figures and the transmitter power in dB.
#include "model/field_strength.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/numeric.h"
#include "model/hops.h"
#include "platform/errors.h"

namespace mvx {
namespace {

// A one-F-hop or n-F-hop mode over a short path, geometry as the engine forms it.
struct UfsCase {
    const char* name;
    float dist_km;
    float fhops;
    float hf2_km;
    float txpwr_kw;
    // Expected, rounded as given.
    float elev_deg;
    float pathkmf;  // 0 = not given
    float ufsdbw;
    float ufsdbuv;
    float density;  // elevation-screen figures
    float field;
};

const UfsCase kUfsCases[] = {
    {"2000 km one F hop 1 kW", 2000, 1, 300, 1, 11.80f, 2130.6f, -99.77f, 39.57f, -106, 40},
    {"10000 km three F hops 1.5 kW", 10000, 3, 300, 1.5f, 2.42f, 0, -111.65f, 27.69f, -118, 28},
};

TEST(HfpUfs, WorkedExamples) {
    for (const UfsCase& c : kUfsCases) {
        SCOPED_TRACE(c.name);
        const float pathang = c.dist_km / kKmPerDegree;
        const float hopang = pathang / c.fhops;
        const float elev = TAKEOFF(hopang, c.hf2_km);
        EXPECT_NEAR(elev, c.elev_deg, 0.005);
        const float dbk = powerDbk(c.txpwr_kw);
        const UfsResult r =
            HFP_UFS(elev, hopang, c.fhops, 0, c.fhops, c.hf2_km, 115, c.dist_km, dbk);
        if (c.pathkmf != 0) {
            EXPECT_NEAR(r.PATHKMF, c.pathkmf, 0.05);
        }
        EXPECT_EQ(r.PATHKME, 0);
        EXPECT_NEAR(r.UFSDBW, c.ufsdbw, 0.005);
        EXPECT_NEAR(r.UFSDBUV, c.ufsdbuv, 0.005);
        const UfsDisplay d = ufsDisplay(r);
        EXPECT_EQ(d.density, c.density);
        EXPECT_EQ(d.field, c.field);
        // The elevation screen's shortcut is the same call.
        const UfsResult s = lowestFHopUfs(elev, hopang, c.fhops, c.hf2_km, 115, c.dist_km, dbk);
        EXPECT_EQ(s.UFSDBW, r.UFSDBW);
        EXPECT_EQ(s.UFSDBUV, r.UFSDBUV);
    }
}

TEST(HfpUfs, FieldStrengthIsPowerLevelPlusFixedStep) {
    for (float elev : {0.5f, 3.0f, 11.8f, 45.0f, 90.0f}) {
        for (float dist : {500.0f, 2000.0f, 19000.0f, 25000.0f, 39000.0f}) {
            const UfsResult r = HFP_UFS(elev, dist / kKmPerDegree / 2, 2, 0, 2, 300, 115, dist, 3);
            EXPECT_NEAR(r.UFSDBUV - r.UFSDBW, 139.34, 1e-4) << elev << " " << dist;
        }
    }
}

TEST(HfpUfs, EHopsUseHalfTheHopAngleAndTheModeTakeoff) {
    // One F hop and one E hop: the E hop's slant length is that of a half-angle
    // hop at the E height with the same takeoff angle.
    const float hopang = 20, elev = 10;
    const UfsResult fe = HFP_UFS(elev, hopang, 1, 1, 2, 300, 115, 3333, 0);
    const double c = std::cos(0.017453f * elev);
    EXPECT_NEAR(fe.PATHKMF, 6666 * 2 * std::sin(0.0087265f * hopang) / c, 0.01);
    EXPECT_NEAR(fe.PATHKME, 6481 * 2 * std::sin(0.00436325f * hopang) / c, 0.01);
}

TEST(HfpUfs, FocusingTerm) {
    const struct {
        float dist_km;
        float focus_db;
    } cases[] = {
        {2000, 0.07f},  {10000, 1.96f},  // the two worked examples
        {25000, 5.23f},                  // long path folds back to 15000
        {38000, 0.07f},                  // ... to 2000
        {17750, 9.06f}, {19000, 9.06f}, {21000, 9.06f}, {20000, 9.06f},  // held at 17750
    };
    for (const auto& c : cases) EXPECT_NEAR(ufsFocusDb(c.dist_km), c.focus_db, 0.005) << c.dist_km;
}

TEST(HfpUfs, LowAngleTermIsHeldBelowFourAndAHalfDegrees) {
    EXPECT_NEAR(ufsLowAngleDb(4.5f), 9.01, 0.005);
    EXPECT_EQ(ufsLowAngleDb(0.5f), ufsLowAngleDb(4.5f));
    EXPECT_EQ(ufsLowAngleDb(2.42f), ufsLowAngleDb(4.5f));
    EXPECT_NEAR(ufsLowAngleDb(11.8043f), 4.16, 0.005);
    EXPECT_LT(ufsLowAngleDb(4.6f), ufsLowAngleDb(4.5f));
}

TEST(HfpUfs, GroundTermCountsReflectionsBetweenHops) {
    // Same slant length per hop count; only the ground term and hop loss differ.
    const float elev = 30;
    const UfsResult one = HFP_UFS(elev, 10, 1, 0, 1, 300, 115, 1111, 0);
    const UfsResult two = HFP_UFS(elev, 5, 2, 0, 2, 300, 115, 1111, 0);
    const double ground = 12.0 * elev / 90 - 7.0 * (elev / 90) * (elev / 90) + 1;
    const double spread = 20 * std::log10(static_cast<double>(two.PATHKMF) / one.PATHKMF);
    EXPECT_NEAR(one.UFSDBW - two.UFSDBW, spread + 2 + ground, 1e-3);
}

TEST(HfpUfs, DegenerateInputsStayFinite) {
    // No hops, a zero-length path, a vertical ray: guarded, never NaN or infinite.
    const UfsResult cases[] = {
        HFP_UFS(10, 10, 0, 0, 0, 300, 115, 1000, 0),
        HFP_UFS(10, 10, 1, 0, 1, 300, 115, 0, 0),
        HFP_UFS(90, 0, 1, 0, 1, 300, 115, 1, 0),
        HFP_UFS(90.0001f, 1e-6f, 1, 0, 1, 300, 115, 40000, 0),
    };
    for (const UfsResult& r : cases) {
        EXPECT_TRUE(std::isfinite(r.PATHKMF));
        EXPECT_TRUE(std::isfinite(r.PATHKME));
        EXPECT_TRUE(std::isfinite(r.UFSDBW));
        EXPECT_TRUE(std::isfinite(r.UFSDBUV));
    }
}

TEST(PowerDbk, TenLogOfKilowatts) {
    EXPECT_EQ(powerDbk(1), 0);
    EXPECT_NEAR(powerDbk(1.5f), 1.7609, 1e-4);
    EXPECT_NEAR(powerDbk(0.1f), -10, 1e-5);
    EXPECT_NEAR(powerDbk(1000), 30, 1e-5);
    for (float bad : {0.0f, -1.0f}) {
        try {
            powerDbk(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), err::kIllegalFunctionCall);
        }
    }
}

}  // namespace
}  // namespace mvx
