// A map cell is the point prediction for its receiver, whatever the number
// of workers.
#include "hf/map_compute.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "cli/map_run.h"
#include "engine/engine.h"
#include "engine/station_path.h"
#include "formats/table_output.h"
#include "hf/build.h"
#include "hf/places.h"
#include "hf/request.h"
#include "inputs/face_inputs.h"
#include "platform/worker_pool.h"
#include "tests/predict/map_fixture.h"
#include "tests/support/process.h"
#include "text/numtext.h"

namespace mvx::predict {
namespace {

namespace fs = std::filesystem;

using maptest::deliveredBase;
using maptest::deliveredRun;
using maptest::deliveredSetup;

// Every row of a run by (time index, frequency index).
class RowsSink : public NullRowSink {
  public:
    std::map<std::pair<int, int>, PredictionRow> rows;
    void SUMCELL(const RowContext&, int it, int j, const PredictionRow& row) override {
        rows[{it, j}] = row;
    }
};

// The point prediction to `rx` (as --rx takes it) as the program forms one:
// the base input, the path of the two places, the summary's run choices, a
// state of its own.
RowsSink pointPrediction(const PredictionInput& base, const MapSetup& tx, const std::string& rx) {
    const Result<Place> place = parsePlace(rx, nullptr);
    EXPECT_TRUE(place.ok()) << place.error();
    PredictionInput in = base;
    setPath(in, stationPath(tx.tx_lat_deg, tx.tx_lon_west_deg, place->lat_deg, place->lon_deg,
                            tx.long_path, tx.min_elevation_deg, base.HF2));
    in.summary = true;
    in.MCHOICE = 1;
    in.LASTMODES = 1;
    in.HOPFLAG = 0;
    in.DISPTYPE[1] = 1;
    RowsSink sink;
    PredictionState st;
    runPrediction(in, st, sink);
    return sink;
}

TEST(MapCells, EachCellIsThePointPredictionForItsReceiver) {
    const std::vector<float> hours = {0, 14.3f, 20};
    const std::vector<float> freqs = {7, 14, 28};
    const PredictionInput base = deliveredBase(hours, freqs);
    const MapGrid grid = MapGrid::withStep(2);
    // (The MUFo has a view of its own: MapCells.MufViewIsTheHighestProbeRowMufo.)
    const Figure figures[] = {Figure::Snr, Figure::TotRel, Figure::PathRel, Figure::SMeter};
    ThreadPool eight(8);

    for (bool long_path : {false, true}) {
        std::vector<MapValues> maps;
        for (Figure f : figures) {
            MapSetup s = deliveredSetup(f);
            s.long_path = long_path;
            s.keep_modes = f == Figure::Snr;
            Result<MapValues> m = computeMap(base, s, grid, eight);
            ASSERT_TRUE(m.ok()) << m.error();
            maps.push_back(std::move(*m));
        }
        // Cell centres on the 2-degree grid: the transmitter's own cell (the
        // receiver nudged off it), next to it, the antipode and next to it,
        // both sides of the date line, a pole, Western Europe.
        const struct {
            float lat, lon_east;
        } cells[] = {{39, -77},  {41, -75},  {-39, 103},  {-37, 101}, {11, 179}, {11, -179},
                     {65, -179}, {-61, 179}, {-89, -179}, {51, -1},   {1, 31}};
        int with_mode = 0, without = 0;
        for (const auto& c : cells) {
            const std::string rx = std::to_string(c.lat) + "," + std::to_string(c.lon_east);
            SCOPED_TRACE(rx + (long_path ? " long path" : " short path"));
            MapSetup s = deliveredSetup();
            s.long_path = long_path;
            const RowsSink point = pointPrediction(base, s, rx);
            const std::size_t cell = grid.index(grid.rowOf(c.lat), grid.colOf(c.lon_east));
            ASSERT_EQ(grid.latDeg(grid.rowOf(c.lat)), c.lat);
            ASSERT_EQ(grid.lonEastDeg(grid.colOf(c.lon_east)), c.lon_east);
            for (int it = 1; it <= 3; ++it) {
                for (int j = 1; j <= 3; ++j) {
                    const std::size_t slice = maps[0].slice(it - 1, j - 1);
                    const auto row = point.rows.find({it, j});
                    for (std::size_t k = 0; k < std::size(figures); ++k) {
                        const float got = maps[k].sliceValues(slice)[cell];
                        if (row == point.rows.end()) {
                            EXPECT_TRUE(std::isnan(got)) << figureName(figures[k]);
                            continue;
                        }
                        const float want = *figureValue(row->second, figures[k]);
                        EXPECT_EQ(std::bit_cast<std::uint32_t>(got),
                                  std::bit_cast<std::uint32_t>(want))
                            << figureName(figures[k]) << " " << got << " vs " << want;
                    }
                    const std::string mode(maps[0].modeText(slice * grid.cells() + cell));
                    if (row == point.rows.end()) {
                        EXPECT_EQ(mode, "");
                        ++without;
                    } else {
                        EXPECT_EQ(mode, row->second.HOPTEXT);
                        ++with_mode;
                    }
                }
            }
        }
        EXPECT_GT(with_mode, 10);
        EXPECT_GT(without, 5);
    }
}

// Every mode row of a single-time run by (time index, frequency index), in
// the order found.
class ModeRowsSink : public NullRowSink {
  public:
    std::map<std::pair<int, int>, std::vector<PredictionRow>> rows;
    void SHOWHEADER(const RowContext&) override { ++time_; }
    void SHOWROW(const RowContext&, const PredictionRow& row) override {
        rows[{time_, row.freqIndex}].push_back(row);
    }

