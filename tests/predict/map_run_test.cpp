// The files a map writes: their names, the grid as CSV and JSON read back by
// real readers, and writing that leaves nothing half done.
#include "cli/map_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/worker_pool.h"
#include "tests/predict/map_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/process.h"

namespace mvx::predict {
namespace {

namespace fs = std::filesystem;
using maptest::deliveredBase;
using maptest::deliveredRun;
using maptest::deliveredSetup;

TEST(MapFiles, NamesOfOnePictureManyPicturesAndTheGrid) {
    const struct {
        MapFormat format;
        const char* output;  // nullptr: none given
        std::vector<float> times, freqs;
        std::vector<std::string> paths;  // empty: refused
    } cases[] = {
        {MapFormat::Png, "map.png", {14}, {14}, {"map.png"}},
        {MapFormat::Png, nullptr, {14}, {14}, {""}},
        {MapFormat::Png, "-", {14}, {14}, {""}},
        {MapFormat::Png,
         "out/m.png",
         {0, 5, 14.3f},
         {14},
         {"out/m-00.png", "out/m-05.png", "out/m-1430.png", "out/m.html"}},
        {MapFormat::Svg, "m", {23}, {7, 10.1f}, {"m-7MHz-23.svg", "m-10.1MHz-23.svg", "m.html"}},
        {MapFormat::Pdf, "m.pdf", {1, 2}, {14}, {"m-01.pdf", "m-02.pdf", "m.html"}},
        {MapFormat::Svg, "y.SVG", {0, 1}, {14}, {"y-00.SVG", "y-01.SVG", "y.html"}},
        {MapFormat::Png, nullptr, {1, 2}, {14}, {}},
        {MapFormat::Csv, nullptr, {1, 2}, {14, 21}, {""}},
        {MapFormat::Json, "grid.json", {1, 2}, {14, 21}, {"grid.json"}},
    };
    for (const auto& c : cases) {
        MapRequest r;
        r.format = c.format;
        if (c.output) r.output = c.output;
        const Result<std::vector<std::string>> p = mapOutputPaths(r, c.times, c.freqs);
        SCOPED_TRACE(c.output ? c.output : "(none)");
        if (c.paths.empty()) {
            ASSERT_FALSE(p.ok());
            EXPECT_NE(p.error().find("give -o NAME.png"), std::string::npos) << p.error();
        } else {
            ASSERT_TRUE(p.ok()) << p.error();
            EXPECT_EQ(*p, c.paths);
        }
    }
}

TEST(MapFiles, CsvAndJsonHoldTheGridsNumbers) {
    const PredictionInput base = deliveredBase({3, 15}, {14});
    MapRequest r;
    r.setup = deliveredSetup(Figure::Snr);
    r.setup.keep_modes = true;
    r.grid = MapGrid::withStep(5);
    SerialPool serial;
    const Result<MapValues> v = computeMap(base, r.setup, r.grid, serial);
    ASSERT_TRUE(v.ok()) << v.error();
    const std::size_t cells = r.grid.cells();

    // CSV through Python's csv module: every cell, its number or empty.
#ifdef MVX_PYTHON3
    const fs::path csv =
        fs::temp_directory_path() / ("mvx_map_" + std::to_string(::getpid()) + ".csv");
    mvx::testing::writeFile(csv, mapCsv(*v));
    mvx::testing::ProcessRun py;
    py.argv = {MVX_PYTHON3, "-c",
               "import csv,sys\n"
               "rows = list(csv.DictReader(open(sys.argv[1], newline='')))\n"
               "for x in rows: print(x['time_utc'], x['lat_deg'], x['lon_deg'], x['snr'] or "
               "'none', x['mode'] or 'none')\n",
               csv.string()};
    const mvx::testing::ProcessResult out = mvx::testing::runProcess(py);
    fs::remove(csv);
    ASSERT_EQ(out.status(), 0) << out.err;
    std::istringstream lines(out.out);
    int blanks = 0;
    for (std::size_t t = 0; t < 2; ++t) {
        for (int row = 0; row < r.grid.rows; ++row) {
            for (int col = 0; col < r.grid.cols; ++col) {
                std::string time, lat, lon, snr, mode;
                ASSERT_TRUE(lines >> time >> lat >> lon >> snr >> mode);
                EXPECT_EQ(time, t == 0 ? "03:00" : "15:00");
                EXPECT_EQ(std::stod(lat), r.grid.latDeg(row));
                EXPECT_EQ(std::stod(lon), r.grid.lonEastDeg(col));
                const std::size_t i = t * cells + r.grid.index(row, col);
                if (std::isnan(v->value[i])) {
                    EXPECT_EQ(snr, "none");
                    EXPECT_EQ(mode, "none");
                    ++blanks;
                } else {
                    EXPECT_EQ(std::stof(snr), v->value[i]);
                    EXPECT_EQ(mode, v->modeText(i));
                }
            }
        }
    }
    EXPECT_GT(blanks, 0);
    std::string rest;
    EXPECT_FALSE(lines >> rest);
#endif

    const nlohmann::json j = nlohmann::json::parse(mapJson(*v, r, deliveredRun()));
    EXPECT_EQ(j["map"]["figure"], "snr");
    EXPECT_EQ(j["map"]["unit"], "dB");
    EXPECT_EQ(j["map"]["times_utc"], nlohmann::json::array({"03:00", "15:00"}));
    EXPECT_EQ(j["map"]["transmitter"]["lon_deg"], -77.0);
    ASSERT_EQ(j["cells"].size(), 2 * cells);
    for (std::size_t i = 0; i < 2 * cells; ++i) {
        const nlohmann::json& c = j["cells"][i];
        const std::size_t cell = i % cells;
        EXPECT_EQ(c["lat_deg"].get<double>(), r.grid.latDeg(static_cast<int>(cell) / r.grid.cols));
        EXPECT_EQ(c["lon_deg"].get<double>(),
                  r.grid.lonEastDeg(static_cast<int>(cell) % r.grid.cols));
        if (std::isnan(v->value[i])) {
            EXPECT_TRUE(c["value"].is_null());
            EXPECT_TRUE(c["mode"].is_null());
        } else {
            EXPECT_EQ(c["value"].get<float>(), v->value[i]);
            EXPECT_EQ(c["mode"].get<std::string>(), v->modeText(i));
        }
    }
}

// The text made a group of slices at a time (one slice, some frequencies of
// an hour, some hours, all of it) is the whole map's, in file order, handed
// on in pieces.
TEST(MapFiles, StreamedTextIsTheWholeMapsInEveryGrouping) {
    const PredictionInput base = deliveredBase({3, 9.3f, 15}, {7, 14, 21});
    const MapGrid grid = MapGrid::withStep(10);
    const std::size_t cells = grid.cells();
    ThreadPool pool(3);
    for (Figure figure : {Figure::TotRel, Figure::Mufo}) {
        MapSetup setup = deliveredSetup(figure);
        setup.modes = 3;
        setup.keep_modes = true;
        const Result<MapValues> whole = computeMap(base, setup, grid, pool);
        ASSERT_TRUE(whole.ok()) << whole.error();
        for (MapFormat format : {MapFormat::Csv, MapFormat::Json}) {
            MapRequest r;
            r.setup = setup;
            r.grid = grid;
            r.format = format;
            const std::string want =
                format == MapFormat::Csv ? mapCsv(*whole) : mapJson(*whole, r, deliveredRun());
            for (std::size_t group : {std::size_t{1}, 2 * cells, 7 * cells, cells * 100}) {
                SCOPED_TRACE(std::string(figureName(figure)) + " group " + std::to_string(group));
                std::string got;
                std::size_t pieces = 0;
                const Result<bool> ok = streamMapText(
                    r, base, deliveredRun(), pool,
                    [&](std::string_view piece) {
                        got += piece;
                        ++pieces;
                        return Result<bool>(true);
                    },
                    group);
                ASSERT_TRUE(ok.ok()) << ok.error();
                EXPECT_TRUE(got == want) << got.substr(0, 400);
                EXPECT_GE(pieces, (figure == Figure::Mufo ? 3u : 9u) * grid.rows);
            }
        }
    }
    // A sink that fails ends the map with its message.
    MapRequest r;
    r.setup = deliveredSetup();
    r.grid = grid;
    r.format = MapFormat::Csv;
    int calls = 0;
    const Result<bool> ok = streamMapText(r, base, deliveredRun(), pool, [&](std::string_view) {
        return ++calls < 3 ? Result<bool>(true) : Result<bool>(Failure{"disk full"});
    });
    ASSERT_FALSE(ok.ok());
    EXPECT_EQ(ok.error(), "disk full");
    EXPECT_EQ(calls, 3);
}

// Pictures made a group at a time (one hour of one band, two hours of a
// band, the whole map) are the whole map's, handed on in the page's order,
// and the page written around them is the whole one.
TEST(MapFiles, PicturesInGroupsAreTheWholeMapsAndThePageComesWithThem) {
    const PredictionInput base = deliveredBase({3, 9.3f, 15}, {7, 21});
    MapRequest r;
    r.setup = deliveredSetup(Figure::TotRel);
    r.grid = MapGrid::withStep(10);
    r.output = "/nowhere/m.png";
    ThreadPool pool(3);
    // (PNG only: an SVG's glyph and surface names count on through a process.)
    for (MapFormat format : {MapFormat::Png}) {
        r.format = format;
        const Result<std::vector<OutputFile>> whole = runMap(r, base, deliveredRun(), pool);
        ASSERT_TRUE(whole.ok()) << whole.error();
        ASSERT_EQ(whole->size(), 7u);
        for (std::size_t group : {std::size_t{1}, 2 * r.grid.cells(), std::size_t{1} << 30}) {
            SCOPED_TRACE(group);
            std::vector<std::size_t> order;
            std::string page;
            std::size_t page_pieces = 0;
            const Result<bool> ok = makePictures(
                r, base, deliveredRun(), pool,
                [&](std::size_t i, std::string&& bytes) {
                    EXPECT_TRUE(bytes == (*whole)[i].bytes) << (*whole)[i].path;
                    order.push_back(i);
                    return Result<bool>(true);
                },
                [&](std::string_view piece) {
                    page += piece;
                    ++page_pieces;
                    return Result<bool>(true);
                },
                group);
            ASSERT_TRUE(ok.ok()) << ok.error();
            EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
            EXPECT_TRUE(page == whole->back().bytes);
            EXPECT_GT(page_pieces, 6u);
        }
    }
}

// The picture names in the page's list, percent-decoded.
std::vector<std::string> pageNames(const std::string& page) {
    std::vector<std::string> names;
    const std::size_t from = page.find("var pictures = [");
    const std::size_t to = page.find("];", from);
    for (std::size_t at = page.find('"', from); at < to; at = page.find('"', at)) {
        const std::size_t end = page.find('"', at + 1);
        std::string name;
        for (std::size_t i = at + 1; i < end; ++i) {
            if (page[i] == '%') {
                name += static_cast<char>(std::stoi(page.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                name += page[i];
            }
        }
        names.push_back(name);
        at = end + 1;
    }
    return names;
}

TEST(MapFiles, APageOfLinksNamesExactlyThePicturesWrittenBesideIt) {
    const fs::path dir = fs::temp_directory_path() / ("mvx_mapl_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    MapRequest r;
    r.setup = deliveredSetup(Figure::TotRel);
    r.grid = MapGrid::withStep(10);
    r.jobs = 3;
    r.page_links = true;
    // A name a web address cannot carry as it is.
    r.output = (dir / "m 50%#x.png").string();
    const PredictionInput base = deliveredBase({3, 15}, {7, 21});
    ASSERT_TRUE(writeMapPictures(r, base, deliveredRun()).ok());
    std::vector<std::string> pictures;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") pictures.push_back(e.path().filename().string());
    std::sort(pictures.begin(), pictures.end());
    ASSERT_EQ(pictures.size(), 4u);
    const std::string page = mvx::testing::readFile(dir / "m 50%#x.html");
    EXPECT_EQ(page.find("data:"), std::string::npos);
    EXPECT_EQ(page.find("m 50%#x"), std::string::npos);  // every name escaped
    std::vector<std::string> named = pageNames(page);
    // The page's order: the hours of 7 MHz, then of 21 MHz.
    EXPECT_EQ(named, (std::vector<std::string>{"m 50%#x-7MHz-03.png", "m 50%#x-7MHz-15.png",
                                               "m 50%#x-21MHz-03.png", "m 50%#x-21MHz-15.png"}));
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, pictures);
    for (const std::string& n : named) {
        const maptest::Surface s = maptest::decodePng(mvx::testing::readFile(dir / n));
        EXPECT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS) << n;
    }
    fs::remove_all(dir);
}

TEST(MapFiles, JsonNamesAreUtf8AndEscapedWhateverTheyHeld) {
    const PredictionInput base = deliveredBase({12}, {14});
    MapRequest r;
    r.setup = deliveredSetup(Figure::Snr);
    r.grid = MapGrid::withStep(10);
    SerialPool serial;
    const Result<MapValues> v = computeMap(base, r.setup, r.grid, serial);
    ASSERT_TRUE(v.ok()) << v.error();
    const struct {
        std::string name, utf8;
    } cases[] = {
        {"S\xE3o Tom\xE9", "S\xC3\xA3o Tom\xC3\xA9"},
        {"Q\xED\xA0\x80", "Q\xC3\xAD\xC2\xA0\xC2\x80"},
        {"a\"b\\c\x01\n", "a\"b\\c\x01\n"},
    };
    for (const auto& c : cases) {
        RunInfo run = deliveredRun();
        run.tx.name = c.name;
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(mapJson(*v, r, run))) << c.utf8;
        EXPECT_EQ(j["map"]["transmitter"]["name"], c.utf8);
    }
}

TEST(MapFiles, WritingIsAllOrNothing) {
    const fs::path dir = fs::temp_directory_path() / ("mvx_mapw_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    mvx::testing::writeFile(dir / "b.png", "old");
    const std::vector<OutputFile> good = {{(dir / "a.png").string(), "A"},
                                          {(dir / "b.png").string(), "B"}};
    ASSERT_TRUE(writeOutputs(good).ok());
    EXPECT_EQ(mvx::testing::readFile(dir / "a.png"), "A");
    EXPECT_EQ(mvx::testing::readFile(dir / "b.png"), "B");

    // The second file cannot be written: the first is not touched either.
    const std::vector<OutputFile> bad = {{(dir / "a.png").string(), "new"},
                                         {(dir / "none" / "c.png").string(), "C"}};
    const Result<bool> r = writeOutputs(bad);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("none/c.png"), std::string::npos) << r.error();
    EXPECT_EQ(mvx::testing::readFile(dir / "a.png"), "A");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 2u);  // no temporary left behind
    fs::remove_all(dir);
}

// The estimate of what a map holds before it is written, at either side of
// the limit; the request is refused before any cell runs.
TEST(MapFiles, AMapTooBigToHoldIsRefusedWithTheSizeItWouldNeed) {
    const struct {
        double grid_deg;
        std::size_t slices;
        MapFormat format;
        bool held;
    } cases[] = {
        // 216 slices: 24 hours on 9 bands.
        {1, 216, MapFormat::Csv, true},      // 0.99 GiB
        {1, 216, MapFormat::Json, false},    // 2 GiB
        {0.5, 24, MapFormat::Json, true},    // 0.9 GiB
        {0.25, 216, MapFormat::Csv, false},  // 15 GiB
        {0.25, 216, MapFormat::Png, false},  // 1.3 GiB
        {0.25, 24, MapFormat::Png, true},    // 0.14 GiB
        {0.5, 216, MapFormat::Svg, true},    // 0.6 GiB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid_deg);
        SCOPED_TRACE(c.slices);
        MapRequest r;
        r.grid = MapGrid::withStep(c.grid_deg);
        r.format = c.format;
        const Result<bool> ok = checkMapSize(r, c.slices);
        EXPECT_EQ(ok.ok(), c.held);
        if (!ok) {
            EXPECT_NE(ok.error().find("GiB of output (limit 1.0 GiB)"), std::string::npos);
        }
    }
    PredictionInput base = deliveredBase(
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0},
        {3.5f, 7, 10.1f, 14, 18.1f, 21, 24.9f, 28, 1.8f});
    MapRequest r;
    r.setup = deliveredSetup();
    r.grid = MapGrid::withStep(0.25);
    r.format = MapFormat::Json;
    const auto start = std::chrono::steady_clock::now();
    const Result<std::vector<OutputFile>> f = runMap(r, base, deliveredRun());
    ASSERT_FALSE(f.ok());
    EXPECT_NE(f.error().find("would need about"), std::string::npos) << f.error();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(MapFiles, RequestsThatCannotBeMadeAreRefusedBeforeAnyRun) {
    PredictionInput base = deliveredBase({3, 15}, {14});
    MapRequest r;
    r.setup = deliveredSetup();
    Result<std::vector<OutputFile>> f = runMap(r, base, deliveredRun());
    ASSERT_FALSE(f.ok());  // two pictures, no -o
    base.MONTHS[2] = 12;
    base.NMONTHS = 2;
    r.output = "m.png";
    f = runMap(r, base, deliveredRun());
    ASSERT_FALSE(f.ok());
    EXPECT_NE(f.error().find("one month"), std::string::npos);
}

}  // namespace
}  // namespace mvx::predict
