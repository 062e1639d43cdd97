// --best and --to: held against point predictions of the same places over
// the nine bands, their layouts, pictures and refusals; and the face's
// tables from values.
#include "hf/ham_views.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "formats/ham_tables.h"
#include "render/charts.h"
#include "render/map_render.h"
#include "tests/support/file_bytes.h"
#include "tests/support/process.h"
#include "tests/support/program_rig.h"

namespace mvx::predict {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

class Folder : public testing::SeededFolder {
  public:
    Folder() : SeededFolder("ham_views") {}
    int entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(path())) ++n;
        return n;
    }
};

testing::ProcessResult predict(std::vector<std::string> args, const Folder& folder) {
    args.insert(args.begin(), MVX_HFP_PREDICT);
    return testing::runInFolder(args, folder.path().string());
}

using Csv = testing::CsvTable;
Csv csvOf(const std::string& text) {
    return testing::csvTable(text);
}

// The best of the modes of a point prediction's CSV at each time and
// frequency, found here from its rows: the highest %TOT, ties by S/N.
struct Best {
    double totrel = -1, snr = 0;
    std::string hops, freq;
};
std::map<std::pair<std::string, std::string>, Best> bestOfPoint(const Csv& p) {
    std::map<std::pair<std::string, std::string>, Best> best;
    for (const auto& r : p.rows) {
        if (r[p.at("mode")] == "none") continue;
        const double tot = std::stod(r[p.at("totrel_pct")]), snr = std::stod(r[p.at("snr_db")]);
        Best& b = best[{r[p.at("time_utc")], r[p.at("freq_mhz")]}];
        if (tot > b.totrel || (tot == b.totrel && snr > b.snr))
            b = {tot, snr, r[p.at("hops")], r[p.at("freq_mhz")]};
    }
    return best;
}

