// The model against the ITU's published example runs of its reference
// program: repository ITU-R-Study-Group-3/ITU-R-HF, folder ITURHFProp/Bin,
//   caracas_201805_10_31_B4.out (commit 22281523213bfc4915974edebe24e94241042542),
//     its input caracas_201805_10_31_B4.in (3dbc536a34c8b7e5f893bc10d3abddac134b8c52):
//     Caracas -> Birmingham, May, R12 10, 14 MHz, its hour 2, 1 Hz, residential;
//   sydney_201805_10_31_B4.out (22281523213bfc4915974edebe24e94241042542),
//     its input sydney_201805_10_31_B4.in (397c13386de6152d1e9fa543abfe482a9fac6b3f):
//     Sydney -> Birmingham, the same but its hour 12.
// Both runs: 20 dBW (-10 dB(1 kW)), required S/N 31 dB, a 14 MHz dipole at
// 10 m at both ends (near 0 dBi at the lowest angles, about 0.5 dBi at 8.6
// degrees); ours are isotropic, which the tolerances below say where it shows.
//
// The program's hour convention: at its hour h it takes the monthly maps
// (foF2, M(3000)F2) at h UTC but the sun (zenith angle, foE, its "local
// time" h-1:00) at h-1 UTC. Ours takes everything at the one UTC hour asked,
// so the maps are compared at h and the sun's figures at h-1.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "p533/noise.h"
#include "p533/path_field.h"
#include "p533/predict.h"

