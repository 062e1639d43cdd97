// The layer model against its reference values, the season, time and latitude
// rules it is built of, and a sweep over every input the menus can produce.
#include "model/ionosphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace mvx {
namespace {

// At lon 20 the dip-equator offset is exactly 5 degrees (b = 0), so lat = L + 5,
// and local time is ut - 4/3 hours.
constexpr float kLonD5 = 20;
float latForL(float L) {
    return L + 5;
}
float utForLocal(float T) {
    return T + 20.0f / 15.0f;
}

// Months whose season cosine is exactly +1 or -1: pure summer and pure winter.
constexpr float kPureSummer = 6.5f;
constexpr float kPureWinter = 0.5f;

TEST(Fofhcalc, ReferenceValues) {
    struct Row {
        float lat, lon, ut, month, ssn, fof2, hf2cp;
    };
    const Row rows[] = {
        {40, 75, 17, 6, 100, 5.937f, 348.3f},  {40, 75, 5, 6, 100, 5.542f, 300},
        {40, 75, 17, 12, 100, 9.847f, 275.9f}, {40, 75, 17, 12, 10, 5.006f, 275.9f},
        {0, -30, 14, 3, 150, 14.634f, 300},    {-35, -150, 2, 1, 50, 6.389f, 348.3f},
        {60, 0, 12, 3, 0, 4.965f, 293.5f},
    };
    for (const Row& r : rows) {
        const FofhResult got = FOFHCALC(r.lat, r.lon, r.ut, r.month, r.ssn, 300);
        SCOPED_TRACE(testing::Message() << "lat " << r.lat << " lon " << r.lon << " ut " << r.ut
                                        << " month " << r.month << " ssn " << r.ssn);
        EXPECT_NEAR(got.fof2, r.fof2, 0.0005);
        EXPECT_NEAR(got.hf2cp, r.hf2cp, 0.05);
    }
}

TEST(Soldecl, ReferenceValues) {
    EXPECT_NEAR(SOLDECL(6), 23.200, 0.0005);
    EXPECT_NEAR(SOLDECL(12), -23.200, 0.0005);
    EXPECT_NEAR(SOLDECL(3), -3.054, 0.0005);
    // The peak sits at month 6.25.
    EXPECT_NEAR(SOLDECL(6.25f), 23.4, 1e-4);
}

TEST(Foecalc, ReferenceValues) {
    struct Row {
        float ut, month, zendeg, foe;
    };
    const Row rows[] = {{17, 6, 16.80f, 3.835f}, {17, 12, 63.20f, 3.060f}, {5, 6, 116.80f, 0.641f}};
    for (const Row& r : rows) {
        const FoeResult got = FOECALC(40, 75, r.ut, SOLDECL(r.month), 100);
        SCOPED_TRACE(testing::Message() << "ut " << r.ut << " month " << r.month);
        EXPECT_NEAR(got.zendeg, r.zendeg, 0.005);
        EXPECT_NEAR(got.foe, r.foe, 0.0005);
    }
}

TEST(Foecalc, NightSideFallsWithTheRootOfTheZenithAngle) {
    // Equator, declination 0: the Sun is 90 degrees away at a longitude offset
    // of 90 and overhead the antipode at 180. With SSN 0, foe0 = 3.35 MHz.
    const FoeResult side = FOECALC(0, 90, 12, 0, 0);  // sub-solar longitude 0
    EXPECT_NEAR(side.zendeg, 90, 0.01);
    EXPECT_NEAR(side.foe, 3.35 / std::sqrt(10.0), 1e-3);
    // The arccosine clamp keeps the antipode just short of 180 degrees.
    const FoeResult anti = FOECALC(0, 180, 12, 0, 0);
    EXPECT_NEAR(anti.zendeg, 180, 0.05);
    EXPECT_LT(anti.zendeg, 180);
    EXPECT_NEAR(anti.foe, 0.335, 1e-3);
    // Sunspots raise foe0 by 0.16 percent each.
    EXPECT_NEAR(FOECALC(0, 90, 12, 0, 100).foe, 3.35 * 1.16 / std::sqrt(10.0), 1e-3);
    // Overhead Sun: the day branch gives foe0 itself.
    EXPECT_NEAR(FOECALC(0, 0, 12, 0, 0).foe, 3.35, 1e-4);
}

TEST(Fof2Breakdown, DipEquatorItselfTakesTheSouthernSeason) {
    const Fof2Breakdown on = fof2Breakdown(latForL(0), kLonD5, 12, 6, 100);
    EXPECT_EQ(on.L, 0);
    EXPECT_EQ(on.M2, 12);
    EXPECT_EQ(fof2Breakdown(latForL(0.01f), kLonD5, 12, 6, 100).M2, 6);
    const Fof2Breakdown south = fof2Breakdown(latForL(-0.01f), kLonD5, 12, 6, 100);
    EXPECT_EQ(south.M2, 12);
    EXPECT_NEAR(south.L, 0.01, 1e-5);
}

TEST(Fof2Breakdown, FarEastUsesShiftedLongitudeForTheDipOnly) {
    // 170 E: the dip offset of lon 190, the local time of lon -170.
    auto dip = [](double b) { return 20 * b / (b + 1 + b * b) + 5 * (1 - b / 7) * (1 - b / 7); };
    const Fof2Breakdown east = fof2Breakdown(30, -170, 2, 4, 80);
    EXPECT_NEAR(east.L, 30 - dip((20 - 190) / 50.0), 1e-4);
    EXPECT_EQ(east.L, fof2Breakdown(30, 190, 2, 4, 80).L);
    EXPECT_NEAR(east.T, 2 + 170.0 / 15, 1e-5);
    // lon -160 itself is not shifted.
    EXPECT_NEAR(fof2Breakdown(30, -160, 2, 4, 80).L, 30 - dip((20 + 160) / 50.0), 1e-4);
}

TEST(Fof2Breakdown, LocalTimeWrapsIntoZeroToTwentyFour) {
    struct Row {
        float ut, lon, T;
    };
    const Row rows[] = {
        {24, 0, 24},                     // exactly 24 stays 24
        {12, -180, 24},                  // 12 + 12
        {0, 7.5f, 23.5f}, {24, -90, 6},  // 30 comes back to 6
        {0, 90, 18},      {5, 0, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "ut " << r.ut << " lon " << r.lon);
        EXPECT_NEAR(fof2Breakdown(20, r.lon, r.ut, 6, 50).T, r.T, 1e-5);
    }
}

TEST(Fofhcalc, SameAtMidnightAndTwentyFourHours) {
    // Both wraps of the local time, seen from outside: ut 0 and ut 24 are one time.
    for (float lon : {-170.f, -90.f, 0.f, 7.5f, 90.f, 180.f, 250.f}) {
        for (float lat : {-50.f, 0.f, 45.f, 70.f}) {
            SCOPED_TRACE(testing::Message() << "lat " << lat << " lon " << lon);
            const FofhResult a = FOFHCALC(lat, lon, 0, 6, 100, 300);
            const FofhResult b = FOFHCALC(lat, lon, 24, 6, 100, 300);
            EXPECT_NEAR(a.fof2, b.fof2, 1e-4);
            EXPECT_EQ(a.hf2cp, b.hf2cp);
        }
    }
}

TEST(Fof2Breakdown, WinterTermsOnlyInWinter) {
    const Fof2Breakdown summer = fof2Breakdown(45, 0, 12, kPureSummer, 100);
    EXPECT_EQ(summer.W, 0);
    EXPECT_EQ(summer.S, 1);
    for (int k = 21; k <= 26; ++k) EXPECT_EQ(summer.t[k], 0) << "term " << k;
    EXPECT_EQ(summer.C, 0);
    EXPECT_NE(summer.t[13], 0);  // a summer term

    const Fof2Breakdown winter = fof2Breakdown(45, 0, 12, 12, 100);
    EXPECT_GT(winter.W, 0.9);
    EXPECT_EQ(winter.S, 0);
    EXPECT_NE(winter.C, 0);
    // fof2 = (A + B + W C) K.
    EXPECT_NEAR(winter.fof2, (winter.A + winter.B + winter.W * winter.C) * winter.K, 1e-5);
}

TEST(Fof2Breakdown, PhaseLimitsSixtyForTermOneEightyNineForTheRest) {
    // Amplitude and latitude factor do not depend on the time of day, so a
    // term's value over its value at phase 0 is the cosine of its limited phase.
    const float month = 12, lat = 45, lon = 0;  // lon 0: local time = ut
    const Fof2Breakdown base = fof2Breakdown(lat, lon, 12, month, 0);
    const double S = base.S, W = base.W;

    // Term 8: phase 13 T1 - 156 is 0 at T1 = 12 and 130 at T1 = 22.
    const float t8peak = fof2Breakdown(lat, lon, 12, month, 0).t[8];
    ASSERT_NE(t8peak, 0);
    EXPECT_NEAR(fof2Breakdown(lat, lon, 22, month, 0).t[8] / t8peak, std::cos(0.017453 * 89), 1e-5);

    // Term 1 (SSN 0): phase (7 - 3S + 4W) (T1 - 14 - 2S + 2W) is 0 at T1 = 14 + 2S - 2W.
    const float tpeak = static_cast<float>(14 + 2 * S - 2 * W);
    const float t1peak = fof2Breakdown(lat, lon, tpeak, month, 0).t[1];
    ASSERT_NE(t1peak, 0);
    for (float ut : {19.f, 22.f}) {  // phases of about 75 and 108 degrees
        SCOPED_TRACE(testing::Message() << "ut " << ut);
        EXPECT_NEAR(fof2Breakdown(lat, lon, ut, month, 0).t[1] / t1peak, std::cos(0.017453 * 60),
                    1e-5);
    }
}

TEST(Fofhcalc, PolarCap) {
    // L = 80 at lon 20. Pure seasons leave only the hand-checkable parts:
    // summer (S = 1): 4.1 (R/440 + 1) K; winter (W = 1): 5/(25 + 0.2 R) + 2.6 (R/135 + 1) K.
    struct Row {
        float month, ssn, fof2;
    };
    const Row rows[] = {
        {kPureSummer, 0, 3.961793f},
        {kPureSummer, 100, 4.862200f},
        {kPureWinter, 0, 2.887643f},
        {kPureWinter, 100, 4.789601f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "month " << r.month << " ssn " << r.ssn);
        const FofhResult got = FOFHCALC(latForL(80), kLonD5, 12, r.month, r.ssn, 300);
        EXPECT_NEAR(got.fof2, r.fof2, 1e-5);
        EXPECT_EQ(got.hf2cp, 300);
        EXPECT_TRUE(fof2Breakdown(latForL(80), kLonD5, 12, r.month, r.ssn).polar);
    }
    // The cap starts at 77.5 and is mirrored in the south.
    EXPECT_TRUE(fof2Breakdown(latForL(77.5f), kLonD5, 12, 6, 50).polar);
    EXPECT_FALSE(fof2Breakdown(latForL(77.4f), kLonD5, 12, 6, 50).polar);
    EXPECT_TRUE(fof2Breakdown(latForL(-80), kLonD5, 12, 6, 50).polar);
}

TEST(Fofhcalc, F2HeightRules) {
    struct Row {
        float L, month, T, offset_km;
    };
    const Row rows[] = {
        // L <= 5: +50 at night, +25 around dawn, none just after dawn.
        {3, 6, 1, 50},
        {3, 6, 3, 25},
        {3, 6, 5, 0},
        {3, 6, 8, 25},
        {3, 6, 12, 50},
        {5, kPureWinter, 1, 50},  // 5 belongs to the first band
        // 5 < L <= 10: 25 + 25 S, then 25 S around dawn.
        {8, kPureSummer, 1, 50},
        {8, kPureSummer, 3, 25},
        {8, kPureSummer, 5, 0},
        {8, kPureWinter, 1, 25},
        {8, kPureWinter, 3, 0},
        {10, kPureWinter, 1, 25},  // 10 belongs to the second band
        // 10 < L < 20 and L > 60: no change.
        {15, kPureSummer, 12, 0},
        {65, kPureSummer, 12, 0},
        {65, kPureWinter, 23.5f, 0},
        // 20 <= L <= 60: day +50 S - 25 W between 7 - S + W and 18.5 + 1.5 S - 1.5 W;
        // night (after 23, before 3) +50 W.
        {40, kPureSummer, 12, 50},
        {40, kPureSummer, 6.5f, 50},
        {40, kPureSummer, 5, 0},
        {40, kPureSummer, 20.5f, 0},
        {40, kPureSummer, 23.5f, 0},
        {40, kPureWinter, 12, -25},
        {40, kPureWinter, 7.5f, 0},
        {40, kPureWinter, 20, 0},
        {40, kPureWinter, 23.5f, 50},
        {40, kPureWinter, 2, 50},
        {20, kPureSummer, 12, 50},
        {60, kPureSummer, 12, 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "L " << r.L << " month " << r.month << " T " << r.T);
        const FofhResult got = FOFHCALC(latForL(r.L), kLonD5, utForLocal(r.T), r.month, 100, 300);
        EXPECT_NEAR(got.hf2cp, 300 + r.offset_km, 1e-4);
    }
}

TEST(IonosphereSweep, EveryMenuInputGivesFiniteResults) {
    const float lons[] = {-360, -270, -190, -170, -160, -90, 0, 90, 160, 180, 190, 270, 360};
    const float ssns[] = {-0.005f, 0, 100, 300};
    int calls = 0;
    for (float lat = -90; lat <= 90; lat += 10) {
        for (float lon : lons) {
            for (float ut = 0; ut <= 24; ut += 2) {
                for (int month = 1; month <= 12; ++month) {
                    const float decl = SOLDECL(static_cast<float>(month));
                    ASSERT_TRUE(std::isfinite(decl));
                    for (float ssn : ssns) {
                        const FofhResult f =
                            FOFHCALC(lat, lon, ut, static_cast<float>(month), ssn, ssn / 2 + 275);
                        const FoeResult e = FOECALC(lat, lon, ut, decl, ssn);
                        ++calls;
                        if (!std::isfinite(f.fof2) || !std::isfinite(f.hf2cp) ||
                            !std::isfinite(e.foe) || !(e.zendeg >= 0 && e.zendeg <= 180) ||
                            !(e.foe > 0)) {
                            FAIL() << "lat " << lat << " lon " << lon << " ut " << ut << " month "
                                   << month << " ssn " << ssn << ": fof2 " << f.fof2 << " hf2cp "
                                   << f.hf2cp << " zendeg " << e.zendeg << " foe " << e.foe;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(calls, 100000);
}

}  // namespace
}  // namespace mvx