const std::vector<std::string> kCommon = {"--tx",  "FN42", "--month", "6",
                                          "--ssn", "100",  "--power", "1"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(HfpPredictTo, EachCellIsTheBestModeOfThePointPredictionAtTheDestinationsPoint) {
    Folder folder;
    const auto to = predict(
        with(kCommon, {"--to", "continents,JA,VK", "--hours", "2,14", "-f", "csv"}), folder);
    ASSERT_EQ(to.status(), 0) << to.err;
    const Csv t = csvOf(to.out);
    ASSERT_EQ(t.rows.size(), 8u * 2 * 9);  // destinations x hours x bands
    std::map<std::string, std::vector<const std::vector<std::string>*>> by_dest;
    for (const auto& r : t.rows) by_dest[r[t.at("destination")]].push_back(&r);
    ASSERT_EQ(by_dest.size(), 8u);
    int open = 0;
    for (const auto& [name, rows] : by_dest) {
        SCOPED_TRACE(name);
        const std::string rx =
            (*rows.front())[t.at("lat_deg")] + "," + (*rows.front())[t.at("lon_deg")];
        const auto point = predict(with(kCommon, {"--rx", rx, "--hours", "2,14", "--freqs", "bands",
                                                  "--modes", "3", "-f", "csv"}),
                                   folder);
        ASSERT_EQ(point.status(), 0) << point.err;
        const Csv p = csvOf(point.out);
        const auto best = bestOfPoint(p);
        for (const auto* r : rows) {
            const auto it = best.find({(*r)[t.at("time_utc")], (*r)[t.at("band_mhz")]});
            if (it == best.end()) {
                EXPECT_EQ((*r)[t.at("hops")], "none");
                EXPECT_EQ((*r)[t.at("totrel_pct")], "");
                continue;
            }
            EXPECT_EQ((*r)[t.at("hops")], it->second.hops);
            EXPECT_EQ(std::stod((*r)[t.at("totrel_pct")]), it->second.totrel);
            EXPECT_EQ(std::stod((*r)[t.at("snr_db")]), it->second.snr);
            open += it->second.totrel > 50;
        }
    }
    EXPECT_GE(open, 10);  // not a table of closed bands
}

TEST(HfpPredictBest, TheBestBandIsTheBestOfThePointPredictionOverTheNineBands) {
    Folder folder;
    for (const std::vector<std::string>& modes :
         std::vector<std::vector<std::string>>{{}, {"--modes", "1"}}) {
        const auto b =
            predict(with(with(kCommon, {"--rx", "JA", "--best", "-f", "csv"}), modes), folder);
        ASSERT_EQ(b.status(), 0) << b.err;
        const Csv t = csvOf(b.out);
        ASSERT_EQ(t.rows.size(), 24u);
        const auto point = predict(with(kCommon, {"--rx", "JA", "--freqs", "bands", "--modes",
                                                  modes.empty() ? "3" : "1", "-f", "csv"}),
                                   folder);
        ASSERT_EQ(point.status(), 0) << point.err;
        const Csv p = csvOf(point.out);
        std::map<std::string, Best> best;
        std::map<std::string, double> muf;
        for (const auto& [key, cell] : bestOfPoint(p)) {
            Best& h = best[key.first];
            if (cell.totrel > h.totrel || (cell.totrel == h.totrel && cell.snr > h.snr)) h = cell;
        }
        for (const auto& r : p.rows)
            if (r[p.at("mode")] != "none")
                muf[r[p.at("time_utc")]] =
                    std::max(muf[r[p.at("time_utc")]], std::stod(r[p.at("mufo_mhz")]));
        for (const auto& r : t.rows) {
            const std::string time = r[t.at("time_utc")];
            SCOPED_TRACE(time);
            ASSERT_TRUE(best.contains(time));
            EXPECT_EQ(r[t.at("band_mhz")], best[time].freq);
            EXPECT_EQ(std::stod(r[t.at("totrel_pct")]), best[time].totrel);
            EXPECT_EQ(r[t.at("hops")], best[time].hops);
            const double m = std::stod(r[t.at("muf_mhz")]), fot = std::stod(r[t.at("fot_mhz")]);
            EXPECT_NEAR(m, muf[time], 1e-4);
            EXPECT_NEAR(fot, 0.85 * m, 1e-4);
        }
    }
}

// Code points of a line.
std::size_t width(const std::string& line) {
    std::size_t n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(HfpPredictViews, TextIsAlignedWithinEightyColumns) {
    Folder folder;
    const std::vector<std::vector<std::string>> cases = {
        {"--rx", "JA", "--best"},
        {"--to", "continents", "--hours", "14"},
        {"--to", "cqzones", "--hours", "14"},
        {"--to", "ituzones", "--hours", "14"},
        {"--to", "JA,VK,ZS,PY,W6", "--hours", "0-23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[1]);
        const auto r = predict(with(kCommon, c), folder);
        ASSERT_EQ(r.status(), 0) << r.err;
        std::istringstream in(r.out);
        std::size_t lines = 0;
        std::map<std::size_t, int> table_widths;
        for (std::string line; std::getline(in, line); ++lines) {
            EXPECT_LE(width(line), 80u) << line;
            if (line.size() > 40) ++table_widths[width(line)];
        }
        EXPECT_GT(lines, 8u);
        // The table's lines have one width: the columns are aligned.
        const auto most =
            std::max_element(table_widths.begin(), table_widths.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_GE(most->second, 6) << r.out;
    }
    // The header names every band and each destination its point.
    const auto to = predict(with(kCommon, {"--to", "continents", "--hours", "14"}), folder);
    EXPECT_NE(to.out.find("160m 80m 40m 30m 20m 17m 15m 12m 10m"), std::string::npos) << to.out;
    EXPECT_NE(to.out.find("Europe (EU)"), std::string::npos);
    EXPECT_NE(to.out.find(" 14:00 UTC"), std::string::npos);
}

TEST(HfpPredictViews, JsonAndPicturesHoldTheTables) {
    Folder folder;
    const auto j =
        predict(with(kCommon, {"--to", "JA,VK", "--hours", "0-23", "-f", "json"}), folder);
    ASSERT_EQ(j.status(), 0) << j.err;
    const auto doc = nlohmann::json::parse(j.out);
    ASSERT_EQ(doc.at("destinations").size(), 2u);
    EXPECT_EQ(doc.at("destinations")[0].at("name"), "Japan (JA)");
    EXPECT_EQ(doc.at("destinations")[1].at("hours").size(), 24u);
    EXPECT_EQ(doc.at("destinations")[1].at("hours")[0].at("totrel_pct").size(), 9u);

    const auto b = predict(with(kCommon, {"--rx", "JA", "--best", "-f", "json"}), folder);
    ASSERT_EQ(b.status(), 0) << b.err;
    const auto best = nlohmann::json::parse(b.out);
    ASSERT_EQ(best.at("hours").size(), 24u);
    for (const auto& h : best.at("hours"))
        EXPECT_NEAR(h.at("fot_mhz").get<double>(), 0.85 * h.at("muf_mhz").get<double>(), 1e-4);

    for (const auto& [args, file] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--rx", "JA", "--best"}, "best.png"},
             {{"--to", "JA,VK", "--hours", "0-23/6"}, "to.png"},
             {{"--to", "continents", "--hours", "14"}, "to1.png"},
             {{"--to", "continents", "--hours", "14"}, "to.svg"}}) {
        SCOPED_TRACE(file);
        const auto r = predict(with(with(kCommon, args), {"-o", file}), folder);
        ASSERT_EQ(r.status(), 0) << r.err;
        const std::string bytes = readFile(folder.path() / file);
        if (file.ends_with(".svg")) {
            EXPECT_NE(bytes.find("<svg"), std::string::npos);
            continue;
        }
        cairo_surface_t* s = cairo_image_surface_create_from_png((folder.path() / file).c_str());
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        EXPECT_GT(cairo_image_surface_get_width(s), 400);
        cairo_surface_destroy(s);
    }
}

TEST(HfpPredictViews, EveryRefusalIsOneLineStatusTwoAndWritesNothing) {
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--to", "continents", "--map"}, "--to is a table, not a map"},
        {{"--best", "--map"}, "--best is a table, not a map"},
        {{"--best", "-f", "summary"}, "--best writes text, csv, json, png or svg"},
        {{"--to", "JA", "-f", "pages"}, "--to writes"},
        {{"--to", "JA", "-f", "pdf"}, "--to writes"},
        {{"--best", "--to", "JA"}, "give --best or --to, not both"},
        {{"--to", "JA", "--rx", "VK"}, "leave out --rx"},
        {{"--best", "--freqs", "14"}, "leave out --freqs"},
        {{"--best", "--month", "6,7"}, "one month"},
        {{"--to", "JA", "--figure", "snr"}, "--figure does not apply"},
        {{"-f", "text"}, "--format text applies only to --best and --to"},
        {{"--to", ""}, "--to: no destinations given"},
        {{"--to", "continents", "--grid", "2"}, "--grid applies only to --map"},
        // Refused after the location file is read, still before any file is made.
        {{"--to", "JA,Nowhereland"}, "Nowhereland"},
        {{"--to", "JA,,VK"}, "--to"},
        {{"--to", "JA", "--locations", "none.DAT"}, "none.DAT"},
        {{"--best", "--rx", "Nowhereland"}, "--rx"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(says);
        Folder folder;
        writeFile(folder.path() / "out.txt", "old");
        const auto r = predict(with(args, {"-o", "out.txt", "--hours", "12"}), folder);
        EXPECT_EQ(r.status(), 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("hfp_predict: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(readFile(folder.path() / "out.txt"), "old");
        EXPECT_EQ(folder.entries(), 4);
    }
}

// ---------------------------------------------------------------------------
// The face from values.

TEST(HamViews, BestOfModesTakesTheHighestReliabilityThenTheHigherSnr) {
    const auto row = [](int freq_index, float totrel, float snr, const char* hops) {
        OutputRow r{6, 12, {}, false};
        r.row.freqIndex = freq_index;
        r.row.TOTREL = totrel;
        r.row.SNR = snr;
        r.row.HOPTEXT = hops;
        r.row.MUFO = static_cast<float>(freq_index) * 5;
        return r;
    };
    std::vector<OutputRow> rows = {row(1, 40, 10, "1F"), row(1, 90, 3, "2F"), row(1, 90, 8, "3F"),
                                   row(2, 90, 20, "1F"), row(3, 0, 0, "")};
    rows.back().no_mode = true;
    rows.back().row.MUFO = 99;  // a no-mode row carries no MUF
    const OutputRow* b = bestOfModes(rows, 6, 12, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->row.HOPTEXT, "3F");
    EXPECT_EQ(bestOfModes(rows, 6, 12, 3), nullptr);
    EXPECT_EQ(bestOfModes(rows, 7, 12, 1), nullptr);
    EXPECT_EQ(pathMuf(rows, 6, 12), 10.0f);
    EXPECT_FALSE(pathMuf(rows, 6, 13).has_value());

    // An hour's best band: 2 beats 1 on S/N at the same reliability.
    Prediction p;
    p.run.freqs_mhz = {3.5f, 7.0f, 14.0f};
    p.run.months = {6};
    p.run.times = std::vector<float>{12, 13};
    p.rows = rows;
    const BestTable t = bestTableOf(p);
    ASSERT_EQ(t.hours.size(), 2u);
    ASSERT_TRUE(t.hours[0].best);
    EXPECT_EQ(t.hours[0].best->freqIndex, 2);
    EXPECT_FLOAT_EQ(*t.hours[0].fot_mhz, 8.5f);
    EXPECT_FALSE(t.hours[1].best);
    EXPECT_FALSE(t.hours[1].muf_mhz);
    EXPECT_NE(bestText(t).find("13:00     -     -  no band open"), std::string::npos)
        << bestText(t);
}

TEST(HamViews, ToWithoutHoursIsOfTheHourTheCallerGives) {
    Options o;
    o.to = "EU,JA";
    o.months = {3};
    const Defaults d = *deliveredDefaults(1);
    const Result<ToTable> t = toTable(o, d, Places::delivered(), 7);
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(t->times, std::vector<float>{7});
    ASSERT_EQ(t->rows.size(), 2u);
    EXPECT_EQ(t->rows[1].destination.name, "Japan (JA)");
    EXPECT_EQ(t->rows[1].cells.size(), 1u);
    EXPECT_EQ(t->rows[1].cells[0].size(), 9u);
    // No location file, no destinations.
    EXPECT_FALSE(toTable(o, d, Places(), 7));
}

// The matrix's cells take the maps' colour of their reliability, the no-mode
// grey where none propagates. The cell corners are the layout's: 270 px from
// the left (the names' column), 84 px from the top, 44 x 20 px each.
TEST(HamViews, TheMatrixColoursEachCellOnTheMapsScale) {
    ToTable t;
    t.month = 6;
    t.times = {14};
    t.bands_mhz = {7.0f, 14.0f, 21.0f};
    t.run.freqs_mhz = t.bands_mhz;
    ToRow row;
    row.destination.name = "Japan (JA)";
    std::vector<std::optional<PredictionRow>> cells(3);
    cells[0] = PredictionRow{};
    cells[0]->TOTREL = 10;
    cells[2] = PredictionRow{};
    cells[2]->TOTREL = 95;
    row.cells = {cells};
    t.rows = {row};
    const Result<std::string> png = renderToMatrix(t, ImageFormat::Png);
    ASSERT_TRUE(png) << png.error();
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{*png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->at + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->bytes.data() + r->at, length, data);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(s);
    const auto pixel = [&](int x, int y) {
        const unsigned char* p =
            cairo_image_surface_get_data(s) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s) +
            static_cast<std::ptrdiff_t>(x) * 4;
        return Rgb{p[2], p[1], p[0]};
    };
    const ColourScale scale = defaultScale(Figure::TotRel);
    EXPECT_EQ(pixel(270 + 3, 84 + 3), scaleColour(10, scale));
    EXPECT_EQ(pixel(270 + 44 + 3, 84 + 3), kNoModeColour);
    EXPECT_EQ(pixel(270 + 88 + 3, 84 + 3), scaleColour(95, scale));
    cairo_surface_destroy(s);
}

}  // namespace
}  // namespace mvx::predict
