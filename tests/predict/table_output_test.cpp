#include "formats/table_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "reports/smeter.h"
#include "text/utf8.h"

namespace mvx::predict {
namespace {

using nlohmann::json;

PredictionRow row(float freq, float rownumber, const char* hops, float snr, float mufo,
                  float dbuv) {
    PredictionRow r;
    r.FREQ = freq;
    r.ROWNUMBER = rownumber;
    r.HOPTEXT = hops;
    r.NOISEBW = -134;
    r.DBUV = dbuv;
    r.SIGDBW = -116;
    r.SNR = snr;
    r.SIGREL = 77;
    r.PATHREL = 100;
    r.TOTREL = 77;
    r.ELE = 5;
    r.MUFO = mufo;
    r.MSDEL = 15.625f;
    r.GAINSUM = .5f;
    return r;
}

// Station names with the characters CSV and JSON must escape, and a byte of
// an old code page.
RunInfo run() {
    RunInfo r;
    r.tx = {"Pr. Edward, \"Marion\" Is.", -46.88f, 37.72f, "Y", 0, 3};
    r.rx = {"Caf\xe9 \\ 42.35N 71.05W", 42.35f, -71.05f, "G", -3.5f, 2};
    r.long_path = true;
    r.distance_km = 12345.5f;
    r.bearing_deg = 271;
    r.back_bearing_deg = 95;
    r.ssn = 104.9912f;
    r.sfn = 150;
    r.power_kw = .1f;
    r.bandwidth_hz = 2400;
    r.snr_db = -.5f;
    r.min_elevation_deg = 3;
    r.f2_height_km = 327.5f;
    r.e_height_km = 115;
    r.freqs_mhz = {7, 14.1f};
    r.months = {6, 12};
    r.times = std::vector<float>{0, 14.3f};
    r.modes.kind = ModeChoice::Kind::HopList;
    r.modes.hops = {{2, 0}, {1, 1}};
    return r;
}

std::vector<OutputRow> rows() {
    return {
        {6, 0, row(7, 1, "2F", 12, 9.75f, 5)},
        {6, 14.3f, row(14.1f, 1, "F", -4, 17.25f, 49)},
        {12, 14.3f, row(14.1f, 2, "1F1E", 0, .25f, -20)},
    };
}

const char* const kColumns[] = {
    "month",       "time_utc",   "freq_mhz", "mode",       "hops",        "noise_dbw",
    "signal_dbuv", "signal_dbw", "snr_db",   "sigrel_pct", "pathrel_pct", "totrel_pct",
    "takeoff_deg", "smeter",     "mufo_mhz", "delay_ms",   "gain_dbi",    "tx_name",
    "tx_lat_deg",  "tx_lon_deg", "rx_name",  "rx_lat_deg", "rx_lon_deg",  "path"};

// The number or text a row holds in the column, as the reader should get it.
json expected(const OutputRow& o, const RunInfo& r, std::string_view column) {
    const PredictionRow& p = o.row;
    const std::pair<std::string_view, json> cells[] = {
        {"month", o.month},
        {"time_utc", clockText(o.time)},
        {"freq_mhz", p.FREQ},
        {"mode", p.ROWNUMBER},
        {"hops", p.HOPTEXT},
        {"noise_dbw", p.NOISEBW},
        {"signal_dbuv", p.DBUV},
        {"signal_dbw", p.SIGDBW},
        {"snr_db", p.SNR},
        {"sigrel_pct", p.SIGREL},
        {"pathrel_pct", p.PATHREL},
        {"totrel_pct", p.TOTREL},
        {"takeoff_deg", p.ELE},
        {"smeter", smeterText(p.DBUV)},
        {"mufo_mhz", p.MUFO},
        {"delay_ms", p.MSDEL},
        {"gain_dbi", p.GAINSUM},
        {"tx_name", utf8Text(r.tx.name)},
        {"tx_lat_deg", r.tx.lat_deg},
        {"tx_lon_deg", r.tx.lon_east_deg},
        {"rx_name", utf8Text(r.rx.name)},
        {"rx_lat_deg", r.rx.lat_deg},
        {"rx_lon_deg", r.rx.lon_east_deg},
        {"path", r.long_path ? "long" : "short"},
    };
    for (const auto& [name, value] : cells)
        if (name == column) return value;
    ADD_FAILURE() << "no column " << column;
    return nullptr;
}

// A read-back cell equals what was written: texts exactly, numbers as the
// same single-precision value.
void expectCell(const json& want, const std::string& got_text, std::string_view column) {
    SCOPED_TRACE(std::string(column));
    if (want.is_string()) {
        EXPECT_EQ(got_text, want.get<std::string>());
    } else {
        EXPECT_EQ(static_cast<float>(std::stod(got_text)), want.get<float>());
    }
}

std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("mvx_predict_" + std::to_string(::getpid()) + "_" + name);
}

TEST(TableOutput, CsvReadBackByPythonsCsvModule) {
#ifndef MVX_PYTHON3
    GTEST_SKIP() << "python3 was not found when the build was configured";
#else
    const RunInfo r = run();
    const auto rs = rows();
    const std::string csv = csvText(r, rs);
    const auto in = tempFile("rows.csv"), out = tempFile("rows.json");
    std::ofstream(in, std::ios::binary) << csv;
    // The csv module with newline="" reads RFC 4180 text; strict UTF-8 refuses
    // a byte of an old code page, and the JSON it writes is plain ASCII.
    const std::string script =
        "import csv,json,sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:\n"
        "    rows = list(csv.reader(f, strict=True))\n"
        "with open(sys.argv[2], 'w') as f:\n"
        "    json.dump(rows, f)\n";
    const auto script_file = tempFile("read_csv.py");
    std::ofstream(script_file) << script;
    const std::string command = std::string(MVX_PYTHON3) + " " + script_file.string() + " " +
                                in.string() + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream read(out, std::ios::binary);
    std::stringstream text;
    text << read.rdbuf();
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(script_file);
    const json table = json::parse(text.str());

    ASSERT_EQ(table.size(), rs.size() + 1);
    ASSERT_EQ(table[0].size(), std::size(kColumns));
    for (std::size_t c = 0; c < std::size(kColumns); ++c) EXPECT_EQ(table[0][c], kColumns[c]);
    for (std::size_t i = 0; i < rs.size(); ++i) {
        ASSERT_EQ(table[i + 1].size(), std::size(kColumns));
        for (std::size_t c = 0; c < std::size(kColumns); ++c)
            expectCell(expected(rs[i], r, kColumns[c]), table[i + 1][c].get<std::string>(),
                       kColumns[c]);
    }
    // LF line ends, as any other text on standard output.
    EXPECT_EQ(csv.find('\r'), std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(rs.size() + 1));
    EXPECT_EQ(csv.back(), '\n');
#endif
}

// An hour and frequency without a mode has a row of its own, "none" as its
// mode and nothing as its figures, between the rows around it.
TEST(TableOutput, ATimeAndFrequencyWithoutAModeHasANoneRow) {
    const RunInfo r = run();
    std::vector<OutputRow> rs = rows();
    OutputRow none{6, 14.3f, {}, true};
    none.row.FREQ = 7;
    none.row.freqIndex = 1;
    rs.insert(rs.begin() + 1, none);

    const std::string csv = csvText(r, rs);
    std::vector<std::string> lines;
    std::istringstream in(csv);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), rs.size() + 1);
    EXPECT_EQ(lines[2].rfind("6,14:30,7,none,,,,,,,,,,,,,,\"Pr. Edward, ", 0), 0u) << lines[2];
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), ','),
              std::count(lines[1].begin(), lines[1].end(), ','));
    EXPECT_EQ(lines[3].rfind("6,14:30,14.1,1,F,", 0), 0u) << lines[3];

    const json doc = json::parse(jsonText(r, rs));
    ASSERT_EQ(doc["rows"].size(), rs.size());
    const json& got = doc["rows"][1];
    EXPECT_EQ(got.size(), 17u);
    EXPECT_EQ(got["month"], 6);
    EXPECT_EQ(got["time_utc"], "14:30");
    EXPECT_EQ(got["freq_mhz"], 7);
    EXPECT_EQ(got["mode"], "none");
    for (const char* c : {"hops", "noise_dbw", "snr_db", "totrel_pct", "smeter", "mufo_mhz",
                          "delay_ms", "gain_dbi"})
        EXPECT_TRUE(got[c].is_null()) << c;
    EXPECT_EQ(doc["rows"][0]["mode"], 1);
}

