// d1score: reading the D1 format, the prediction every measured hour gets,
// the statistics by bins, the program's arguments and outputs, and the
// headline figures of the real data bank where it is at hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/station_path.h"
#include "tests/support/devices.h"
#include "tests/support/file_bytes.h"
#include "tests/support/process.h"
#include "tests/support/recording_sink.h"
#include "tools/d1score/d1_data.h"
#include "tools/d1score/d1_score.h"

namespace mvx::d1 {
namespace {

const std::filesystem::path kSource = MVX_SOURCE_DIR;
const std::filesystem::path kFixture = kSource / "tests/tools/data/d1_fixture.csv";

std::vector<CircuitMonth> readFixture() {
    std::ifstream in(kFixture);
    return readD1(in);
}

// The fixture line by line, worked out by hand: positions in decimal degrees
// (west positive), the path midpoint and its dipole latitude, the bins, and
// the measured cells (column k:00, dB(uV/m)); every other cell holds 99.
struct HandRow {
    int id;
    float txLat, txLon, rxLat, rxLon;
    bool longPath;
    int ssn, month;
    double midLat, midLonEast, gmLat;
    const char *freqBin, *distBin, *gmBin, *ssnBin, *season;
    std::vector<std::pair<int, int>> measured;
};
const HandRow kHand[] = {
    {1,
     49.66667f,
     -6.31667f,
     51.11667f,
     -7.26667f,
     false,
     40,
     8,
     50.393,
     6.784,
     51.99,
     "5-10",
     "0-1000",
     "40-60",
     "15-45",
     "summer",
     {{2, 15}, {6, 20}, {12, 21}, {18, 40}, {24, 30}}},
    {2,
     -12.46667f,
     -130.83333f,
     -19.26667f,
     -146.81667f,
     false,
     100,
     6,
     -16.014,
     138.689,
     -26.18,
     "5-10",
     "1000-2000",
     "20-40",
     "75-105",
     "winter",
     {{3, 5}, {10, 33}, {20, 30}}},
    {2,
     -12.46667f,
     -130.83333f,
     -19.26667f,
     -146.81667f,
     false,
     90,
     12,
     -16.014,
     138.689,
     -26.18,
     "5-10",
     "1000-2000",
     "20-40",
     "75-105",
     "summer",
     {{4, 8}, {14, 35}}},
    // 15 MHz and SSN 150 sit on upper bounds: they belong to the bins below.
    {3,
     45.41667f,
     75.7f,
     40.0f,
     105.26667f,
     false,
     150,
     1,
     43.669,
     -91.144,
     54.04,
     "10-15",
     "2000-3000",
     "40-60",
     "105-150",
     "winter",
     {{15, 30}, {21, 25}}},
    // The long way round from Australia to England crosses the south-east Pacific.
    {169,
     -36.33333f,
     -145.41667f,
     51.51667f,
     0.95f,
     true,
     40,
     8,
     -22.978,
     -84.754,
     -11.92,
     "10-15",
     "22000-40000",
     "0-20",
     "15-45",
     "winter",
     {{2, -5}, {7, -3}, {9, -10}, {22, -40}}},
};

TEST(D1Coordinates, DegreesAndMinutesWithTheHemisphereLetter) {
    const struct {
        const char* text;
        bool lon;
        double deg;
    } good[] = {
        {"49.40N", false, 49 + 40 / 60.0},
        {"6.19E", true, -(6 + 19 / 60.0)},
        {"33.52S", false, -(33 + 52 / 60.0)},
        {"151.13E", true, -(151 + 13 / 60.0)},
        {"0.57W", true, 57 / 60.0},
        {"105.16W", true, 105 + 16 / 60.0},
        {"40.00N", false, 40},
        {"7.5N", false, 7 + 50 / 60.0},
        {"90.00S", false, -90},
        {"180.00W", true, 180},
        {"12N", false, 12},
    };
    for (const auto& c : good) {
        const auto v = parseDegreesMinutes(c.text, c.lon);
        ASSERT_TRUE(v) << c.text;
        EXPECT_NEAR(*v, c.deg, 1e-4) << c.text;
    }
    const struct {
        const char* text;
        bool lon;
    } bad[] = {
        {"49.40", false},   {"49.40E", false}, {"6.19N", true},    {"49.60N", false},
        {"49.4.0N", false}, {"-5.00N", false}, {"", false},        {"N", false},
        {"91.00N", false},  {"180.30E", true}, {"49.405N", false}, {" 49.40N", false},
        {"49.40n", false},  {"4x.40N", false},
    };
    for (const auto& c : bad) EXPECT_FALSE(parseDegreesMinutes(c.text, c.lon)) << c.text;
}

TEST(D1File, TheFixtureReadsAsWorkedOutByHand) {
    const auto rows = readFixture();
    ASSERT_EQ(rows.size(), std::size(kHand));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CircuitMonth& r = rows[i];
        const HandRow& h = kHand[i];
        SCOPED_TRACE("line " + std::to_string(r.line));
        EXPECT_EQ(r.line, static_cast<int>(i) + 2);
        EXPECT_EQ(r.id, h.id);
        EXPECT_NEAR(r.txLat, h.txLat, 1e-4);
        EXPECT_NEAR(r.txLon, h.txLon, 1e-4);
        EXPECT_NEAR(r.rxLat, h.rxLat, 1e-4);
        EXPECT_NEAR(r.rxLon, h.rxLon, 1e-4);
        EXPECT_EQ(r.longPath(), h.longPath);
        EXPECT_EQ(r.ssn, h.ssn);
        EXPECT_EQ(r.month, h.month);
        std::map<int, int> cells(h.measured.begin(), h.measured.end());
        for (int k = 1; k <= 24; ++k) {
            if (cells.contains(k)) {
                ASSERT_TRUE(r.hourly[k - 1]) << k;
                EXPECT_EQ(*r.hourly[k - 1], cells[k]) << k;
            } else {
                EXPECT_FALSE(r.hourly[k - 1]) << k;
            }
        }
    }
    EXPECT_EQ(rows[0].txName, "LUXEMBURG");
    EXPECT_EQ(rows[4].rxName, "CROWSLEY PK");
    EXPECT_FLOAT_EQ(rows[3].freqMhz, 15);
    EXPECT_EQ(rows[4].distanceKm, 23153);
    EXPECT_EQ(rows[1].year, 79);
}

TEST(D1File, AMalformedLineIsReportedWithItsNumber) {
    std::ifstream f(kFixture);
    std::string header, line;
    std::getline(f, header);
    std::getline(f, line);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = line;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"id,tx_name\n" + line + "\n", "line 1"},
        {header + "\n" + line + "\n" + line.substr(0, line.rfind(',')) + "\n", "line 3"},
        {header + "\n" + replaced("49.40N", "49.40E") + "\n", "line 2: bad coordinate"},
        {header + "\n" + replaced(",84,8,", ",84,13,") + "\n", "line 2: bad month"},
        {header + "\n" + replaced(",15,", ",1x,") + "\n", "line 2: bad hourly"},
        {header + "\n" + replaced(",6.1,", ",0,") + "\n", "line 2: bad frequency"},
        // Every column within its range, or a mean of -2e13 dB and undefined
        // conversions follow.
        {header + "\n" + replaced(",6.1,", ",inf,") + "\n", "line 2: frequency (MHz) \"inf\""},
        {header + "\n" + replaced(",6.1,", ",1e30,") + "\n", "line 2: frequency (MHz)"},
        {header + "\n" + replaced(",6.1,", ",0.001,") + "\n", "is outside 1 to 40"},
        {header + "\n" + replaced(",6.1,", ",40.5,") + "\n", "line 2: frequency (MHz)"},
        {header + "\n" + replaced(",175,", ",-175,") + "\n", "line 2: distance (km)"},
        {header + "\n" + replaced(",175,", ",40076,") + "\n", "is outside 0 to 40075"},
        {header + "\n" + replaced(",40,84,", ",2147483647,84,") + "\n", "line 2: ssn"},
        {header + "\n" + replaced(",40,84,", ",-1,84,") + "\n", "is outside 0 to 400"},
        {header + "\n" + replaced(",40,84,", ",40,100,") + "\n", "line 2: year"},
        {header + "\n" + replaced(",15,", ",2147483647,") + "\n", "line 2: hourly value"},
        {header + "\n" + replaced(",15,", ",-2147483648,") + "\n", "is outside -100 to 150"},
        {header + "\n" + replaced(",15,", ",151,") + "\n", "line 2: hourly value"},
        {"", "empty"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        try {
            readD1(in);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // CR LF line ends and a blank last line read as the plain file does.
    std::istringstream crlf(header + "\r\n" + line + "\r\n\r\n");
    EXPECT_EQ(readD1(crlf).size(), 1u);
    // The limits themselves are taken.
    std::istringstream edges(header + "\n" +
                             replaced(",6.1,49.40N,6.19E,51.07N,7.16E,175,40,84,8,99,15,",
                                      ",40,49.40N,6.19E,51.07N,7.16E,40075,400,99,8,99,-100,") +
                             "\n");
    const auto rows = readD1(edges);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ssn, 400);
    EXPECT_EQ(rows[0].distanceKm, 40075);
    EXPECT_EQ(rows[0].hourly[1], -100);
}

// Unit vector of a position (east longitude).
struct Vec {
    double x, y, z;
};
Vec unit(double lat, double lon_east) {
    const double a = lat * std::numbers::pi / 180, o = lon_east * std::numbers::pi / 180;
    return {std::cos(a) * std::cos(o), std::cos(a) * std::sin(o), std::sin(a)};
}

TEST(D1Geometry, MidpointAndDipoleLatitudeAgreeWithVectorsAndTheHandFigures) {
    const Vec pole = unit(78.5, -68.2);
    const auto rows = readFixture();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CircuitMonth& r = rows[i];
        SCOPED_TRACE(r.id);
        // The midpoint is the normalised sum of the end vectors; the long path's
        // is the opposite one.
        const Vec a = unit(r.txLat, -r.txLon), b = unit(r.rxLat, -r.rxLon);
        Vec m{a.x + b.x, a.y + b.y, a.z + b.z};
        if (r.longPath()) m = {-m.x, -m.y, -m.z};
        const double n = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
        const double lat = std::asin(m.z / n) * 180 / std::numbers::pi;
        const double lon = std::atan2(m.y, m.x) * 180 / std::numbers::pi;
        const Vec u{m.x / n, m.y / n, m.z / n};
        const double gm =
            std::asin(u.x * pole.x + u.y * pole.y + u.z * pole.z) * 180 / std::numbers::pi;

        const GeoPoint p = pathMidpoint(r);
        EXPECT_NEAR(p.lat, lat, 1e-6);
        EXPECT_NEAR(p.lonEast, lon, 1e-6);
        EXPECT_NEAR(geomagneticLatitude(p), gm, 1e-6);
        EXPECT_NEAR(p.lat, kHand[i].midLat, 0.01);
        EXPECT_NEAR(p.lonEast, kHand[i].midLonEast, 0.01);
        EXPECT_NEAR(geomagneticLatitude(p), kHand[i].gmLat, 0.01);
    }
    EXPECT_NEAR(geomagneticLatitude({78.5, -68.2}), 90, 1e-6);
    EXPECT_NEAR(geomagneticLatitude({-78.5, 111.8}), -90, 1e-6);
    EXPECT_NEAR(geomagneticLatitude({-11.5, -68.2}), 0, 1e-6);

