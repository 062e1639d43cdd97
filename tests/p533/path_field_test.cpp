// The path's sections against a computation of its own: handwork.py beside
// this file works the three paths through apart from the C++ (unit vectors
// along the great circle, the equations typed afresh) and prints the figures
// held here. The ionosphere is the fixture's own smooth day bulge, so the
// control points' foF2, M(3000)F2 and foE are known by hand too.
#include "p533/path_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace mvx::p533 {
namespace {

LayerFigures fixtureLayers(double lat, double lon, double hour) {
    constexpr double kRad = 3.14159265358979323846 / 180;
    const double lt = std::fmod(std::fmod(hour + lon / 15, 24.0) + 24, 24.0);
    const double day = std::max(0.0, std::cos((lt - 13) * 3.14159265358979323846 / 12));
    LayerFigures l;
    l.foF2_mhz = 4 + 6 * day * std::cos(lat * kRad);
    l.m3000f2 = 2.9 + 0.4 * day;
    l.foE_mhz = 0.6 + 3.0 * day;
    return l;
}

Circuit circuitOf(double tx_lat, double tx_lon, double rx_lat, double rx_lon,
                  bool long_path = false) {
    Circuit c;
    c.tx_lat_deg = tx_lat;
    c.tx_lon_east_deg = tx_lon;
    c.rx_lat_deg = rx_lat;
    c.rx_lon_east_deg = rx_lon;
    c.long_path = long_path;
    c.month = 3;
    c.ssn = 80;
    return c;
}

const PathPoint& pointNamed(const PathTrace& t, const std::string& name) {
    for (const PathPoint& p : t.points)
        if (p.name == name) return p;
    ADD_FAILURE() << "no point " << name;
    return t.points.front();
}

const ModeTrace& modeNamed(const PathTrace& t, const std::string& name) {
    for (const ModeTrace& m : t.modes)
        if (m.name == name) return m;
    ADD_FAILURE() << "no mode " << name;
    return t.modes.front();
}

struct ModeRow {
    const char* name;
    bool used;
    double elevation, muf, fs, slant, at, li, lm, lh, ew;
};

void expectModes(const PathTrace& t, const std::vector<ModeRow>& rows) {
    ASSERT_EQ(t.modes.size(), rows.size());
    for (const ModeRow& r : rows) {
        SCOPED_TRACE(r.name);
        const ModeTrace& m = modeNamed(t, r.name);
        EXPECT_EQ(m.used, r.used);
        EXPECT_NEAR(m.elevation_deg, r.elevation, 1e-3);
        EXPECT_NEAR(m.basic_muf_mhz, r.muf, 1e-3);
        EXPECT_NEAR(m.screening_mhz, r.fs, 1e-3);
        EXPECT_NEAR(m.slant_km, r.slant, 0.01);
        EXPECT_NEAR(m.absorption_term, r.at, 0.01);
        EXPECT_NEAR(m.li_db, r.li, 1e-3);
        EXPECT_NEAR(m.lm_db, r.lm, 1e-3);
        EXPECT_NEAR(m.lh_db, r.lh, 1e-3);
        EXPECT_NEAR(m.ew_dbuvm, r.ew, 2e-3);
    }
}

TEST(PathField, ShortPathEachSectionByHand) {
    const PathSetup s(circuitOf(50, 10, 42, 22), fixtureLayers);
    const PathTrace t = s.trace(12, 9.0);
    EXPECT_NEAR(t.distance_km, 1281.7798, 1e-3);
    ASSERT_EQ(t.points.size(), 1u);
    const PathPoint& m = pointNamed(t, "M");
    EXPECT_NEAR(m.lat_deg, 46.1564, 1e-4);
    EXPECT_NEAR(m.lon_east_deg, 16.4361, 1e-4);
    EXPECT_NEAR(m.layers.foF2_mhz, 8.1548, 1e-4);
    EXPECT_NEAR(m.fh300_mhz, 1.1439, 1e-4);
    EXPECT_NEAR(m.dip100_deg, 61.9431, 1e-4);
    EXPECT_NEAR(m.zenith_deg, 49.7624, 1e-4);
    EXPECT_NEAR(t.dmax_km, 4000, 1e-6);
    // 1F2 is screened: 9 MHz is below the E layer's 9.89 MHz at its angle.
    expectModes(
        t,
        {
            {"1E", true, 6.7675, 16.5877, 0, 1310.846, 225.2379, 15.6164, 0, 0.7, 16.3426},
            {"2E", true, 17.3506, 10.4070, 0, 1365.494, 375.5141, 32.6689, 0, 0.7, -3.0647},
            {"3E", true, 26.0816, 7.6655, 0, 1451.472, 428.4482, 41.1823, 24.1934, 0.7, -38.3019},
            {"1F2", false, 19.9233, 18.1722, 9.8946, 1419.944, 433.5882, 17.0781, 0, 0.7, 14.1865},
            {"2F2", true, 38.6386, 12.0808, 5.8988, 1711.240, 344.1437, 16.1621, 0, 0.7, 11.4817},
            {"3F2", true, 50.6540, 10.3004, 4.8323, 2108.768, 331.0908, 19.1067, 0, 0.7, 4.7227},
            {"4F2", true, 58.5647, 9.5875, 4.4015, 2563.724, 329.1635, 23.0692, 0, 0.7, -2.9367},
            {"5F2", true, 64.0030, 9.2413, 4.1877, 3050.535, 326.1893, 27.1881, 0, 0.7, -10.5656},
            {"6F2", true, 67.9132, 9.0511, 4.0670, 3556.146, 326.0336, 31.6705, 0, 0.7, -18.3801},
        });
    EXPECT_NEAR(t.es_dbuvm, 17.8686, 2e-3);
    EXPECT_NEAR(t.field.field_dbuvm, 17.8686, 2e-3);
    EXPECT_NEAR(t.field.basic_muf_mhz, 18.1722, 1e-3);
    EXPECT_NEAR(t.field.op_muf_mhz, 20.8981, 1e-3);
    EXPECT_EQ(t.field.mode, "1E");
    EXPECT_NEAR(t.field.takeoff_deg, 6.7675, 1e-3);
}

TEST(PathField, Between7000And9000BlendsBothMethods) {
    const PathSetup s(circuitOf(50, 0, 38, -95), fixtureLayers);
    const PathTrace t = s.trace(20, 14.0);
    EXPECT_NEAR(t.distance_km, 7193.4678, 1e-3);
    ASSERT_EQ(t.points.size(), 5u);
    const PathPoint& td = pointNamed(t, "T+d0/2");
    EXPECT_NEAR(td.lat_deg, 54.3073, 1e-4);
    EXPECT_NEAR(td.lon_east_deg, -16.1665, 1e-4);
    EXPECT_NEAR(td.layers.foF2_mhz, 4.0713, 1e-4);
    const PathPoint& r1 = pointNamed(t, "R-1000");
    EXPECT_NEAR(r1.lat_deg, 44.0308, 1e-4);
    EXPECT_NEAR(r1.layers.foE_mhz, 3.4390, 1e-4);
    EXPECT_NEAR(r1.zenith_deg, 53.9103, 1e-4);
    // Beyond 4000 km no E modes and no screening; the F2 height from the
    // lower-foF2 end point.
    expectModes(
        t,
        {
            {"3F2", true, 9.8534, 11.0978, 0, 7641.345, 214.4921, 16.7800, 26.3061, 5.32, -35.0594},
            {"4F2", true, 15.9502, 9.4314, 0, 7850.358, 173.6348, 13.8056, 41.9078, 5.32, -49.9213},
            {"5F2", true, 21.2344, 8.1772, 0, 8107.618, 159.4835, 12.9229, 57.8448, 5.32, -67.2555},
            {"6F2", true, 25.9508, 7.2624, 0, 8410.057, 155.6951, 12.9658, 72.9421, 5.32, -84.7138},
            {"7F2", true, 30.2044, 6.5919, 0, 8753.439, 154.8096, 13.3350, 80.0, 5.32, -94.4885},
            {"8F2", true, 34.0551, 6.0928, 0, 9133.328, 153.7502, 13.7592, 80.0, 5.32, -97.2817},
        });
    EXPECT_NEAR(t.modes[0].height_km, 336.3545, 1e-3);
    EXPECT_NEAR(t.es_dbuvm, -34.9173, 2e-3);
    EXPECT_EQ(t.hops_m, 3);
    EXPECT_EQ(t.hops_l, 3);
    EXPECT_NEAR(t.elevation_m_deg, 8.3076, 1e-3);
    EXPECT_NEAR(t.slant_m_km, 7567.2258, 1e-3);
    EXPECT_NEAR(t.e0, 62.0213, 1e-3);
    EXPECT_NEAR(t.gap_db, 0.9655, 1e-3);
    EXPECT_NEAR(t.fh_mhz, 1.3157, 1e-3);
    EXPECT_NEAR(t.fm_mhz, 18.1888, 1e-3);
    EXPECT_NEAR(t.fl_mhz, 7.4979, 1e-3);
    EXPECT_NEAR(t.el_dbuvm, -15.6571, 2e-3);
    EXPECT_NEAR(t.field.field_dbuvm, -32.6337, 2e-3);
    EXPECT_NEAR(t.field.basic_muf_mhz, 11.0978, 1e-3);
    EXPECT_NEAR(t.field.op_muf_mhz, 12.7624, 1e-3);
    EXPECT_EQ(t.field.mode, "3F2");
}

TEST(PathField, LongWayRoundByTheCompositeMethod) {
    const PathSetup s(circuitOf(51, 0, -35, 150, true), fixtureLayers);
    const PathSetup short_way(circuitOf(51, 0, -35, 150, false), fixtureLayers);
    EXPECT_NEAR(s.distance_km() + short_way.distance_km(), 2 * 3.14159265358979323846 * 6371, 1e-6);
    const PathTrace t = s.trace(8, 17.0);
    EXPECT_TRUE(t.modes.empty());
    EXPECT_EQ(t.hops_m, 8);
    EXPECT_EQ(t.hops_l, 8);
    EXPECT_NEAR(t.elevation_m_deg, 5.0124, 1e-3);
    EXPECT_NEAR(t.slant_m_km, 23971.4984, 1e-3);
    EXPECT_NEAR(t.e0, 52.0061, 1e-3);
    EXPECT_NEAR(t.gap_db, 9.0273, 1e-3);
    EXPECT_NEAR(t.fh_mhz, 1.3046, 1e-3);
    EXPECT_NEAR(t.fm_mhz, 18.1101, 1e-3);
    EXPECT_NEAR(t.fl_mhz, 3.8540, 1e-3);
    EXPECT_NEAR(t.el_dbuvm, -15.8349, 2e-3);
    EXPECT_NEAR(t.field.field_dbuvm, -15.8349, 2e-3);
    EXPECT_NEAR(t.field.basic_muf_mhz, 11.5791, 1e-3);
    EXPECT_EQ(t.field.mode, "8F2");
    // 1 kW into isotropic antennas: the available power follows from the field.
    EXPECT_NEAR(t.field.signal_dbw, -15.8349 - 20 * std::log10(17.0) - 107.2, 2e-3);
}

// A pattern with gain only above 10 degrees, to see which angle each method asks.
class HighAngles : public AntennaPattern {
  public:
    double gainDbi(double elevation_deg, double) const override {
        return elevation_deg > 10 ? 6 : -4;
    }
};

TEST(PathField, AntennasAndPowerEnterAsTheMethodsTakeThem) {
    const HighAngles high;
    Circuit c = circuitOf(50, 10, 42, 22);
    const PathField iso = PathSetup(c, fixtureLayers).at(12, 9.0);
    c.tx_power_dbw = 40;
    c.rx_antenna = &high;
    const PathTrace t = PathSetup(c, fixtureLayers).trace(12, 9.0);
    // 10 dB more power: every mode 10 dB up; the receiving gain enters the power only.
    EXPECT_NEAR(t.field.field_dbuvm, iso.field_dbuvm + 10, 1e-9);
    EXPECT_NEAR(modeNamed(t, "1E").power_dbw,
                modeNamed(t, "1E").ew_dbuvm - 4 - 20 * std::log10(9.0) - 107.2, 1e-9);
    EXPECT_NEAR(modeNamed(t, "2F2").power_dbw,
                modeNamed(t, "2F2").ew_dbuvm + 6 - 20 * std::log10(9.0) - 107.2, 1e-9);
    // The long method takes the best gain from 0 to 8 degrees: here -4 dBi.
    Circuit lc = circuitOf(51, 0, -35, 150, true);
    const PathField l0 = PathSetup(lc, fixtureLayers).at(8, 17.0);
    lc.rx_antenna = &high;
    lc.tx_antenna = &high;
    const PathField l1 = PathSetup(lc, fixtureLayers).at(8, 17.0);
    EXPECT_NEAR(l1.field_dbuvm, l0.field_dbuvm - 4, 1e-9);
    EXPECT_NEAR(l1.signal_dbw, l0.signal_dbw - 8, 1e-9);
}

// Which cell of the month's decile table a point and hour take. On the
// dipole pole's meridian (68.2 W) the geomagnetic latitude is the latitude
// + 11.5 degrees, on the opposite one (111.8 E) the latitude - 11.5.
TEST(PathField, F2DecilesTakeTheirTableCell) {
    const Coefficients& may = builtInCoefficients(5);
    constexpr double kWest = -68.2, kEast = 111.8;
    const double noon_west = 12 - kWest / 15, noon_east = 12 - kEast / 15;
    const struct {
        const char* what;
        double lat, lon, hour, ssn;
        int row, column, block;
    } cases[] = {
        {"40 N, noon, low activity", 28.5, kWest, noon_west, 10, 4, 0, 3},
        {"the same at R12 50 and 100", 28.5, kWest, noon_west, 50, 4, 1, 3},
        {"R12 over 100", 28.5, kWest, noon_west, 101, 4, 2, 3},
        {"40 S, the southern columns", -28.5, kEast, noon_east, 10, 4, 3, 3},
        {"local 1:59 is the midnight block", 28.5, kWest, noon_west - 10.02, 10, 4, 0, 0},
        {"local 22:00 too", 28.5, kWest, noon_west + 10, 10, 4, 0, 0},
        {"local 2:00 the next", 28.5, kWest, noon_west - 10, 150, 4, 2, 1},
        {"local 21:59 the last", 28.5, kWest, noon_west + 9.98, 10, 4, 0, 5},
        {"the geomagnetic equator", -11.5, kWest, noon_west, 10, 0, 3, 3},
        {"70 N", 58.5, kWest, noon_west, 10, 7, 0, 3},
        {"beyond 70 held there", 78.5, kWest, noon_west, 10, 7, 0, 3},
    };
    for (const auto& c : cases) {
        const F2Deciles d = f2DecilesAt(may, c.lat, c.lon, c.hour, c.ssn);
        EXPECT_NEAR(d.upper, may.f2d(c.row, c.column, c.block), 1e-9) << c.what;
        EXPECT_NEAR(d.lower, may.f2d(c.row + 8, c.column, c.block), 1e-9) << c.what;
    }
    // Between rows, linear in the geomagnetic latitude: 45 N halfway from 40 to 50.
    const F2Deciles mid = f2DecilesAt(may, 33.5, kWest, noon_west, 10);
    EXPECT_NEAR(mid.upper, (may.f2d(4, 0, 3) + may.f2d(5, 0, 3)) / 2, 1e-9);
    EXPECT_NEAR(mid.lower, (may.f2d(12, 0, 3) + may.f2d(13, 0, 3)) / 2, 1e-9);
}

TEST(PathField, EightThreadsAskingOneSetupAgree) {
    const PathSetup s(circuitOf(50, 0, 38, -95), fixtureLayers);
    const auto sweep = [&s] {
        std::vector<double> out;
        for (int h = 0; h < 24; ++h)
            for (double f = 3; f <= 30; f += 3) {
                const PathField p = s.at(h, f);
                out.insert(out.end(), {p.field_dbuvm, p.signal_dbw, p.op_muf_mhz, p.takeoff_deg});
            }
        return out;
    };
    const std::vector<double> alone = sweep();
    std::vector<std::vector<double>> got(8);
    std::vector<std::thread> threads;
    threads.reserve(got.size());
    for (auto& g : got) threads.emplace_back([&g, &sweep] { g = sweep(); });
    for (auto& th : threads) th.join();
    for (const auto& g : got) EXPECT_EQ(g, alone);
}

}  // namespace
}  // namespace mvx::p533