TEST(TableOutput, JsonParsedByARealParser) {
    const RunInfo r = run();
    const auto rs = rows();
    const json doc = json::parse(jsonText(r, rs));
    EXPECT_EQ(doc["program"], "hfp_predict");
    EXPECT_EQ(doc["version"], std::string(programVersion()));
    const json& in = doc["inputs"];
    EXPECT_EQ(in["tx"]["name"], r.tx.name);
    EXPECT_EQ(in["rx"]["name"], "Caf\xc3\xa9 \\ 42.35N 71.05W");  // Latin-1 byte as UTF-8
    EXPECT_EQ(in["tx"]["lat"].get<float>(), -46.88f);
    EXPECT_EQ(in["tx"]["lon"].get<float>(), 37.72f);
    EXPECT_EQ(in["rx"]["lon"].get<float>(), -71.05f);
    EXPECT_EQ(in["rx"]["antenna"], "G");
    EXPECT_EQ(in["rx"]["gain_dbi"].get<float>(), -3.5f);
    EXPECT_EQ(in["tx"]["noise"], 3);
    EXPECT_EQ(in["path"], "long");
    EXPECT_EQ(in["distance_km"].get<float>(), 12345.5f);
    EXPECT_EQ(in["bearing_deg"], 271);
    EXPECT_EQ(in["back_bearing_deg"], 95);
    EXPECT_EQ(in["ssn"].get<float>(), 104.9912f);
    EXPECT_EQ(in["power_kw"].get<float>(), .1f);
    EXPECT_EQ(in["snr_db"].get<float>(), -.5f);
    EXPECT_EQ(in["freqs_mhz"].get<std::vector<float>>(), r.freqs_mhz);
    EXPECT_EQ(in["months"].get<std::vector<int>>(), r.months);
    EXPECT_EQ(in["times_utc"], json({"00:00", "14:30"}));
    EXPECT_EQ(in["form"], "times");
    EXPECT_EQ(in["modes"], json::parse(R"({"kind":"hops","hops":[{"f":2,"e":0},{"f":1,"e":1}]})"));

    ASSERT_EQ(doc["rows"].size(), rs.size());
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const json& got = doc["rows"][i];
        EXPECT_EQ(got.size(), 17u);  // the row columns of the CSV
        for (const char* c : kColumns) {
            if (!got.contains(c)) continue;
            const json want = expected(rs[i], r, c);
            if (want.is_string()) {
                EXPECT_EQ(got[c], want) << c;
            } else {
                EXPECT_EQ(got[c].get<float>(), want.get<float>()) << c;
            }
        }
    }
}

