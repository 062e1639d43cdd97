// Hop geometry: takeoff angles, the hop split of a mode, secants of incidence,
// control points and the lowest F-hop search, with a sweep over menu inputs.
#include "model/hops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "geometry/numeric.h"

namespace mvx {
namespace {

TEST(Takeoff, WorkedExamples) {
    struct Row {
        float S_deg, h_km;
        double want, tol;
    };
    const Row rows[] = {
        // The sine is held at EPS; a = 300/6666.
        {0, 300, 89.9999, 1e-4},
        // a = cos(0.392693) - 6366/6666 = -0.0311134, b = 0.382677. (An a of
        // -0.03112 would give -4.6491.)
        {45, 300, -4.64818, 2e-4},
        {100.0f / 3, 300, 0.60, 0.005},
        {25, 300, 5.62, 0.005},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "S " << r.S_deg << " h " << r.h_km);
        EXPECT_NEAR(TAKEOFF(r.S_deg, r.h_km), r.want, r.tol);
    }
}

TEST(Takeoff, SingleEHopIsTheUnflooredFormula) {
    // Away from a zero path the two agree; the floor only acts on tiny sines.
    for (float pathang : {1.f, 10.f, 20.6f, 180.f, 300.f}) {
        EXPECT_EQ(singleEHopTakeoff(pathang, 115), TAKEOFF(pathang, 115)) << pathang;
    }
    // A path angle of exactly 0 gives the zero-hop angle, not a division by zero.
    EXPECT_EQ(singleEHopTakeoff(0, 115), TAKEOFF(0, 115));
    EXPECT_NEAR(singleEHopTakeoff(0, 115), 89.9997, 1e-4);
    // Where TAKEOFF's floor would act, the single E hop keeps the true sine.
    EXPECT_GT(singleEHopTakeoff(1e-6f, 115), TAKEOFF(1e-6f, 115));
    // A long path of 360 degrees: sin(3.14154) is small but not zero.
    const float full = singleEHopTakeoff(360, 115);
    EXPECT_TRUE(std::isfinite(full));
    EXPECT_LT(full, -89.9);
}

TEST(HopGeometry, SplitOfAMode) {
    const float distkm = 3000;
    const float pathang = distkm / kKmPerDegree;
    struct Row {
        float NF, NE, halfhops, hopkm;
    };
    const Row rows[] = {
        {1, 1, 3, 2000},  // one F hop of 2000 km and one E hop of 1000 km
        {2, 0, 4, 1500},
        {1, 0, 2, 3000},
        {0, 2, 2, 3000},  // two E hops: one "F-hop length" covers both
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.NF << "F " << r.NE << "E");
        const HopGeometry g =
            HOPSPLIT(r.NF, r.NE, pathang, distkm, 300, 115, HalfHopGuard::RaiseToEps);
        EXPECT_TRUE(g.valid);
        EXPECT_EQ(g.HALFHOPS, r.halfhops);
        EXPECT_NEAR(g.HOPKM, r.hopkm, 1e-3);
        EXPECT_NEAR(g.HOPANG, 2 * pathang / r.halfhops, 1e-5);
        // Every hop of the mode leaves at the F-hop angle.
        EXPECT_EQ(g.ELEV, TAKEOFF(g.HOPANG, 300));
    }
}

TEST(HopGeometry, SingleEHopUsesThePathAtTheEHeight) {
    const HopGeometry g = HOPSPLIT(0, 1, 18, 2000, 300, 115, HalfHopGuard::None);
    EXPECT_EQ(g.HALFHOPS, 1);
    EXPECT_EQ(g.HOPANG, 36);  // the E hop spans HOPANG / 2 = the whole path
    EXPECT_EQ(g.HOPKM, 4000);
    EXPECT_EQ(g.ELEV, singleEHopTakeoff(18, 115));
    EXPECT_EQ(HOPGEOMETRY(1, 18, 2000, 300, 115, HalfHopGuard::RaiseToEps).ELEV, g.ELEV);
}