    const struct {
        double lat;
        int month;
        Season s;
    } seasons[] = {
        {50, 11, Season::Winter}, {50, 2, Season::Winter},  {50, 3, Season::Spring},
        {50, 4, Season::Spring},  {50, 5, Season::Summer},  {50, 8, Season::Summer},
        {50, 9, Season::Autumn},  {50, 10, Season::Autumn}, {-30, 5, Season::Winter},
        {-30, 8, Season::Winter}, {-30, 9, Season::Spring}, {-30, 11, Season::Summer},
        {-30, 2, Season::Summer}, {-30, 3, Season::Autumn}, {-30, 4, Season::Autumn},
    };
    for (const auto& c : seasons)
        EXPECT_EQ(seasonAt(c.lat, c.month), c.s) << c.lat << " " << c.month;

    EXPECT_NEAR(localTime(23, 30), 1, 1e-12);
    EXPECT_NEAR(localTime(1, -30), 23, 1e-12);
    EXPECT_NEAR(localTime(0, 6.784), 0.45227, 1e-5);
    EXPECT_EQ(utcHourOfColumn(24), 0);
    EXPECT_EQ(utcHourOfColumn(1), 1);
}

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The cells of a 24-hour summary run for the circuit-month, built here from
// what the data bank's README asks (hour h at time index h + 1).
std::map<int, PredictionRow> summaryCells(const CircuitMonth& r) {
    PredictionInput in;
    in.SSN = static_cast<float>(r.ssn);
    in.HF2 = in.SSN / 2 + 275;
    in.HE = 115;
    setPath(in, stationPath(r.txLat, r.txLon, r.rxLat, r.rxLon, r.longPath(), 3, in.HF2));
    in.HOPFLAG = 0;
    in.MCHOICE = 1;
    in.LASTMODES = 1;
    in.FREQ[1] = r.freqMhz;
    in.NFREQ = 1;
    in.MONTHS[1] = static_cast<float>(r.month);
    in.NMONTHS = 1;
    for (int h = 0; h < 24; ++h) in.TIMES[h + 1] = static_cast<float>(h);
    in.NTIMES = 24;
    in.ANTTX = "I";
    in.ANTRX = "I";
    in.TXPWRDBK = 0;
    in.BW = 3000;
    in.SNRREQ = 10;
    in.RXNOISECODE = 2;
    in.summary = true;
    in.DISPTYPE[1] = 1;
    PredictionState st;
    testing::RecordingSink sink;
    runPrediction(in, st, sink);
    std::map<int, PredictionRow> byHour;
    for (const auto& c : sink.only("cell")) {
        EXPECT_TRUE(byHour.emplace(c.it - 1, c.row).second) << "two modes at hour " << c.it - 1;
    }
    return byHour;
}