// Names as location files, settings and the command line give them: UTF-8,
// an old code page, broken UTF-8, control characters, spreadsheet formulas.
TEST(TableOutput, EveryNameLeavesAsValidUtf8AndCsvFormulasAsText) {
    const struct {
        std::string name, utf8, csv;
    } cases[] = {
        {"S\xC3\xA3o Tom\xC3\xA9", "S\xC3\xA3o Tom\xC3\xA9", "S\xC3\xA3o Tom\xC3\xA9"},
        {"S\xE3o Tom\xE9", "S\xC3\xA3o Tom\xC3\xA9", "S\xC3\xA3o Tom\xC3\xA9"},
        {"Q\xED\xA0\x80", "Q\xC3\xAD\xC2\xA0\xC2\x80", "Q\xC3\xAD\xC2\xA0\xC2\x80"},
        {"Q\xC0\xAF", "Q\xC3\x80\xC2\xAF", "Q\xC3\x80\xC2\xAF"},
        {"Q\xF4\x90\x80\x80", "Q\xC3\xB4\xC2\x90\xC2\x80\xC2\x80",
         "Q\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"a\x01b\x1f\"\\", "a\x01b\x1f\"\\", "\"a\x01b\x1f\"\"\\\""},
        {"=HYPERLINK(\"x\")", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "+1", "\"'+1\""},
        {"-Q1", "-Q1", "\"'-Q1\""},
        {"@A1", "@A1", "\"'@A1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        RunInfo r = run();
        r.tx.name = c.name;
        const auto rs = rows();
        json doc;
        ASSERT_NO_THROW(doc = json::parse(jsonText(r, rs)));  // the parser checks UTF-8
        EXPECT_EQ(doc["inputs"]["tx"]["name"], c.utf8);

        const std::string csv = csvText(r, rs);
        EXPECT_TRUE(isValidUtf8(csv));
        // The second line: the row's figures, then the transmitter's name and
        // its coordinates, a negative number left a bare number.
        const std::size_t line = csv.find("\r\n") + 2;
        EXPECT_NE(csv.find("," + c.csv + ",-46.88,37.72,", line), std::string::npos) << csv;
    }
}

TEST(TableOutput, JsonShapesOfTheOtherChoices) {
    RunInfo r = run();
    r.times.reset();
    r.modes = ModeChoice{};
    r.modes.count = 3;
    json doc = json::parse(jsonText(r, {}));
    // Without --hours the times are still a list, the 24 hours, and the form
    // says whose they are.
    json hours = json::array();
    for (int h = 0; h < 24; ++h) hours.push_back((h < 10 ? "0" : "") + std::to_string(h) + ":00");
    EXPECT_EQ(doc["inputs"]["times_utc"], hours);
    EXPECT_EQ(doc["inputs"]["form"], "24-hour table");
    EXPECT_EQ(doc["inputs"]["modes"], json::parse(R"({"kind":"count","count":3})"));
    EXPECT_TRUE(doc["rows"].empty());
    r.modes.kind = ModeChoice::Kind::SingleE;
    r.distance_km = std::numeric_limits<float>::infinity();
    doc = json::parse(jsonText(r, {}));
    EXPECT_EQ(doc["inputs"]["modes"]["kind"], "single_e");
    EXPECT_TRUE(doc["inputs"]["distance_km"].is_null());
}

TEST(TableOutput, NumberAndClockTexts) {
    const std::pair<float, const char*> numbers[] = {
        {.5f, "0.5"},   {-.5f, "-0.5"}, {14.3f, "14.3"},
        {-134, "-134"}, {0, "0"},       {1.5e7f, "1.5E+07"},
    };
    for (const auto& [v, text] : numbers) {
        EXPECT_EQ(jsonNumber(v), text);
        EXPECT_EQ(json::parse(jsonNumber(v)).get<float>(), v);
    }
    const std::pair<float, const char*> clocks[] = {
        {0, "00:00"},
        {14.3f, "14:30"},
        {9.05f, "09:05"},
        {23.59f, "23:59"},
        {24, "24:00"},
        // Outside two digits each, as the formatter writes them.
        {123.5f, "123:50"},
        {-1.5f, "-2:50"},
        {9.999f, "09:100"},
    };
    for (const auto& [v, text] : clocks) EXPECT_EQ(clockText(v), text);
}

TEST(TableOutput, FigureValues) {
    PredictionRow p = row(14, 1, "2F", -7, 17.5f, 49);
    EXPECT_EQ(*figureValue(p, Figure::Snr), -7);
    EXPECT_EQ(*figureValue(p, Figure::Mufo), 17.5f);
    EXPECT_EQ(*figureValue(p, Figure::SMeter), 11);
    p.DBUV = 4;  // S4: 1 < 4 <= 7
    EXPECT_EQ(*figureValue(p, Figure::SMeter), 4);
    EXPECT_FALSE(figureValue(p, Figure::Hops));
    EXPECT_EQ(*figureValue(p, Figure::TotRel), 77);
}

}  // namespace
}  // namespace mvx::predict