TEST(HopGeometry, NoHopsAtAll) {
    // The automatic search raises the count to EPS: finite, a single-E angle.
    const HopGeometry raised = HOPGEOMETRY(0, 30, 3333.3f, 300, 115, HalfHopGuard::RaiseToEps);
    EXPECT_TRUE(raised.valid);
    EXPECT_EQ(raised.HALFHOPS, EPS);
    EXPECT_TRUE(std::isfinite(raised.HOPANG) && std::isfinite(raised.HOPKM));
    EXPECT_EQ(raised.ELEV, singleEHopTakeoff(30, 115));
    // A listed mode of 0 F and 0 E hops has no geometry and can never pass the
    // minimum elevation.
    const HopGeometry none = HOPSPLIT(0, 0, 30, 3333.3f, 300, 115, HalfHopGuard::None);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.HOPANG, 0);
    EXPECT_EQ(none.HOPKM, 0);
    EXPECT_LT(none.ELEV, kMinEle2FloorDeg);
}

TEST(Incsec, SecantOfIncidence) {
    struct Row {
        float elev_deg, h_km;
        double want, tol;
    };
    const Row rows[] = {
        {90, 300, 1, 1e-6},  // vertical ray meets the layer head on
        {10, 300, 2.94266, 1e-4},
        {3, 115, 5.14235, 1e-4},
        // A grazing ray at the ground: the sine is held at 1 - EPS.
        {0, 0, 1 / std::sqrt(1 - std::pow(1.0 - 1.0 / (1 << 23), 2)), 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "elev " << r.elev_deg << " h " << r.h_km);
        EXPECT_NEAR(INCSEC(r.elev_deg, r.h_km), r.want, r.tol);
    }
}

// The point d degrees along course brng from (lat, lon west-positive), on a
// sphere with exact radians: an independent check of XIYI.
struct Dest {
    double lat, lon;
};
Dest destination(double lat, double lonW, double brng, double d) {
    const double k = std::acos(-1.0) / 180;
    const double p1 = lat * k, t = brng * k, dd = d * k;
    const double p2 =
        std::asin(std::sin(p1) * std::cos(dd) + std::cos(p1) * std::sin(dd) * std::cos(t));
    const double east = std::atan2(std::sin(t) * std::sin(dd) * std::cos(p1),
                                   std::cos(dd) - std::sin(p1) * std::sin(p2));
    return {p2 / k, lonW - east / k};
}

double lonGap(double a, double b) {
    return std::remainder(a - b, 360.0);
}

TEST(Xiyi, PointsAlongTheGreatCircle) {
    struct Row {
        float txlat, txlon, brng, hopang, frac;
    };
    const Row rows[] = {
        {40, 75, 45, 20, 0.25f},        {40, 75, 45, 20, 2.5f},    {40, 75, 300, 30, 1.75f},
        {-33.87f, -151.22f, 60, 40, 2}, {61, 150, 228, 25, 3.25f}, {0, 0, 90, 30, 1},
        {10, -170, 100, 50, 1.5f},  // heads east across the date line
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "tx " << r.txlat << "/" << r.txlon << " brng " << r.brng
                                        << " d " << r.hopang * r.frac);
        const ControlPoint cp = XIYI(r.frac, r.hopang, r.txlat, r.txlon, r.brng, EPS);
        const Dest want = destination(r.txlat, r.txlon, r.brng, r.hopang * r.frac);
        EXPECT_NEAR(cp.CPLAT, want.lat, 0.005);
        EXPECT_NEAR(lonGap(cp.CPLON, want.lon), 0, 0.005);
        // Not brought back into -180..180: the difference is added to TXLOND.
        EXPECT_LE(std::fabs(cp.CPLON - r.txlon), 180.0f);
    }
    // The east-heading date-line case leaves -180 behind.
    EXPECT_LT(XIYI(1.5f, 50, 10, -170, 100, EPS).CPLON, -180);
}

TEST(Xiyi, AlongAMeridian) {
    // Due north and due south. CPLAT goes to degrees with 57.29578 and back with
    // 0.017453 (a product of 0.99998), and near a cosine of 1 the arccosine turns
    // that first-order slip into a longitude drift of a few tenths of a degree.
    const ControlPoint n = XIYI(1, 20, 40, 75, 0, EPS);
    EXPECT_NEAR(n.CPLAT, 60, 0.005);
    EXPECT_NEAR(n.CPLON, 75, 0.4);
    const ControlPoint s = XIYI(1, 60, 40, 75, 180, EPS);
    EXPECT_NEAR(s.CPLAT, -20, 0.005);
    EXPECT_NEAR(s.CPLON, 75, 0.4);
}