TEST(D1Prediction, EveryHourIsTheSummaryModeAt1kWWithIsotropicAntennas) {
    const auto rows = readFixture();
    for (const CircuitMonth& r : rows) {
        SCOPED_TRACE(r.line);
        const auto cells = summaryCells(r);
        const DayPrediction day = predictCircuitMonth(r);
        for (int k = 1; k <= 24; ++k) {
            const auto cell = cells.find(k % 24);
            ASSERT_EQ(day[k - 1].has_value(), cell != cells.end()) << k;
            if (!day[k - 1]) continue;
            const PredictionRow& row = cell->second;
            EXPECT_TRUE(sameBits(day[k - 1]->fieldDbuvm, row.fieldDbuvm)) << k;
            EXPECT_EQ(day[k - 1]->mode, row.HOPTEXT) << k;
            // The field strength, not the shown level 137 + dBW (about 2.34 dB less).
            EXPECT_LE(std::fabs(row.fieldDbuvm - 2.34f - row.DBUV), 0.5f + 1e-3f) << k;
            EXPECT_EQ(row.GAINSUM, 0) << k;
        }
    }
    // The long path goes the long way round.
    EXPECT_NEAR(d1Input(rows[4]).DISTKM, 23153, 40);
    EXPECT_NEAR(d1Input(rows[0]).DISTKM, 175, 2);
    // The fixture's no-mode hours: night at 6.1 MHz over 175 km, and the long path.
    EXPECT_FALSE(predictCircuitMonth(rows[0])[1]);
    EXPECT_FALSE(predictCircuitMonth(rows[4])[1]);
}

