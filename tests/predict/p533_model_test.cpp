// The P.533 model through every door: the method's S/N deciles and
// reliability, its rows in hfp_predict's CSV and JSON, --best, --to, maps,
// libskipcast, and what it refuses. The numbers themselves are the method's
// parts' business; these hold the plumbing and the relations between them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/map_run.h"
#include "formats/table_output.h"
#include "hf/build.h"
#include "hf/map_compute.h"
#include "hf/options.h"
#include "hf/p533_rows.h"
#include "hf/predict.h"
#include "hf/request.h"
#include "inputs/face_inputs.h"
#include "p533/predict.h"
#include "platform/worker_pool.h"
#include "skipcast.h"
#include "tests/support/process.h"
#include "tests/support/program_rig.h"
#include "text/numtext.h"

namespace mvx::predict {
namespace {

namespace fs = std::filesystem;

const std::string kSettings = MVX_SOURCE_DIR "/data/HFP_MVX.DEF";

class Folder : public testing::SeededFolder {
  public:
    Folder() : SeededFolder("p533_model") {}
};

testing::ProcessResult hfpPredict(std::vector<std::string> args, const Folder& folder) {
    args.insert(args.begin(), MVX_HFP_PREDICT);
    return testing::runInFolder(args, folder.path().string());
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// A transatlantic path at three hours and three frequencies, a 1 kW station.
const std::vector<std::string> kPath = {"--model", "p533",   "--tx",    "40,-75", "--rx",    "51,0",
                                        "--month", "6",      "--ssn",   "100",    "--power", "1",
                                        "--hours", "0,8,16", "--freqs", "7,14,28"};

using Csv = testing::CsvTable;
Csv csvOf(const std::string& text) {
    return testing::csvTable(text);
}

Result<Prediction> inProcess(const std::vector<std::string>& args) {
    Result<Options> o = parseOptions(with(args, {"--settings", kSettings}));
    if (!o) return o.failure();
    Result<Defaults> d = defaultsFor(o->settings);
    if (!d) return d.failure();
    Result<Places> places = placesFor(*o);
    if (!places) return places.failure();
    return predict(*o, *d, *places);
}

// ---- the method's last steps ----

// An isotropic station pair on the path above, as the method takes it.
p533::Circuit circuit(double required_snr_db) {
    p533::Circuit c;
    c.tx_lat_deg = 40;
    c.tx_lon_east_deg = -75;
    c.rx_lat_deg = 51;
    c.rx_lon_east_deg = 0;
    c.month = 6;
    c.ssn = 100;
    c.required_snr_db = required_snr_db;
    return c;
}

const std::vector<double> kHours = {0, 6, 12, 18};
const std::vector<double> kFreqs = {3.5, 7, 14, 21, 28};

TEST(P533Circuit, FiguresComeHourMajorWithDecilesAroundTheMedianAndReliabilityFallsWithTheNeed) {
    std::vector<std::vector<p533::Figures>> runs;
    for (double need : {-30.0, 0.0, 10.0, 30.0, 60.0})
        runs.push_back(p533::predictCircuit(circuit(need), kHours, kFreqs));
    for (std::size_t h = 0; h < kHours.size(); ++h) {
        for (std::size_t f = 0; f < kFreqs.size(); ++f) {
            const std::size_t k = h * kFreqs.size() + f;
            const p533::Figures& a = runs[0][k];
            EXPECT_EQ(a.hour_utc, kHours[h]);
            EXPECT_EQ(a.freq_mhz, kFreqs[f]);
            EXPECT_DOUBLE_EQ(a.snr_db, a.path.signal_dbw - a.noise_dbw);
            EXPECT_GT(a.snr_upper_db, a.snr_db);
            EXPECT_LT(a.snr_lower_db, a.snr_db);
            for (std::size_t r = 1; r < runs.size(); ++r) {
                // The required S/N changes only the reliability.
                EXPECT_EQ(runs[r][k].snr_db, a.snr_db);
                EXPECT_LE(runs[r][k].reliability_pct, runs[r - 1][k].reliability_pct) << k;
                EXPECT_GE(runs[r][k].reliability_pct, 0);
                EXPECT_LE(runs[r - 1][k].reliability_pct, 100);
            }
        }
    }
    // Exactly the median S/N required: met on half the days. Far below the
    // lower decile: (nearly) never; far above the upper: (nearly) always.
    const p533::Figures& one = runs[1][2 * kFreqs.size() + 2];
    const p533::Figures at_median =
        p533::predictCircuit(circuit(one.snr_db), std::vector<double>{12}, std::vector<double>{14})
            .at(0);
    EXPECT_NEAR(at_median.reliability_pct, 50, 1e-9);
    const auto at = [&](double need) {
        return p533::predictCircuit(circuit(need), std::vector<double>{12}, std::vector<double>{14})
            .at(0)
            .reliability_pct;
    };
    EXPECT_NEAR(at(one.snr_upper_db), 10, 1e-9);  // the upper decile is reached on 10 % of days
    EXPECT_NEAR(at(one.snr_lower_db), 90, 1e-9);  // the lower on 90 %
    EXPECT_EQ(at(one.snr_db - 1000), 100);
    EXPECT_EQ(at(one.snr_db + 1000), 0);
    EXPECT_TRUE(p533::predictCircuit(circuit(0), {}, kFreqs).empty());
}

TEST(P533Circuit, EightThreadsPredictingTheSameCircuitsGetIdenticalFigures) {
    const auto run = [] {
        std::vector<p533::Figures> all;
        for (double need : {0.0, 20.0}) {
            p533::Circuit c = circuit(need);
            for (bool long_path : {false, true}) {
                c.long_path = long_path;
                for (const p533::Figures& f : p533::predictCircuit(c, kHours, kFreqs))
                    all.push_back(f);
            }
        }
        return all;
    };
    const std::vector<p533::Figures> alone = run();
    std::vector<std::vector<p533::Figures>> got(8);
    std::vector<std::thread> threads;
    threads.reserve(got.size());
    for (auto& g : got) threads.emplace_back([&g, &run] { g = run(); });
    for (std::thread& t : threads) t.join();
    for (const auto& g : got) {
        ASSERT_EQ(g.size(), alone.size());
        for (std::size_t k = 0; k < g.size(); ++k) {
            EXPECT_EQ(g[k].path.mode, alone[k].path.mode);
            EXPECT_EQ(g[k].snr_db, alone[k].snr_db);
            EXPECT_EQ(g[k].snr_upper_db, alone[k].snr_upper_db);
            EXPECT_EQ(g[k].snr_lower_db, alone[k].snr_lower_db);
            EXPECT_EQ(g[k].reliability_pct, alone[k].reliability_pct);
            EXPECT_EQ(g[k].noise_dbw, alone[k].noise_dbw);
        }
    }
}

// The largest geomagnetic latitude (degrees, either hemisphere) of the points
// every 2 km along the path from `from_km` to `to_km`, by the textbook
// destination-point formula and the dipole with its pole at 78.5 N 68.2 W.
double sampledMaxGeomagneticDeg(const p533::Circuit& c, double from_km, double to_km) {
    constexpr double d2r = 3.14159265358979323846 / 180;
    const double f1 = c.tx_lat_deg * d2r, l1 = c.tx_lon_east_deg * d2r;
    const double f2 = c.rx_lat_deg * d2r, dl = c.rx_lon_east_deg * d2r - l1;
    double brg =
        std::atan2(std::sin(dl) * std::cos(f2),
                   std::cos(f1) * std::sin(f2) - std::sin(f1) * std::cos(f2) * std::cos(dl));
    if (c.long_path) brg += 3.14159265358979323846;
    const double pf = 78.5 * d2r, pl = -68.2 * d2r;
    double top = 0;
    for (double km = from_km; km <= to_km + 1e-9; km += 2) {
        const double d = km / 6371.0;
        const double f =
            std::asin(std::sin(f1) * std::cos(d) + std::cos(f1) * std::sin(d) * std::cos(brg));
        const double l = l1 + std::atan2(std::sin(brg) * std::sin(d) * std::cos(f1),
                                         std::cos(d) - std::sin(f1) * std::sin(f));
        const double g =
            std::asin(std::sin(f) * std::sin(pf) + std::cos(f) * std::cos(pf) * std::cos(l - pl));
        top = std::max(top, std::abs(g) / d2r);
    }
    return top;
}

TEST(P533Circuit, HighLatitudePathsAreThoseReachingSixtyDegreesGeomagneticInsideTheEnds) {
    std::mt19937 gen(533);
    std::uniform_real_distribution<double> lat(-85, 85), lon(-180, 180);
    int high = 0, low = 0;
    for (int k = 0; k < 400; ++k) {
        p533::Circuit c;
        c.tx_lat_deg = lat(gen);
        c.tx_lon_east_deg = lon(gen);
        c.rx_lat_deg = lat(gen);
        c.rx_lon_east_deg = lon(gen);
        c.long_path = k % 3 == 0;
        const double cosang =
            std::sin(c.tx_lat_deg * 0.017453292519943295) *
                std::sin(c.rx_lat_deg * 0.017453292519943295) +
            std::cos(c.tx_lat_deg * 0.017453292519943295) *
                std::cos(c.rx_lat_deg * 0.017453292519943295) *
                std::cos((c.rx_lon_east_deg - c.tx_lon_east_deg) * 0.017453292519943295);
        double km = std::acos(std::clamp(cosang, -1.0, 1.0)) * 6371.0;
        if (c.long_path) km = 2 * 3.14159265358979323846 * 6371.0 - km;
        const double top = km <= 2000 ? sampledMaxGeomagneticDeg(c, km / 2, km / 2)
                                      : sampledMaxGeomagneticDeg(c, 1000, km - 1000);
        if (std::abs(top - 60) < 0.05) continue;  // too near the line for the sampling
        const bool want = top >= 60;
        EXPECT_EQ(p533::highLatitudePath(c, km), want)
            << c.tx_lat_deg << "," << c.tx_lon_east_deg << " " << c.rx_lat_deg << ","
            << c.rx_lon_east_deg << (c.long_path ? " long" : "") << " top " << top;
        (want ? high : low) += 1;
    }
    EXPECT_GT(high, 50);
    EXPECT_GT(low, 50);
    // Only the ends reach it: a path from near the geomagnetic pole going
    // straight away from it, its high part within 1000 km of the start.
    p533::Circuit c;
    c.tx_lat_deg = 78.5;
    c.tx_lon_east_deg = -68.2;
    c.rx_lat_deg = 0;
    c.rx_lon_east_deg = 111.8;
    EXPECT_TRUE(p533::highLatitudePath(c, 5000));  // the stretch starts at 81 degrees
    c.rx_lat_deg = 78.5 - 40;
    c.rx_lon_east_deg = -68.2;
    EXPECT_TRUE(p533::highLatitudePath(c, 4448));  // still high 1000 km out
    c.tx_lat_deg = 78.5 - 22;                      // 68 geomagnetic: the start only
    c.rx_lat_deg = 78.5 - 60;
    EXPECT_FALSE(p533::highLatitudePath(c, 38 * 111.19));
}

TEST(P533Face, EightThreadsPredictingTheSameCircuitsGetIdenticalRows) {
    const auto rows = [] {
        std::string all;
        for (const char* rx : {"51,0", "-33.87,151.22", "35,139"}) {
            std::vector<std::string> args = kPath;
            args[5] = rx;
            Result<Prediction> p = inProcess(with(args, {"-f", "csv", "--path", "long"}));
            all += p ? csvText(p->run, p->rows) : p.error();
        }
        return all;
    };
    const std::string alone = rows();
    std::vector<std::string> got(8);
    std::vector<std::thread> threads;
    threads.reserve(got.size());
    for (std::string& g : got) threads.emplace_back([&g, &rows] { g = rows(); });
    for (std::thread& t : threads) t.join();
    for (const std::string& g : got) EXPECT_EQ(g, alone);
    EXPECT_NE(alone.find("p533_mode"), std::string::npos);
}

TEST(P533Face, NoiseCodesAndModesAsTheRowsShowThem) {
    EXPECT_EQ(noiseEnvironment(1), p533::ManMadeNoise::City);
    EXPECT_EQ(noiseEnvironment(2), p533::ManMadeNoise::Residential);
    EXPECT_EQ(noiseEnvironment(3), p533::ManMadeNoise::Rural);
    for (const auto& [mode, hops] : std::vector<std::pair<std::string, std::string>>{
             {"1F2", "F"}, {"3F2", "3F"}, {"1E", "E"}, {"2E", "2E"}, {"12F2", "12F"}, {"x", "x"}})
        EXPECT_EQ(hopTextOf(mode), hops) << mode;
    EXPECT_DOUBLE_EQ(hourOf(14.3f), 14.5);
    EXPECT_DOUBLE_EQ(hourOf(9.0f), 9.0);
}

// ---- the rows and their columns ----

TEST(P533Rows, EachModelsColumnsAndOnlyThem) {
    const std::vector<std::string> mvx_only = {"sigrel_pct", "pathrel_pct", "delay_ms", "gain_dbi"};
    const std::vector<std::string> p533_only = {
        "p533_mode",      "p533_field_dbuvm",  "p533_bmuf_mhz",    "p533_muf10_mhz",
        "p533_muf90_mhz", "p533_snr_upper_db", "p533_snr_lower_db"};
    const std::vector<std::string> shared = {"month",  "time_utc",   "freq_mhz",    "mode",
                                             "hops",   "noise_dbw",  "signal_dbw",  "signal_dbuv",
                                             "snr_db", "totrel_pct", "takeoff_deg", "mufo_mhz"};
    Folder folder;
    for (const char* model : {"mvx", "p533"}) {
        std::vector<std::string> args = kPath;
        args[1] = model;
        const auto csv = hfpPredict(with(args, {"-f", "csv"}), folder);
        ASSERT_EQ(csv.status(), 0) << csv.err;
        const Csv c = csvOf(csv.out);
        const bool p533 = std::string(model) == "p533";
        for (const std::string& n : shared) EXPECT_TRUE(c.has(n)) << model << " " << n;
        for (const std::string& n : mvx_only) EXPECT_EQ(c.has(n), !p533) << model << " " << n;
        for (const std::string& n : p533_only) EXPECT_EQ(c.has(n), p533) << model << " " << n;
        for (const auto& r : c.rows) ASSERT_EQ(r.size(), c.header.size());

        const auto json = hfpPredict(with(args, {"-f", "json"}), folder);
        ASSERT_EQ(json.status(), 0) << json.err;
        const nlohmann::json j = nlohmann::json::parse(json.out);
        EXPECT_EQ(j["inputs"]["model"], model);
        for (const auto& row : j["rows"]) {
            for (const std::string& n : mvx_only) EXPECT_EQ(row.contains(n), !p533) << n;
            for (const std::string& n : p533_only) EXPECT_EQ(row.contains(n), p533) << n;
        }
    }
}

TEST(P533Rows, OneRowPerTimeAndFrequencyTheSameThroughCsvJsonAndTheLibrary) {
    Folder folder;
    const auto csv = hfpPredict(with(kPath, {"-f", "csv"}), folder);
    ASSERT_EQ(csv.status(), 0) << csv.err;
    const Csv c = csvOf(csv.out);
    ASSERT_EQ(c.rows.size(), 3u * 3);
    std::size_t k = 0;
    for (const char* time : {"00:00", "08:00", "16:00"}) {
        for (const char* freq : {"7", "14", "28"}) {
            EXPECT_EQ(c.rows[k][c.at("time_utc")], time);
            EXPECT_EQ(c.rows[k][c.at("freq_mhz")], freq);
            ++k;
        }
    }
    for (const auto& r : c.rows) {
        if (r[c.at("mode")] == "none") continue;
        EXPECT_EQ(r[c.at("mode")], "1");
        // The median between its deciles, as whole dB.
        EXPECT_LE(std::stod(r[c.at("p533_snr_lower_db")]), std::stod(r[c.at("snr_db")]));
        EXPECT_GE(std::stod(r[c.at("p533_snr_upper_db")]), std::stod(r[c.at("snr_db")]));
        // The basic MUF between its deciles.
        EXPECT_LE(std::stod(r[c.at("p533_muf90_mhz")]), std::stod(r[c.at("p533_bmuf_mhz")]));
        EXPECT_GE(std::stod(r[c.at("p533_muf10_mhz")]), std::stod(r[c.at("p533_bmuf_mhz")]));
    }

    // The same bytes from the face in this process and from the library.
    Result<Prediction> p = inProcess(with(kPath, {"-f", "csv"}));
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(csvText(p->run, p->rows), csv.out);

    skipcast* sc = skipcast_open(kSettings.c_str());
    ASSERT_EQ(skipcast_status(sc), SKIPCAST_OK);
    for (std::size_t i = 0; i + 1 < kPath.size(); i += 2)
        ASSERT_EQ(skipcast_set(sc, kPath[i].substr(2).c_str(), kPath[i + 1].c_str()), SKIPCAST_OK)
            << kPath[i] << " " << skipcast_error(sc);
    ASSERT_EQ(skipcast_predict(sc), SKIPCAST_OK) << skipcast_error(sc);
    EXPECT_EQ(std::string(skipcast_csv(sc)), csv.out);
    ASSERT_EQ(skipcast_row_count(sc), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        skipcast_row row;
        ASSERT_EQ(skipcast_get_row(sc, i, &row), SKIPCAST_OK);
        if (c.rows[i][c.at("mode")] == "none") continue;
        EXPECT_EQ(row.snr_db, std::stod(c.rows[i][c.at("snr_db")]));
        EXPECT_EQ(row.totrel_pct, std::stod(c.rows[i][c.at("totrel_pct")]));
        EXPECT_TRUE(std::isnan(row.sigrel_pct) && std::isnan(row.delay_ms));
    }
    skipcast_free(sc);

    // The JSON's rows carry the CSV's numbers.
    const auto json = hfpPredict(with(kPath, {"-f", "json"}), folder);
    ASSERT_EQ(json.status(), 0) << json.err;
    const nlohmann::json j = nlohmann::json::parse(json.out);
    ASSERT_EQ(j["rows"].size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        if (c.rows[i][c.at("mode")] == "none") continue;
        for (const char* n : {"snr_db", "totrel_pct", "p533_snr_upper_db", "signal_dbw"})
            EXPECT_EQ(j["rows"][i][n].get<double>(), std::stod(c.rows[i][c.at(n)])) << n;
    }
}

TEST(P533Rows, TheMvxModelIsTheDefaultAndUnchangedByTheOption) {
    std::vector<std::string> mvx = kPath;
    mvx.erase(mvx.begin(), mvx.begin() + 2);
    Result<Prediction> plain = inProcess(with(mvx, {"-f", "csv"}));
    Result<Prediction> named = inProcess(with(mvx, {"-f", "csv", "--model", "mvx"}));
    Result<Prediction> other = inProcess(with(mvx, {"-f", "csv", "--model", "p533"}));
    ASSERT_TRUE(plain && named && other);
    EXPECT_EQ(csvText(plain->run, plain->rows), csvText(named->run, named->rows));
    EXPECT_NE(csvText(plain->run, plain->rows), csvText(other->run, other->rows));
    for (const OutputRow& r : plain->rows) EXPECT_FALSE(r.p533);
}

// ---- refusals ----

TEST(P533Refusals, TheSmallEditionsLayoutsAndFiguresOneLineStatusTwo) {
    Folder folder;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-f", "summary"}, "--format summary"},
        {{"-f", "pages"}, "--format pages"},
        {{}, "has no summary"},  // the default layout
        {{"-f", "csv", "--modes", "3"}, "--modes"},
        {{"-f", "csv", "--single-e"}, "--single-e"},
        {{"-f", "csv", "--f2-height", "300"}, "--f2-height"},
        {{"-f", "svg", "--figure", "sigrel"}, "--figure sigrel"},
        {{"-f", "csv", "--model", "voacap"}, "unknown model"},
    };
    std::vector<std::string> base = {"--model", "p533", "--tx", "40,-75", "--rx", "51,0"};
    for (const auto& [more, words] : cases) {
        std::vector<std::string> args = with(base, more);
        if (words == "unknown model") args.erase(args.begin(), args.begin() + 2);
        const auto r = hfpPredict(args, folder);
        EXPECT_EQ(r.status(), 2) << words;
        EXPECT_TRUE(r.out.empty()) << words;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
    }
}

// ---- the views and maps ----

TEST(P533Views, BestAndToTakeTheirRowsFromThePointPrediction) {
    Folder folder;
    const std::vector<std::string> common = {"--model", "p533",  "--tx", "40,-75",  "--month",
                                             "6",       "--ssn", "100",  "--hours", "4,16"};
    const auto point =
        hfpPredict(with(common, {"--rx", "51,0", "--freqs", "bands", "-f", "csv"}), folder);
    ASSERT_EQ(point.status(), 0) << point.err;
    const Csv p = csvOf(point.out);
    const auto best = hfpPredict(with(common, {"--rx", "51,0", "--best", "-f", "csv"}), folder);
    ASSERT_EQ(best.status(), 0) << best.err;
    const Csv b = csvOf(best.out);
    EXPECT_FALSE(b.has("pathrel_pct") || b.has("sigrel_pct"));
    ASSERT_EQ(b.rows.size(), 2u);
    for (const auto& h : b.rows) {
        double top = -1, snr = 0;
        std::string band;
        for (const auto& r : p.rows) {
            if (r[p.at("time_utc")] != h[b.at("time_utc")] || r[p.at("mode")] == "none") continue;
            const double t = std::stod(r[p.at("totrel_pct")]), s = std::stod(r[p.at("snr_db")]);
            if (t > top || (t == top && s > snr)) {
                top = t;
                snr = s;
                band = r[p.at("freq_mhz")];
            }
        }
        EXPECT_EQ(h[b.at("band_mhz")], band);
        EXPECT_EQ(std::stod(h[b.at("totrel_pct")]), top);
    }

    const auto best_json =
        hfpPredict(with(common, {"--rx", "51,0", "--best", "-f", "json"}), folder);
    ASSERT_EQ(best_json.status(), 0) << best_json.err;
    const nlohmann::json bj = nlohmann::json::parse(best_json.out);
    EXPECT_EQ(bj["inputs"]["model"], "p533");
    for (const auto& h : bj["hours"])
        EXPECT_FALSE(h.contains("pathrel_pct") || h.contains("sigrel_pct"));
    const auto best_text = hfpPredict(with(common, {"--rx", "51,0", "--best"}), folder);
    ASSERT_EQ(best_text.status(), 0) << best_text.err;
    EXPECT_EQ(best_text.out.find("%PATH"), std::string::npos);
    EXPECT_NE(best_text.out.find("Model p533"), std::string::npos);

    const auto to = hfpPredict(with(common, {"--to", "JA,VK", "-f", "csv"}), folder);
    ASSERT_EQ(to.status(), 0) << to.err;
    const Csv t = csvOf(to.out);
    EXPECT_FALSE(t.has("pathrel_pct"));
    ASSERT_EQ(t.rows.size(), 2u * 2 * 9);
    const auto& first = t.rows.front();
    const auto again =
        hfpPredict(with(common, {"--rx", first[t.at("lat_deg")] + "," + first[t.at("lon_deg")],
                                 "--freqs", "bands", "-f", "csv"}),
                   folder);
    ASSERT_EQ(again.status(), 0) << again.err;
    const Csv a = csvOf(again.out);
    for (std::size_t k = 0; k < 9; ++k) {
        const auto& cell = t.rows[k];
        const auto& row = a.rows[k];
        EXPECT_EQ(cell[t.at("band_mhz")], row[a.at("freq_mhz")]);
        if (row[a.at("mode")] == "none") {
            EXPECT_EQ(cell[t.at("hops")], "none");
            continue;
        }
        EXPECT_EQ(cell[t.at("totrel_pct")], row[a.at("totrel_pct")]);
        EXPECT_EQ(cell[t.at("snr_db")], row[a.at("snr_db")]);
    }
}

TEST(P533Maps, CellsAreThePointPredictionsAtTheirCentresNotTheMvxModels) {
    const std::vector<std::string> args = {"--tx",     "40,-75", "--month",    "6",      "--ssn",
                                           "100",      "--map",  "--hours",    "12",     "--freqs",
                                           "7,21",     "--grid", "10",         "-f",     "csv",
                                           "--figure", "snr",    "--settings", kSettings};
    const auto mapOf = [&](const char* model, int jobs = 3) {
        Result<Options> o = parseOptions(with(args, {"--model", model}));
        EXPECT_TRUE(o) << o.error();
        Result<Defaults> d = defaultsFor(o->settings);
        Result<Places> places = placesFor(*o);
        Result<Request> point = requestOf(*o, *places);
        Result<Built> built = build(*point, *d, RunForm::SingleTime);
        EXPECT_TRUE(built) << built.error();
        const MapRequest request = mapRequestOf(*o, *point, *d);
        ThreadPool pool(jobs);
        Result<MapValues> v = computeMap(built->in, request.setup, request.grid, pool);
        EXPECT_TRUE(v) << v.error();
        return *v;
    };
    // The map's JSON says which model and rule its cells follow.
    Folder folder;
    for (const char* model : {"mvx", "p533"}) {
        const auto json = hfpPredict({"--model", model, "--tx", "40,-75", "--map", "--hours", "12",
                                      "--freqs", "14", "--grid", "10", "-f", "json"},
                                     folder);
        ASSERT_EQ(json.status(), 0) << json.err;
        const nlohmann::json head = nlohmann::json::parse(json.out)["map"];
        EXPECT_EQ(head["model"], model);
        EXPECT_EQ(head["rule"], std::string(model) == "p533" ? "P.533 model" : "best of 3 modes");
    }
    const MapValues p533 = mapOf("p533");
    const MapValues mvx = mapOf("mvx");
    // Any number of workers gives the same cells.
    const MapValues alone = mapOf("p533", 1);
    ASSERT_EQ(alone.value.size(), p533.value.size());
    for (std::size_t i = 0; i < alone.value.size(); ++i)
        EXPECT_TRUE(alone.value[i] == p533.value[i] ||
                    (std::isnan(alone.value[i]) && std::isnan(p533.value[i])));
    ASSERT_EQ(p533.slices(), 2u);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < mvx.value.size(); ++i)
        differ += !(mvx.value[i] == p533.value[i] ||
                    (std::isnan(mvx.value[i]) && std::isnan(p533.value[i])));
    EXPECT_GT(differ, 0u);

    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{13, 18}, {4, 2}, {9, 33}}) {
        const double lat = p533.grid.latDeg(row), lon = p533.grid.lonEastDeg(col);
        Result<Prediction> p =
            inProcess({"--model", "p533", "--tx", "40,-75", "--month", "6", "--ssn", "100",
                       "--hours", "12", "--freqs", "7,21", "-f", "csv", "--rx",
                       fileNum(static_cast<float>(lat)) + "," + fileNum(static_cast<float>(lon))});
        ASSERT_TRUE(p) << p.error();
        ASSERT_EQ(p->rows.size(), 2u);
        for (std::size_t f = 0; f < 2; ++f) {
            const float cell = p533.sliceValues(f)[p533.grid.index(row, col)];
            if (p->rows[f].no_mode) {
                EXPECT_TRUE(std::isnan(cell));
            } else {
                EXPECT_EQ(cell, p->rows[f].row.SNR) << lat << "," << lon << " " << f;
            }
        }
    }
}

}  // namespace
}  // namespace mvx::predict