TEST(Xiyi, LongPathKeepsTheSideOfItsCourse) {
    // PATHANG 300 heading 200 from 40 N 75 W, four F hops of 75 degrees: the side
    // comes from the course alone, so every control point lies west of the
    // transmitter and CPLON passes 180 (the arccosine gives the size only).
    const float txlat = 40, txlon = 75, brng = 200, hopang = 75;
    bool beyond180 = false;
    for (float frac = 0.25f; frac <= 4; frac += 0.25f) {
        const float d = frac * hopang;
        SCOPED_TRACE(testing::Message() << "d " << d);
        const ControlPoint cp = XIYI(frac, hopang, txlat, txlon, brng, EPS);
        const Dest want = destination(txlat, txlon, brng, d);
        EXPECT_NEAR(cp.CPLAT, want.lat, 0.005);
        EXPECT_GE(cp.CPLON, txlon);
        EXPECT_LE(cp.CPLON, txlon + 180.5f);
        if (d < 180) {
            EXPECT_NEAR(lonGap(cp.CPLON, want.lon), 0, 0.03);
        }
        beyond180 = beyond180 || cp.CPLON > 180;
    }
    EXPECT_TRUE(beyond180);
    // 300 degrees along: the difference of the far point mirrored to the west,
    // 75 + 115 = about 190 (the true point lies near 40 E).
    EXPECT_NEAR(XIYI(4, hopang, txlat, txlon, brng, EPS).CPLON, 190, 1.0);
}

TEST(Xiyi, TransmitterAtAPole) {
    for (float lat : {90.f, -90.f}) {
        for (float brng : {0.f, 90.f, 180.f, 270.f}) {
            const ControlPoint cp = XIYI(1, 30, lat, 10, brng, EPS);
            EXPECT_TRUE(std::isfinite(cp.CPLAT) && std::isfinite(cp.CPLON));
            EXPECT_NEAR(std::fabs(cp.CPLAT), 60, 0.01);
        }
    }
}

TEST(Fhopsearch, Results) {
    struct Row {
        float MINELE, PATHANG, HF2;
        const char* setupflag;
        float MINELE2, MINELE_out, MINFHOP, FHOPANG;
        bool message;
    };
    const Row rows[] = {
        // n = 1, 2 exceed 45 degrees; n = 3 gives 0.60 (below 3); n = 4 gives 5.62.
        {3, 100, 300, "N", 3, 3, 4, 6, false},
        // MINELE 0 is lifted to 0.5, which n = 3 already reaches.
        {0, 100, 300, "N", 0.5f, 0, 3, 1, false},
        // Above 88: limited, with the message only outside the guided sequence.
        {95, 100, 300, "N", 88, 88, 0, 88, true},
        {95, 100, 300, "Y", 88, 88, 0, 88, false},
        {88, 100, 300, "N", 88, 88, 0, 88, false},
        // The longest path needs at least eight hops of 45 degrees.
        {0, 360, 300, "N", 0.5f, 0, 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "MINELE " << r.MINELE << " PATHANG " << r.PATHANG
                                        << " SETUPFLAG " << r.setupflag);
        const FhopSearchResult got = FHOPSEARCH(r.MINELE, r.PATHANG, r.HF2, r.setupflag);
        EXPECT_EQ(got.MINELE2, r.MINELE2);
        EXPECT_EQ(got.MINELE, r.MINELE_out);
        EXPECT_EQ(got.showLimitMessage, r.message);
        EXPECT_TRUE(got.reached);
        if (r.MINFHOP != 0) {
            EXPECT_EQ(got.MINFHOP, r.MINFHOP);
        }
        if (r.FHOPANG != 0) {
            EXPECT_EQ(got.FHOPANG, r.FHOPANG);
        }
        // The count is the lowest that fits and reaches the minimum.
        EXPECT_EQ(got.HOPANG, r.PATHANG / got.MINFHOP);
        EXPECT_LE(got.HOPANG, kMaxFHopAngleDeg);
        EXPECT_EQ(got.FHOPANGEXACT, TAKEOFF(got.HOPANG, r.HF2));
        EXPECT_GE(got.FHOPANGEXACT, got.MINELE2);
        EXPECT_EQ(got.FHOPANG, std::nearbyint(got.FHOPANGEXACT));
        if (got.MINFHOP > 1) {
            const float prev = r.PATHANG / (got.MINFHOP - 1);
            EXPECT_TRUE(prev > kMaxFHopAngleDeg || TAKEOFF(prev, r.HF2) < got.MINELE2);
        }
    }
    EXPECT_NEAR(FHOPSEARCH(3, 100, 300, "N").FHOPANGEXACT, 5.62, 0.005);
    EXPECT_GE(FHOPSEARCH(0, 360, 300, "N").MINFHOP, 8);
    EXPECT_EQ(kMinEleLimitMessage, "Maximum Value Limited to 88 deg.");
}

