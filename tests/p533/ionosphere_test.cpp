// foF2, M(3000)F2 and foE against values worked apart from this code
// (tools/ionos/check_points.py from the ITU's original files; the foE
// formula worked by hand for the zenith angles given).
#include "p533/ionosphere.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mvx::p533 {
namespace {

TEST(MagneticField, MatchesTheModelsCheckPoint) {
    // 41 58' 43" N, 87 54' 17" W at 1800 km: fH 0.733686 MHz, dip 1.241669.
    const MagneticField f =
        magneticFieldAt(41.0 + 58.0 / 60 + 43.0 / 3600, -(87.0 + 54.0 / 60 + 17.0 / 3600), 1800);
    EXPECT_NEAR(f.gyro_mhz, 0.733686, 2e-6);
    EXPECT_NEAR(f.dip_rad, 1.241669, 2e-6);
    // The dip's sign follows the hemisphere of the field.
    EXPECT_LT(magneticFieldAt(-40, 140, 300).dip_rad, 0);
}

TEST(Layers, MapsAtHandWorkedPoints) {
    struct Case {
        int month;
        double lat, lon, hour;
        double fo_low, fo_high, m_low, m_high;
    };
    const Case cases[] = {
        {1, 38.9, -77.0, 17.0, 5.569, 10.284, 3.5379, 3.1574},
        {7, -33.9, 151.2, 3.0, 4.835, 8.148, 3.4363, 3.1269},
        {4, 0.0, 0.0, 12.0, 9.058, 12.863, 2.6311, 2.3411},
        {10, 60.0, 25.0, 22.5, 2.166, 4.104, 2.9121, 2.6741},
    };
    for (const Case& c : cases) {
        const Coefficients& m = builtInCoefficients(c.month);
        const LayerFigures low = layersAt(m, c.month, c.lat, c.lon, c.hour, 0);
        const LayerFigures high = layersAt(m, c.month, c.lat, c.lon, c.hour, 100);
        EXPECT_NEAR(low.foF2_mhz, c.fo_low, 0.002) << c.month;
        EXPECT_NEAR(high.foF2_mhz, c.fo_high, 0.002) << c.month;
        EXPECT_NEAR(low.m3000f2, c.m_low, 0.0002) << c.month;
        EXPECT_NEAR(high.m3000f2, c.m_high, 0.0002) << c.month;
        // Linear in activity between the two maps, level above 160.
        const LayerFigures mid = layersAt(m, c.month, c.lat, c.lon, c.hour, 50);
        EXPECT_NEAR(mid.foF2_mhz, (c.fo_low + c.fo_high) / 2, 0.002);
        const LayerFigures top = layersAt(m, c.month, c.lat, c.lon, c.hour, 160);
        const LayerFigures over = layersAt(m, c.month, c.lat, c.lon, c.hour, 250);
        EXPECT_NEAR(top.foF2_mhz, c.fo_low + 1.6 * (c.fo_high - c.fo_low), 0.004);
        EXPECT_DOUBLE_EQ(over.foF2_mhz, top.foF2_mhz);
        EXPECT_DOUBLE_EQ(over.m3000f2, top.m3000f2);
    }
}

TEST(Layers, HourAndLongitudeWrap) {
    const Coefficients& m = builtInCoefficients(5);
    const LayerFigures a = layersAt(m, 5, 10, 170, 0, 60);
    const LayerFigures b = layersAt(m, 5, 10, -190, 24, 60);
    EXPECT_NEAR(a.foF2_mhz, b.foF2_mhz, 1e-9);
    EXPECT_NEAR(a.m3000f2, b.m3000f2, 1e-9);
    EXPECT_NEAR(a.foE_mhz, b.foE_mhz, 1e-9);
    // Near the poles the values stay finite.
    const LayerFigures pole = layersAt(m, 5, 90, 0, 12, 60);
    EXPECT_TRUE(std::isfinite(pole.foF2_mhz) && pole.foF2_mhz > 0);
}

TEST(Layers, FoEAtHandWorkedPoints) {
    struct Case {
        int month;
        double lat, lon, hour, ssn, chi, foe;
    };
    // Day (chi <= 73), twilight (73..90), night after sunset, polar night,
    // and an SSN above 160 counted as 160.
    const Case cases[] = {
        {3, 0, 0, 12, 50, 2.9913, 3.6936},       {6, 45, 10, 11.5, 120, 21.7651, 3.8009},
        {1, 50, 0, 16.2, 80, 88.8761, 1.7986},   {9, -35, 150, 21, 10, 78.3832, 2.1220},
        {1, 50, 0, 20, 80, 123.5363, 0.4877},    {12, 80, 0, 12, 100, 103.2853, 0.6412},
        {6, 20, 100, 14, 200, 114.6956, 0.9206},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(solarZenithDeg(c.month, c.lat, c.lon, c.hour), c.chi, 0.35)
            << c.month << " " << c.hour;
        EXPECT_NEAR(foEAt(c.month, c.lat, c.lon, c.hour, c.ssn), c.foe, 0.006)
            << c.month << " " << c.hour;
    }
    // Deep in the night the floor holds: (0.004 (1 + 0.021 phi12)^2)^(1/4) with phi12 at R12 = 160.
    const double phi = 63.7 + 0.728 * 160 + 0.00089 * 160 * 160;
    EXPECT_NEAR(foEAt(1, 50, 0, 2, 200), std::pow(0.004 * std::pow(1 + 0.021 * phi, 2), 0.25),
                1e-9);
}

}  // namespace
}  // namespace mvx::p533