namespace mvx::p533 {
namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr int kMay = 5;
constexpr double kSsn = 10;
constexpr double kFreq = 14;
constexpr double kRxLat = 52.4862, kRxLon = -1.8904;  // Birmingham
constexpr double kCaracasHour = 2, kSydneyHour = 12;

Circuit exampleCircuit(double tx_lat, double tx_lon) {
    Circuit c;
    c.tx_lat_deg = tx_lat;
    c.tx_lon_east_deg = tx_lon;
    c.rx_lat_deg = kRxLat;
    c.rx_lon_east_deg = kRxLon;
    c.month = kMay;
    c.ssn = kSsn;
    c.tx_power_dbw = 20;
    c.bandwidth_hz = 1;
    c.required_snr_db = 31;
    c.noise = ManMadeNoise::Residential;
    return c;
}
Circuit caracas() {
    return exampleCircuit(10.48, -66.9);
}
Circuit sydney() {
    return exampleCircuit(-33.87, 151.17);
}

// A control point as the runs print it. foE < 0: not compared (the runs'
// night foE in May is the floor everywhere: the program counts every point
// below 72.6 N as in polar winter then, where the text's hours-after-sunset
// term applies; and it leaves foE at 0 where the composite method needs none).
struct PointRow {
    const char* where;
    double hour;  // the run's hour
    double lat, lon;
    double dip100, fh100, dip300, fh300;
    double m3000, foE, foF2, zenith;
};
const PointRow kPoints[] = {
    {"caracas T+1000", kCaracasHour, 17.605, -61.239, 49.189, 1.137, 49.064, 1.029, 3.008, -1,
     5.308, 122.628},
    {"caracas T+d0/2", kCaracasHour, 19.252, -59.856, 50.674, 1.155, 50.560, 1.046, 3.013, -1,
     5.241, 122.658},
    {"caracas midpath", kCaracasHour, 35.683, -42.915, 60.521, 1.256, 60.592, 1.146, 3.038, -1,
     4.091, 120.034},
    {"caracas R-d0/2", kCaracasHour, 48.627, -18.321, 66.119, 1.270, 66.047, 1.165, 3.012, -1,
     3.027, 112.780},
    {"caracas R-1000", kCaracasHour, 49.532, -15.418, 66.514, 1.271, 66.420, 1.167, 3.007, -1,
     2.981, 111.909},
    {"sydney tx penetration", kSydneyHour, -29.326, 147.192, -60.435, 1.504, -60.391, 1.363, 3.144,
     -1, 3.480, 136.161},
    {"sydney T+dM/2", kSydneyHour, -23.482, 142.682, -54.217, 1.418, -54.238, 1.284, 3.185, -1,
     3.590, 132.045},
    {"sydney midpath", kSydneyHour, 30.630, 107.344, 44.692, 1.322, 44.431, 1.189, 3.288, 1.841,
     7.452, 83.309},
    {"sydney R-dM/2", kSydneyHour, 57.954, 18.467, 71.559, 1.333, 71.344, 1.226, 3.074, -1, 4.793,
     39.427},
    {"sydney rx penetration", kSydneyHour, 59.298, 31.887, 73.035, 1.376, 72.797, 1.264, 3.092,
     3.016, 4.704, 42.637},
};

TEST(ItuExamples, ControlPointIonosphereAndField) {
    const Coefficients& may = builtInCoefficients(kMay);
    for (const PointRow& p : kPoints) {
        SCOPED_TRACE(p.where);
        const LayerFigures l = layersAt(may, kMay, p.lat, p.lon, p.hour, kSsn);
        // Theirs interpolates a 1.5-degree grid of the maps, ours sums the
        // coefficients at the point: a few hundredths of a MHz.
        EXPECT_NEAR(l.foF2_mhz, p.foF2, 0.1);
        EXPECT_NEAR(l.m3000f2, p.m3000, 0.01);
        const MagneticField f100 = magneticFieldAt(p.lat, p.lon, 100);
        const MagneticField f300 = magneticFieldAt(p.lat, p.lon, 300);
        EXPECT_NEAR(f100.dip_rad * kRadToDeg, p.dip100, 0.005);
        EXPECT_NEAR(f300.dip_rad * kRadToDeg, p.dip300, 0.005);
        EXPECT_NEAR(f100.gyro_mhz, p.fh100, 0.001);
        EXPECT_NEAR(f300.gyro_mhz, p.fh300, 0.001);
        // The sun an hour before the maps, as the runs take it. The runs'
        // declinations (18.56 and 18.66 degrees for the same month) are not
        // quite ours: a few tenths of a degree.
        EXPECT_NEAR(solarZenithDeg(kMay, p.lat, p.lon, p.hour - 1), p.zenith, 0.4);
        if (p.foE > 0) {
            EXPECT_NEAR(foEAt(kMay, p.lat, p.lon, p.hour - 1, kSsn), p.foE, 0.02);
        }
    }
}

TEST(ItuExamples, ControlPointsWhereTheRunPutsThem) {
    const PathTrace t = PathSetup(caracas()).trace(kCaracasHour, kFreq);
    EXPECT_NEAR(t.distance_km, 7404.893, 0.05);
    EXPECT_DOUBLE_EQ(t.dmax_km, 4000);
    const struct {
        const char* name;
        double km, lat, lon;
    } rows[] = {
        {"T+1000", 1000.000, 17.605, -61.239}, {"T+d0/2", 1234.149, 19.252, -59.856},
        {"M", 3702.447, 35.683, -42.915},      {"R-d0/2", 6170.744, 48.627, -18.321},
        {"R-1000", 6404.893, 49.532, -15.418},
    };
    for (const auto& r : rows) {
        bool found = false;
        for (const PathPoint& p : t.points) {
            if (p.name != r.name) continue;
            found = true;
            EXPECT_NEAR(p.from_tx_km, r.km, 0.05) << r.name;
            EXPECT_NEAR(p.lat_deg, r.lat, 0.0006) << r.name;
            EXPECT_NEAR(p.lon_east_deg, r.lon, 0.0006) << r.name;
        }
        EXPECT_TRUE(found) << r.name;
    }
    EXPECT_NEAR(PathSetup(sydney()).distance_km(), 17038.272, 0.05);
}

const ModeTrace* modeNamed(const PathTrace& t, const std::string& name) {
    for (const ModeTrace& m : t.modes)
        if (m.name == name) return &m;
    return nullptr;
}

// Caracas: 7405 km, so the ray-hop modes, the composite mode method and the
// interpolation between all show. 14 MHz is well above the basic MUF there,
// where the above-MUF loss grows fast with f / MUF: our MUF a few hundredths
// of a MHz lower (the maps' grid, above) costs some tenths of a dB.
TEST(ItuExamples, CaracasMufsAndFieldStrengths) {
    const PathTrace t = PathSetup(caracas()).trace(kCaracasHour, kFreq);
    EXPECT_NEAR(t.field.basic_muf_mhz, 8.689, 0.05);
    EXPECT_NEAR(t.field.op_muf_mhz, 10.427, 0.06);
    const struct {
        const char* name;
        double muf, elevation, lb;
    } modes[] = {
        {"3F2", 8.689, 8.580, 199.453},
        {"4F2", 7.397, 14.416, 221.362},
        {"5F2", 6.455, 19.472, 233.127},
        {"6F2", 5.782, 24.003, 235.418},
    };
    for (const auto& m : modes) {
        const ModeTrace* ours = modeNamed(t, m.name);
        ASSERT_NE(ours, nullptr) << m.name;
        EXPECT_NEAR(ours->basic_muf_mhz, m.muf, 0.05) << m.name;
        EXPECT_NEAR(ours->elevation_deg, m.elevation, 0.05) << m.name;
        // The basic loss, no antenna gains in it (5F2 and 6F2 at the
        // above-MUF loss's ceiling of 80 dB on both sides).
        EXPECT_NEAR(ours->lb_db, m.lb, 0.5) << m.name;
    }
    EXPECT_NEAR(t.dmax_km, 4000, 1e-9);
    // Ray-hop resultant, composite method, and between: theirs with the
    // dipole's ~0.5 dBi at the modes' elevations, ours isotropic.
    EXPECT_NEAR(t.es_dbuvm, -49.316, 1.0);
    EXPECT_NEAR(t.el_dbuvm, -43.302, 0.4);
    EXPECT_NEAR(t.field.field_dbuvm, -48.030, 1.0);
    EXPECT_NEAR(t.e0, 61.784, 0.005);
    EXPECT_NEAR(t.gap_db, 1.026, 0.005);
    EXPECT_NEAR(t.fh_mhz, 1.106, 0.002);
    EXPECT_NEAR(t.fm_mhz, 13.444, 0.05);
    EXPECT_NEAR(t.fl_mhz, 1.571, 0.01);
    EXPECT_NEAR(t.field.signal_dbw, -178.142, 1.0);
}

// The month's F2 deciles at mid-path, as the run prints them for every F2
// mode ("Lower decile", "Upper decile"), and the path's 10 % and 90 % MUFs
// they make of its basic MUF (ours some hundredths of a MHz lower, above).
TEST(ItuExamples, CaracasMufDeciles) {
    const F2Deciles d = f2DecilesAt(builtInCoefficients(kMay), 35.683, -42.915, kCaracasHour, kSsn);
    EXPECT_NEAR(d.upper, 1.179, 0.005);
    EXPECT_NEAR(d.lower, 0.790, 0.005);
    const PathField f = PathSetup(caracas()).at(kCaracasHour, kFreq);
    EXPECT_NEAR(f.op_muf10_mhz, 10.241, 0.1);
    EXPECT_NEAR(f.op_muf90_mhz, 6.864, 0.1);
}

// Sydney: 17038 km, the composite mode method alone.
TEST(ItuExamples, SydneyCompositeMode) {
    const PathTrace t = PathSetup(sydney()).trace(kSydneyHour, kFreq);
    EXPECT_NEAR(t.field.basic_muf_mhz, 11.320, 0.05);
    EXPECT_NEAR(t.field.op_muf_mhz, 17.628, 0.05);
    EXPECT_NEAR(t.e0, 54.608, 0.005);
    EXPECT_NEAR(t.gap_db, 7.736, 0.005);
    EXPECT_NEAR(t.fh_mhz, 1.255, 0.002);
    EXPECT_NEAR(t.fm_mhz, 17.628, 0.05);
    EXPECT_NEAR(t.fl_mhz, 8.295, 0.05);
    EXPECT_NEAR(t.field.field_dbuvm, -22.899, 0.2);
    EXPECT_NEAR(t.field.signal_dbw, -153.011, 0.2);
}

// Moscow -> Birmingham, 2562 km, the same month, activity, frequency and
// stations as above, its hours 2, 4, ... 24 (moscow_201805_10_31_B4.out, commit
// 22281523213bfc4915974edebe24e94241042542; its input
// moscow_201805_10_31_B4.in, 397c13386de6152d1e9fa543abfe482a9fac6b3f): the
// dominant mode, 1F2 at every hour, its elevation, basic MUF and basic loss.
// The losses part by up to 2.3 dB, most near dawn: the program averages the
// absorption over the ray's penetration points and takes the sun an hour
// earlier, ours over the control points at the hour itself.
TEST(ItuExamples, MoscowThroughTheDay) {
    const struct {
        int hour;
        double elevation, loss, muf;
    } rows[] = {
        {2, 8.08, 166.54, 8.94},   {4, 7.65, 159.69, 10.89},  {6, 7.34, 149.79, 13.46},
        {8, 7.42, 141.31, 14.63},  {10, 7.40, 143.48, 15.04}, {12, 7.41, 144.00, 14.58},
        {14, 7.41, 142.61, 14.14}, {16, 7.07, 142.32, 14.90}, {18, 6.80, 139.43, 15.90},
        {20, 6.88, 136.97, 15.42}, {22, 7.23, 155.59, 11.85}, {24, 7.82, 165.91, 9.29},
    };
    const PathSetup moscow(exampleCircuit(55.75, 37.58));
    EXPECT_NEAR(moscow.distance_km(), 2562.104539, 0.05);
    for (const auto& r : rows) {
        const PathTrace t = moscow.trace(r.hour % 24, kFreq);
        const ModeTrace* f1 = modeNamed(t, "1F2");
        ASSERT_NE(f1, nullptr) << r.hour;
        EXPECT_NEAR(f1->elevation_deg, r.elevation, 0.01) << r.hour;
        EXPECT_NEAR(f1->basic_muf_mhz, r.muf, 0.1) << r.hour;
        EXPECT_NEAR(f1->lb_db, r.loss, 2.5) << r.hour;
    }
}

// The noise runs (same folder): 1-8-84.out (commit
// 1f88fbf6a36196f4c3523c44e0e296cd6a0ea33b: August, R12 37, 51.1167 N 7.2667 E,
// 6.1 MHz, rural, its hours 1..24), 1-5-85.out (239d03342eedd3c83a891fd97f27fd43c10bca53:
// May, the same place, hour 20) and 164-1-78.out
// (22281523213bfc4915974edebe24e94241042542: February, 40 N 10 E, 10 MHz,
// residential, hour 8); each prints its own inputs, which are taken here.
//
// Both sides take P.372's 4-hour block figures and go linearly in power
// between them; they differ in where a block's figure sits. Ours: at the
// block's centre (02, 06, ... 22 local mean time, UTC + east longitude / 15).
// The program: at its hours 1, 5, ... 21 of a local time in whole hours
// (its hour + the longitude's whole hours). So its hour h is ours at local
// time h + 1 with the whole-hour zone, and the two curves are the same curve
// shifted, which is what is checked; at one and the same hour they part by
// up to 8 dB where the noise changes fast (dawn and dusk).
double oursForTheirHour(double their_hour, double lon_east) {
    const double zone = std::trunc(lon_east / 15);
    return std::fmod(their_hour + zone + 1 - lon_east / 15 + 24, 24.0);
}

struct AtmosphericHour {
    int hour;
    double median;
};
// 1-8-84.out, atmospheric noise by hour.
constexpr AtmosphericHour k184Day[] = {
    {1, 52.33},  {2, 51.26},  {3, 49.82},  {4, 47.67},  {5, 43.21},  {6, 41.99},
    {7, 40.29},  {8, 37.46},  {9, 26.38},  {10, 27.66}, {11, 28.65}, {12, 29.45},
    {13, 30.13}, {14, 38.61}, {15, 41.30}, {16, 42.95}, {17, 44.14}, {18, 47.63},
    {19, 49.54}, {20, 50.87}, {21, 51.88}, {22, 52.00}, {23, 52.11}, {24, 52.22},
};
constexpr double kBockLat = 51.116667, kBockLon = 7.266667;

TEST(ItuExamples, AtmosphericNoiseThroughTheDay) {
    const Coefficients& aug = builtInCoefficients(8);
    for (const AtmosphericHour& h : k184Day) {
        const NoiseFactor ours =
            atmosphericNoise(aug, kBockLat, kBockLon, oursForTheirHour(h.hour, kBockLon), 6.1);
        EXPECT_NEAR(ours.median_db, h.median, 0.01) << "their hour " << h.hour;
    }
    // At its block hours the run prints the blocks' own figures, deciles too.
    const struct {
        int block;
        double median, upper, lower;
    } blocks[] = {
        {0, 52.33, 6.05, 6.04},  {1, 43.21, 9.47, 9.41},   {2, 26.38, 9.71, 6.78},
        {3, 30.13, 13.46, 8.98}, {4, 44.14, 11.78, 10.48}, {5, 51.88, 4.61, 4.91},
    };
    for (const auto& b : blocks) {
        const NoiseFactor ours = atmosphericNoiseInBlock(aug, b.block, kBockLat, kBockLon, 6.1);
        EXPECT_NEAR(ours.median_db, b.median, 0.01) << "block " << b.block;
        EXPECT_NEAR(ours.upper_dev_db, b.upper, 0.01) << "block " << b.block;
        EXPECT_NEAR(ours.lower_dev_db, b.lower, 0.01) << "block " << b.block;
    }
}

// All parts and the total where the runs print them. Between block hours
// the atmospheric decile deviations go linearly in dB in ours, linearly in
// their power ratio 10^(D/10) in the program's (a reading either way): up to
// 1 dB apart here (1-5-85), and the total, whose median the combination
// forms with the parts' deviations, follows by up to 0.15 dB.
TEST(ItuExamples, NoiseParts) {
    struct Row {
        const char* run;
        int month;
        double lat, lon, hour, freq;
        ManMadeNoise env;
        double atm, atm_up, atm_lo, man, man_up, man_lo, gal, total, total_up, total_lo;
        double dev_tol, total_tol;
    };
    const Row rows[] = {
        {"1-5-85", 5, kBockLat, kBockLon, 20, 6.1, ManMadeNoise::Rural, 49.90, 8.74, 7.91, 45.45,
         9.20, 4.60, 33.94, 51.31, 7.92, 7.31, 1.0, 0.15},
        {"164-1-78", 2, 40, 10, 8, 10, ManMadeNoise::Residential, 34.24, 7.85, 6.46, 44.80, 10.60,
         5.30, 29.00, 45.16, 10.48, 4.93, 0.4, 0.05},
        {"caracas", kMay, kRxLat, kRxLon, kCaracasHour, kFreq, ManMadeNoise::Residential, 25.256,
         5.663, 4.912, 40.752, 10.600, 5.300, 25.639, 40.864, 10.563, 5.140, 0.4, 0.05},
        {"sydney", kMay, kRxLat, kRxLon, kSydneyHour, kFreq, ManMadeNoise::Residential, 30.659,
         8.647, 6.145, 40.752, 10.600, 5.300, 25.639, 41.239, 10.438, 4.898, 0.4, 0.05},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.run);
        const NoiseFigures n = noiseAt(builtInCoefficients(r.month), r.lat, r.lon,
                                       oursForTheirHour(r.hour, r.lon), r.freq, r.env);
        EXPECT_NEAR(n.atmospheric.median_db, r.atm, 0.01);
        EXPECT_NEAR(n.atmospheric.upper_dev_db, r.atm_up, r.dev_tol);
        EXPECT_NEAR(n.atmospheric.lower_dev_db, r.atm_lo, r.dev_tol);
        EXPECT_NEAR(n.man_made.median_db, r.man, 0.005);
        EXPECT_NEAR(n.man_made.upper_dev_db, r.man_up, 1e-9);
        EXPECT_NEAR(n.man_made.lower_dev_db, r.man_lo, 1e-9);
        EXPECT_NEAR(n.galactic.median_db, r.gal, 0.005);
        EXPECT_NEAR(n.galactic.upper_dev_db, 2.0, 1e-9);
        EXPECT_NEAR(n.galactic.lower_dev_db, 2.0, 1e-9);
        EXPECT_NEAR(n.total.median_db, r.total, r.total_tol);
        EXPECT_NEAR(n.total.upper_dev_db, r.total_up, r.dev_tol);
        EXPECT_NEAR(n.total.lower_dev_db, r.total_lo, r.dev_tol);
    }
}

// S/N, its decile deviations and the basic circuit reliability. The median
// follows the signal (Caracas: the dipole's gain and the above-MUF loss,
// as above); the deviations hold closely.
TEST(ItuExamples, SignalToNoiseAndReliability) {
    struct Row {
        const char* run;
        Circuit circuit;
        double hour, snr, snr_tol, up_dev, lo_dev, reliability;
    };
    const Row rows[] = {
        {"caracas", caracas(), kCaracasHour, -15.143, 1.0, 11.511, 15.373, 0.000},
        {"sydney", sydney(), kSydneyHour, 9.711, 0.2, 14.879, 16.469, 2.910},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.run);
        const double hours[] = {r.hour};
        const double freqs[] = {kFreq};
        const Figures f = predictCircuit(r.circuit, hours, freqs).at(0);
        EXPECT_NEAR(f.snr_db, r.snr, r.snr_tol);
        EXPECT_NEAR(f.snr_upper_db - f.snr_db, r.up_dev, 0.2);
        EXPECT_NEAR(f.snr_db - f.snr_lower_db, r.lo_dev, 0.2);
        EXPECT_NEAR(f.reliability_pct, r.reliability, 0.5);
    }
}

}  // namespace
}  // namespace mvx::p533