TEST(Fhopsearch, LayerAtTheGroundEndsTheSearch) {
    // No menu gives such a height; the search must still end, on the first
    // count that fits, flagged as not reaching the minimum.
    for (float hf2 : {0.f, -100.f}) {
        const FhopSearchResult got = FHOPSEARCH(3, 100, hf2, "N");
        EXPECT_FALSE(got.reached);
        EXPECT_EQ(got.MINFHOP, 3);
        EXPECT_TRUE(std::isfinite(got.FHOPANGEXACT));
        EXPECT_LT(got.FHOPANGEXACT, got.MINELE2);
    }
}

TEST(HopsSweep, EveryMenuInputGivesFiniteResults) {
    auto finite = [](float v) { return std::isfinite(v); };
    for (float h = 90; h <= 650; h += 40) {
        for (float s = 0; s <= 720; s += 7.5f) {
            ASSERT_TRUE(finite(TAKEOFF(s, h))) << s << " " << h;
            ASSERT_TRUE(finite(singleEHopTakeoff(s, h))) << s << " " << h;
        }
        for (float elev = -90; elev <= 90; elev += 0.5f) {
            const float sec = INCSEC(elev, h);
            ASSERT_TRUE(finite(sec) && sec >= 1) << elev << " " << h;
        }
    }
    for (float lat = -90; lat <= 90; lat += 15) {
        for (float lon = -180; lon <= 180; lon += 45) {
            for (float brng = 0; brng <= 360; brng += 30) {
                for (float hopang : {0.f, 0.01f, 10.f, 45.f, 90.f, 180.f, 360.f}) {
                    for (float frac = 0; frac <= 4; frac += 0.25f) {
                        const ControlPoint cp = XIYI(frac, hopang, lat, lon, brng, EPS);
                        ASSERT_TRUE(finite(cp.CPLAT) && finite(cp.CPLON))
                            << lat << " " << lon << " " << brng << " " << hopang << " " << frac;
                        ASSERT_LE(std::fabs(cp.CPLON), 360.0f);
                    }
                }
            }
        }
    }
    for (float pathang : {0.f, 0.05f, 1.f, 20.f, 90.f, 179.97f, 200.f, 359.9f, 360.f}) {
        const float distkm = pathang * kKmPerDegree;
        for (float halfhops = 0; halfhops <= 20; halfhops += 1) {
            for (HalfHopGuard guard : {HalfHopGuard::RaiseToEps, HalfHopGuard::None}) {
                const HopGeometry g = HOPGEOMETRY(halfhops, pathang, distkm, 325, 115, guard);
                ASSERT_TRUE(finite(g.HOPANG) && finite(g.HOPKM) && finite(g.ELEV))
                    << pathang << " " << halfhops;
            }
        }
        for (float hf2 : {100.f, 274.9976f, 325.f, 600.f}) {
            for (float minele = 0; minele <= 95; minele += 5) {
                const FhopSearchResult r = FHOPSEARCH(minele, pathang, hf2, "N");
                ASSERT_TRUE(r.reached && finite(r.FHOPANGEXACT) && finite(r.HOPANG) &&
                            r.MINFHOP >= 1)
                    << pathang << " " << hf2 << " " << minele;
            }
        }
    }
}

}  // namespace
}  // namespace mvx
