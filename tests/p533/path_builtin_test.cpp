// The path on the built-in maps: the whole-day evaluation the composite
// method uses agrees with the maps asked hour by hour.
#include <gtest/gtest.h>

#include "p533/path_field.h"

namespace mvx::p533 {
namespace {

TEST(PathBuiltIn, DayOfThePointIsTheMapsHourByHour) {
    const struct {
        int month;
        double lat, lon, ssn;
    } cases[] = {
        {1, 51.5, -0.1, 10}, {6, -33.9, 151.2, 120}, {9, 1.3, 103.8, 200}, {12, 64.8, -147.7, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        const Coefficients& maps = builtInCoefficients(c.month);
        const F2Day day = f2DayAt(maps, c.lat, c.lon, c.ssn);
        for (int h = 0; h < 24; ++h) {
            const LayerFigures l = layersAt(maps, c.month, c.lat, c.lon, h, c.ssn);
            EXPECT_NEAR(day.foF2_mhz[static_cast<std::size_t>(h)], l.foF2_mhz, 1e-9) << h;
            EXPECT_NEAR(day.m3000f2[static_cast<std::size_t>(h)], l.m3000f2, 1e-9) << h;
        }
    }
}

TEST(PathBuiltIn, LongPathOnTheMapsWithAndWithoutTheDayShortcut) {
    Circuit c;
    c.tx_lat_deg = 51.5;
    c.tx_lon_east_deg = -0.1;
    c.rx_lat_deg = -33.9;
    c.rx_lon_east_deg = 151.2;
    c.month = 6;
    c.ssn = 120;
    const PathSetup fast(c);
    const PathSetup slow(c, [&](double lat, double lon, double hour) {
        return layersAt(builtInCoefficients(6), 6, lat, lon, hour, 120);
    });
    for (const int h : {0, 7, 13, 22}) {
        const PathField a = fast.at(h, 14), b = slow.at(h, 14);
        EXPECT_NEAR(a.field_dbuvm, b.field_dbuvm, 1e-9) << h;
        EXPECT_NEAR(a.op_muf_mhz, b.op_muf_mhz, 1e-9) << h;
        EXPECT_EQ(a.mode, b.mode);
    }
}

}  // namespace
}  // namespace mvx::p533