// Mean and standard deviation in two passes, against the tally's sums.
struct Expected {
    std::vector<double> residuals;
    long noMode = 0;
};

TEST(D1Statistics, TheFixtureBinsAsCountedByHand) {
    const auto rows = readFixture();
    std::map<std::pair<std::string, std::string>, Expected> expected;
    const char* kLocal[] = {"0-4", "4-8", "8-12", "12-16", "16-20", "20-24"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HandRow& h = kHand[i];
        const auto cells = summaryCells(rows[i]);
        for (const auto& [k, measured] : h.measured) {
            double lt = std::fmod(k + h.midLonEast / 15 + 24, 24.0);
            const char* local = kLocal[static_cast<int>(lt / 4)];
            const std::pair<std::string, std::string> keys[] = {
                {"all", "all hours"},
                {"frequency MHz", h.freqBin},
                {"distance km", h.distBin},
                {"geomagnetic latitude of the midpoint, |deg|", h.gmBin},
                {"SSN", h.ssnBin},
                {"season at the midpoint", h.season},
                {"local time at the midpoint, h", local},
            };
            const auto cell = cells.find(k % 24);
            for (const auto& key : keys) {
                if (cell == cells.end())
                    ++expected[key].noMode;
                else
                    expected[key].residuals.push_back(double(cell->second.fieldDbuvm) - measured);
            }
        }
    }
    const Expected& all = expected[{"all", "all hours"}];
    ASSERT_EQ(all.noMode, 2);
    ASSERT_EQ(all.residuals.size(), 14u);

    const auto lines = statistics(rows, predictAll(rows));
    ASSERT_EQ(lines.size(), 1u + 4 + 12 + 4 + 6 + 4 + 6);
    std::size_t matched = 0;
    for (const BinLine& l : lines) {
        SCOPED_TRACE(l.group + " " + l.label);
        const auto e = expected.find({l.group, l.label});
        if (e == expected.end()) {
            EXPECT_EQ(l.tally.count, 0);
            EXPECT_EQ(l.tally.noMode, 0);
            continue;
        }
        ++matched;
        const auto& r = e->second.residuals;
        EXPECT_EQ(l.tally.count, static_cast<long>(r.size()));
        EXPECT_EQ(l.tally.noMode, e->second.noMode);
        if (r.empty()) continue;
        double sum = 0;
        for (double x : r) sum += x;
        const double mean = sum / r.size();
        double dev = 0, sq = 0;
        for (double x : r) {
            dev += (x - mean) * (x - mean);
            sq += x * x;
        }
        EXPECT_NEAR(l.tally.mean(), mean, 1e-9);
        EXPECT_NEAR(l.tally.sd(), std::sqrt(dev / r.size()), 1e-6);
        EXPECT_NEAR(l.tally.rms(), std::sqrt(sq / r.size()), 1e-9);
    }
    EXPECT_EQ(matched, expected.size());  // every hand bin is a line of the table
}