  private:
    int time_ = 0;
};

// The point prediction to (lat, lon_east) as hfp_predict --modes N forms it.
ModeRowsSink modeRows(const PredictionInput& base, const MapSetup& tx, float lat, float lon_east,
                      int modes) {
    PredictionInput in = base;
    setPath(in, stationPath(tx.tx_lat_deg, tx.tx_lon_west_deg, lat, -lon_east, tx.long_path,
                            tx.min_elevation_deg, base.HF2));
    in.summary = false;
    in.MCHOICE = static_cast<float>(modes);
    in.LASTMODES = static_cast<float>(modes);
    in.HOPFLAG = 0;
    ModeRowsSink sink;
    PredictionState st;
    runPrediction(in, st, sink);
    return sink;
}

// Sample cells: beside the transmitter, the antipode, both sides of the date
// line, Europe, Africa, Japan, South America.
constexpr struct {
    float lat, lon_east;
} kSampleCells[] = {{41, -75}, {-39, 103}, {11, 179},  {11, -179}, {51, -1},
                    {1, 31},   {35, 139},  {-23, -47}, {-33, 19},  {61, 25}};

TEST(MapCells, BestOfModesIsTheBestRowOfThePointPredictionWithThoseModes) {
    const PredictionInput base = deliveredBase({0, 14.3f, 20}, {7, 14, 28});
    const MapGrid grid = MapGrid::withStep(2);
    ThreadPool pool(4);
    for (int modes : {2, 3}) {
        SCOPED_TRACE(std::to_string(modes) + " modes");
        std::vector<MapValues> maps;
        for (Figure f : {Figure::TotRel, Figure::Snr}) {
            MapSetup s = deliveredSetup(f);
            s.modes = modes;
            s.keep_modes = true;
            Result<MapValues> m = computeMap(base, s, grid, pool);
            ASSERT_TRUE(m.ok()) << m.error();
            EXPECT_EQ(m->modes, modes);
            maps.push_back(std::move(*m));
        }
        int not_lowest = 0, with_mode = 0;
        for (const auto& c : kSampleCells) {
            SCOPED_TRACE(std::to_string(c.lat) + "," + std::to_string(c.lon_east));
            const ModeRowsSink point = modeRows(base, deliveredSetup(), c.lat, c.lon_east, modes);
            const std::size_t cell = grid.index(grid.rowOf(c.lat), grid.colOf(c.lon_east));
            for (int it = 1; it <= 3; ++it) {
                for (int j = 1; j <= 3; ++j) {
                    const std::size_t slice = maps[0].slice(it - 1, j - 1);
                    const auto found = point.rows.find({it, j});
                    if (found == point.rows.end()) {
                        EXPECT_TRUE(std::isnan(maps[0].sliceValues(slice)[cell]));
                        continue;
                    }
                    // The highest total reliability, on a tie the higher S/N.
                    const PredictionRow* best = &found->second.front();
                    for (const PredictionRow& r : found->second)
                        if (r.TOTREL > best->TOTREL ||
                            (r.TOTREL == best->TOTREL && r.SNR > best->SNR))
                            best = &r;
                    ++with_mode;
                    not_lowest += best != &found->second.front();
                    EXPECT_EQ(maps[0].sliceValues(slice)[cell], best->TOTREL);
                    EXPECT_EQ(maps[1].sliceValues(slice)[cell], best->SNR);
                    EXPECT_EQ(maps[0].modeText(slice * grid.cells() + cell), best->HOPTEXT);
                }
            }
        }
        EXPECT_GT(with_mode, 20);
        EXPECT_GT(not_lowest, 0);  // the rule matters somewhere
    }
}

TEST(MapCells, MufViewIsTheHighestProbeRowMufoWhateverTheFrequencies) {
    const MapGrid grid = MapGrid::withStep(2);
    ThreadPool pool(4);
    const std::vector<float> hours = {3, 15};
    std::vector<MapValues> maps;
    for (const std::vector<float>& freqs : {std::vector<float>{14}, std::vector<float>{3, 28}}) {
        Result<MapValues> m =
            computeMap(deliveredBase(hours, freqs), deliveredSetup(Figure::Mufo), grid, pool);
        ASSERT_TRUE(m.ok()) << m.error();
        ASSERT_EQ(m->slices(), hours.size());  // a slice per time, no frequency
        maps.push_back(std::move(*m));
    }
    const std::size_t n = maps[0].value.size();
    ASSERT_EQ(maps[1].value.size(), n);
    EXPECT_EQ(0, std::memcmp(maps[0].value.data(), maps[1].value.data(), n * sizeof(float)));

    const PredictionInput probes(
        deliveredBase(hours, std::vector<float>(kMufProbeMhz.begin(), kMufProbeMhz.end())));
    int with_muf = 0, without = 0;
    auto check = [&](float lat, float lon_east) {
        SCOPED_TRACE(std::to_string(lat) + "," + std::to_string(lon_east));
        const ModeRowsSink point = modeRows(probes, deliveredSetup(), lat, lon_east, 1);
        const std::size_t cell = grid.index(grid.rowOf(lat), grid.colOf(lon_east));
        for (int it = 1; it <= 2; ++it) {
            std::optional<float> muf;
            for (const auto& [key, rows] : point.rows)
                for (const PredictionRow& r : rows)
                    if (key.first == it && (!muf || r.MUFO > *muf)) muf = r.MUFO;
            const float got = maps[0].sliceValues(maps[0].slice(it - 1, 0))[cell];
            if (!muf) {
                EXPECT_TRUE(std::isnan(got));
                ++without;
            } else {
                EXPECT_EQ(got, *muf);
                ++with_muf;
            }
        }
    };
    for (const auto& c : kSampleCells) check(c.lat, c.lon_east);
    check(39, -77);  // the transmitter's own cell, too near for any hop
    EXPECT_GT(with_muf, 10);
    EXPECT_GT(without, 0);
}

TEST(MapCells, OneWorkerAndEightWriteTheSameFiles) {
    const PredictionInput base = deliveredBase({5, 17}, {14, 21});
    const RunInfo run = deliveredRun();
    for (MapFormat format : {MapFormat::Png, MapFormat::Csv}) {
        std::vector<std::vector<OutputFile>> outs;
        for (int jobs : {1, 8}) {
            MapRequest r;
            r.setup = deliveredSetup(Figure::TotRel);
            r.jobs = jobs;
            r.grid = MapGrid::withStep(3);
            r.format = format;
            r.output = "/nowhere/map.png";
            Result<std::vector<OutputFile>> files = runMap(r, base, run);
            ASSERT_TRUE(files.ok()) << files.error();
            outs.push_back(std::move(*files));
        }
        ASSERT_EQ(outs[0].size(), format == MapFormat::Png ? 5u : 1u);
        ASSERT_EQ(outs[0].size(), outs[1].size());
        for (std::size_t i = 0; i < outs[0].size(); ++i) {
            EXPECT_EQ(outs[0][i].path, outs[1][i].path);
            EXPECT_GT(outs[0][i].bytes.size(), 1000u);
            EXPECT_TRUE(outs[0][i].bytes == outs[1][i].bytes) << outs[0][i].path;
        }
    }
}

TEST(MapCells, AFailingRunIsAMessage) {
    PredictionInput base = deliveredBase({12}, {14});
    base.BW = 0;  // no noise power: the run's error
    ThreadPool pool(4);
    const Result<MapValues> m = computeMap(base, deliveredSetup(), MapGrid::withStep(10), pool);
    ASSERT_FALSE(m.ok());
    EXPECT_NE(m.error().find("illegal function call (error 5)"), std::string::npos) << m.error();
    base = deliveredBase({}, {14});
    EXPECT_FALSE(computeMap(base, deliveredSetup(), MapGrid::withStep(10), pool).ok());
}

// The largest map the tests can afford (1-degree cells, three hours on nine
// bands; the instrumented build a 5-degree grid) as CSV from the real
// program: its peak memory stays within the goal a map of any size has (the
// whole map held, as before, needed about twice that), and a sample of its
// cells are the point predictions for their receivers.
TEST(MapMemory, ALargeCsvMapStaysSmallAndHoldsThePointPredictions) {
#if defined(MVX_SHORT_MAP_MEMORY)
    const std::string grid = "5";
#else
    const std::string grid = "1";
#endif
    const std::string settings = MVX_SOURCE_DIR "/data/HFP_MVX.DEF";
    const fs::path out = fs::temp_directory_path() / ("map_memory_" + std::to_string(::getpid()));
    const std::vector<std::string> args = {
        "--settings", settings,  "--tx",      "40,-75",  "--month", "3",       "--ssn",
        "80",         "--hours", "2,9:30,17", "--freqs", "bands",   "--modes", "1",
        "--map",      "--grid",  grid,        "-f",      "csv"};
    testing::ProcessRun run;
    run.argv = args;
    run.argv.insert(run.argv.begin(), MVX_HFP_PREDICT);
    for (const char* a : {"--jobs", "2", "-o"}) run.argv.emplace_back(a);
    run.argv.push_back(out.string());
    run.timeout = std::chrono::milliseconds(240000);
    const testing::ProcessResult r = testing::runProcess(run);
    ASSERT_EQ(r.status(), 0) << r.err;
#if !defined(MVX_SANITIZED)
    EXPECT_LE(r.max_rss_kb, 64 * 1024) << "peak resident memory";
#endif

    // The same base input as the program forms it.
    Result<Options> o = parseOptions(args);
    ASSERT_TRUE(o.ok()) << o.error();
    Result<Defaults> defaults = defaultsFor(o->settings);
    ASSERT_TRUE(defaults.ok()) << defaults.error();
    Result<Places> places = placesFor(*o);
    ASSERT_TRUE(places.ok()) << places.error();
    Result<Request> request = requestOf(*o, *places);
    ASSERT_TRUE(request.ok()) << request.error();
    Result<Built> built = build(*request, *defaults, RunForm::SingleTime);
    ASSERT_TRUE(built.ok()) << built.error();
    const MapOrigin origin = mapOrigin(*request, *defaults);
    MapSetup setup;
    setup.tx_lat_deg = origin.tx_lat_deg;
    setup.tx_lon_west_deg = origin.tx_lon_west_deg;
    setup.long_path = origin.long_path;
    setup.min_elevation_deg = origin.min_elevation_deg;

    const MapGrid g = MapGrid::withStep(std::stod(grid));
    const PredictionInput& base = built->in;
    // Sample cells: near the transmitter, the antipode, the date line, a
    // pole, Europe, Africa, the far east; each at every time and band.
    const struct {
        int row, col;
    } sample[] = {{g.rowOf(41), g.colOf(-74)}, {g.rowOf(-39), g.colOf(104)},
                  {g.rowOf(12), g.colOf(179)}, {g.rowOf(-88), g.colOf(-10)},
                  {g.rowOf(51), g.colOf(0)},   {g.rowOf(-25), g.colOf(28)},
                  {g.rowOf(35), g.colOf(139)}, {g.rowOf(0), g.colOf(-60)}};
    std::map<std::string, std::string> want;  // "time,freq,lat,lon," -> "value,mode"
    for (const auto& c : sample) {
        const std::string lat = shortestText(g.latDeg(c.row)),
                          lon = shortestText(g.lonEastDeg(c.col));
        const RowsSink point = pointPrediction(base, setup, lat + "," + lon);
        for (int it = 1; it <= base.NTIMES; ++it) {
            for (int j = 1; j <= base.NFREQ; ++j) {
                const std::string key = clockText(base.TIMES[it]) + "," + jsonNumber(base.FREQ[j]) +
                                        "," + lat + "," + lon + ",";
                const auto row = point.rows.find({it, j});
                want[key] = row == point.rows.end()
                                ? ","
                                : jsonNumber(*figureValue(row->second, Figure::TotRel)) + "," +
                                      row->second.HOPTEXT;
            }
        }
    }
    std::ifstream csv(out);
    std::string line;
    std::size_t lines = 0, found = 0, with_mode = 0;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "time_utc,freq_mhz,lat_deg,lon_deg,totrel,mode");
    while (std::getline(csv, line)) {
        ++lines;
        std::size_t comma = 0;
        for (int k = 0; k < 4; ++k) comma = line.find(',', comma) + 1;
        const auto w = want.find(line.substr(0, comma));
        if (w == want.end()) continue;
        ++found;
        with_mode += w->second != ",";
        EXPECT_EQ(line.substr(comma), w->second) << line;
    }
    fs::remove(out);
    EXPECT_EQ(lines, g.cells() * 27);
    EXPECT_EQ(found, want.size());
    EXPECT_GT(with_mode, found / 4);
}

}  // namespace
}  // namespace mvx::predict