bool sameHours(const std::vector<MeasuredHour>& a, const std::vector<MeasuredHour>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].row != b[i].row || a[i].column != b[i].column || a[i].measured != b[i].measured ||
            a[i].predicted.has_value() != b[i].predicted.has_value())
            return false;
        if (a[i].predicted && (!sameBits(a[i].predicted->fieldDbuvm, b[i].predicted->fieldDbuvm) ||
                               a[i].predicted->mode != b[i].predicted->mode))
            return false;
    }
    return true;
}

TEST(D1Score, ArgumentsOutputsAndStatus) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("d1score_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto run = [](std::vector<std::string> args) {
        args.insert(args.begin(), MVX_D1SCORE);
        testing::ProcessRun p;
        p.argv = std::move(args);
        return testing::runProcess(p);
    };
    const auto help = run({"--help"});
    EXPECT_EQ(help.status(), 0);
    EXPECT_NE(help.out.find("usage: d1score"), std::string::npos);
    const auto version = run({"--version"});
    EXPECT_EQ(version.status(), 0);
    EXPECT_EQ(version.out.rfind("d1score (SKIPCAST MVX) ", 0), 0u);
    const std::vector<std::string> wrong[] = {
        {},
        {"--bogus", kFixture.string()},
        {"--plot", "x.gif", kFixture.string()},
        {"--threads", "0", kFixture.string()},
        {"--model", "itu", kFixture.string()},
        {"--model"},
        {"--csv"},
        {kFixture.string(), kFixture.string()},
        {"--bo\ngus", kFixture.string()},  // quoted on one line
    };
    for (const auto& args : wrong) {
        const auto r = run(args);
        EXPECT_EQ(r.status(), 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(run({(dir / "absent.csv").string()}).status(), 1);
    const auto endless = run({"/dev/zero"});
    EXPECT_EQ(endless.status(), 1);
    EXPECT_EQ(endless.err, "d1score: /dev/zero: larger than 16 MiB, the limit of an input file\n");
    const auto absent = run({(dir / "ab\nsent.csv").string()});
    EXPECT_EQ(absent.status(), 1);
    EXPECT_EQ(std::count(absent.err.begin(), absent.err.end(), '\n'), 1) << absent.err;
    EXPECT_NE(absent.err.find("ab\\nsent.csv: cannot be read"), std::string::npos) << absent.err;

    const auto csv = dir / "hours.csv", svg = dir / "plot.svg", png = dir / "plot.png";
    const auto ok = run({"--csv", csv.string(), "--plot", svg.string(), kFixture.string()});
    ASSERT_EQ(ok.status(), 0) << ok.err;
    const auto rows = readFixture();
    const auto hours = predictAll(rows);
    EXPECT_EQ(ok.out, formatStatistics(statistics(rows, hours)));
    const std::string lines = testing::readFile(csv);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1 + 14);
    EXPECT_NE(lines.find("\n169,84,8,22,11.9,23153,-40,"), std::string::npos);
    EXPECT_NE(testing::readFile(svg).find("<svg"), std::string::npos);
    // The second model's table: every measured hour of the fixture scored.
    const auto second = run({"--model", "p533", kFixture.string()});
    ASSERT_EQ(second.status(), 0) << second.err;
    EXPECT_EQ(second.out, formatStatistics(statistics(rows, predictAll(rows, 0, Model::P533))));
    EXPECT_NE(second.out, ok.out);
    ASSERT_EQ(run({"--threads", "2", "--plot", png.string(), kFixture.string()}).status(), 0);
    EXPECT_EQ(testing::readFile(png).substr(0, 4), "\x89PNG");

    EXPECT_TRUE(sameHours(predictAll(rows, 1), predictAll(rows, 3)));
    std::filesystem::remove_all(dir);
}

// --csv and --plot by the rules of every program's outputs: checked before
// anything is predicted, a device written as it is, the input never replaced,
// a full device a failure.
TEST(D1Score, OutputsAreCheckedFirstAndWrittenByTheOutputRules) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("d1score_out_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "d1.csv").string();
    std::filesystem::copy_file(kFixture, input);
    const auto run = [](std::vector<std::string> args) {
        args.insert(args.begin(), MVX_D1SCORE);
        testing::ProcessRun p;
        p.argv = std::move(args);
        return testing::runProcess(p);
    };
    const testing::ScratchDevices dev;
    const auto null = run({"--csv", dev.null(), "--plot", (dir / "p.svg").string(), input});
    EXPECT_EQ(null.status(), 0) << null.err;
    EXPECT_TRUE(std::filesystem::is_character_file(std::filesystem::symlink_status(dev.null())));
    const auto full = run({"--csv", dev.full(), input});
    EXPECT_EQ(full.status(), 1);
    EXPECT_EQ(full.err, "d1score: cannot write " + dev.full() + ": " +
                            std::string(std::strerror(ENOSPC)) + "\n");

    std::filesystem::create_symlink("p.svg", dir / "link.svg");
    ASSERT_EQ(run({"--plot", (dir / "link.svg").string(), input}).status(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.svg"));
    EXPECT_NE(testing::readFile(dir / "p.svg").find("<svg"), std::string::npos);

    const struct {
        std::vector<std::string> args;
        const char* says;
    } refused[] = {
        {{"--csv", input, input}, "also an input"},
        {{"--csv", (dir / "missing" / "h.csv").string(), input}, "no folder"},
        {{"--csv", dir.string(), input}, "it is a folder"},
        {{"--csv", (dir / "p.svg").string(), "--plot", (dir / "link.svg").string(), input},
         "twice"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.says);
        const auto r = run(c.args);
        EXPECT_EQ(r.status(), 2);
        EXPECT_TRUE(r.out.empty()) << r.out;  // refused before the statistics
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(testing::readFile(input), testing::readFile(kFixture));
    std::filesystem::remove_all(dir);
}

// The data bank where a checkout next to the shared folder has it (the
// source tree itself, or a worktree one level further down).
std::filesystem::path dataBank() {
    for (const char* up : {"../shared/d1", "../../shared/d1"}) {
        auto p = kSource / up / "d1_data_measured.csv";
        if (std::filesystem::is_regular_file(p)) return p;
    }
    return {};
}

// Pinned to what the program gives now, so that any change of the model or
// the engine shows here; update the figures (and the README's section) with
// such a change.
TEST(D1DataBank, HeadlineFiguresOfTheMeasuredHours) {
    const auto path = dataBank();
    if (path.empty()) GTEST_SKIP() << "no D1 data bank at ../shared/d1/ beside the source tree";
    std::ifstream in(path);
    const auto rows = readD1(in);
    ASSERT_EQ(rows.size(), 1613u);
    const auto hours = predictAll(rows);
    EXPECT_EQ(hours.size(), 16268u);  // every cell that holds a value
    const Tally all = statistics(rows, hours).front().tally;
    EXPECT_EQ(all.count, 14358);
    EXPECT_EQ(all.noMode, 1910);
    EXPECT_NEAR(all.mean(), 13.4890273, 5e-7);
    EXPECT_NEAR(all.sd(), 15.0610217, 5e-7);
    EXPECT_TRUE(sameHours(hours, predictAll(rows, 1)));
}

// The second model scores every measured hour; its headline and its worst
// frequency and distance bins pinned the same way.
TEST(D1DataBank, HeadlineFiguresOfTheSecondModel) {
    const auto path = dataBank();
    if (path.empty()) GTEST_SKIP() << "no D1 data bank at ../shared/d1/ beside the source tree";
    std::ifstream in(path);
    const auto rows = readD1(in);
    const auto hours = predictAll(rows, 0, Model::P533);
    ASSERT_EQ(hours.size(), 16268u);
    const auto lines = statistics(rows, hours);
    const Tally all = lines.front().tally;
    EXPECT_EQ(all.count, 16268);
    EXPECT_EQ(all.noMode, 0);
    EXPECT_NEAR(all.mean(), -0.3816093, 5e-7);
    EXPECT_NEAR(all.sd(), 9.1951974, 5e-7);
    // Every frequency and distance bin's mean within 4 dB.
    for (const BinLine& l : lines) {
        if ((l.group == "frequency MHz" || l.group == "distance km") && l.tally.count > 0) {
            EXPECT_LT(std::fabs(l.tally.mean()), 4.0) << l.group << " " << l.label;
        }
    }
    EXPECT_TRUE(sameHours(hours, predictAll(rows, 1, Model::P533)));
}

}  // namespace
}  // namespace mvx::d1
