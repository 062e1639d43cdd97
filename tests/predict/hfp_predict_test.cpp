// hfp_predict as a program: its summary and printer pages byte for byte
// against the files the interactive program writes for the same inputs, its
// CSV and JSON read back by real readers, its pictures decoded, and every
// way it refuses.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "hf/map_compute.h"
#include "hf/options.h"
#include "render/heatmap.h"
#include "tests/support/devices.h"
#include "tests/support/file_bytes.h"
#include "tests/support/process.h"
#include "tests/support/program_rig.h"
#include "text/numtext.h"
#include "text/utf8.h"

namespace mvx::predict {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

const std::string kSource = MVX_SOURCE_DIR;

// A scratch folder holding the delivered settings, with the summary file
// switched on so that hfp_mvx writes it.
class Folder {
  public:
    // The process id and the counter together give each Folder its own path, also when several
    // test programs run at once. The edit of the settings relies on the exact text of the
    // delivered file: if the switch were written differently, find would return npos and replace
    // would throw, so the test would stop here and not later at a missing summary file.
    Folder() {
        static std::atomic<int> n{0};
        path_ = fs::temp_directory_path() /
                ("hfp_predict_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::create_directories(path_);
        std::string settings = readFile(kSource + "/data/HFP_MVX.DEF");
        const std::string off = "\"N\",\"HFP_24HR.DAT\"";
        settings.replace(settings.find(off), off.size(), "\"Y\",\"HFP_24HR.DAT\"");
        writeFile(path_ / "HFP_MVX.DEF", settings);
        fs::copy_file(kSource + "/data/MVX_DISP.DEF", path_ / "MVX_DISP.DEF");
        fs::copy_file(kSource + "/data/HFP_CTY.DAT", path_ / "HFP_CTY.DAT");
    }
    ~Folder() {
        // With an error code remove_all does not throw for a file it cannot delete; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return readFile(path_ / name); }

  private:
    fs::path path_;
};

testing::ProcessResult run(const std::vector<std::string>& argv, const Folder& folder,
                           const std::string& input = "") {
    return testing::runInFolder(argv, folder.path().string(), input,
                                std::chrono::milliseconds(20000));
}

testing::ProcessResult predict(std::vector<std::string> args, const Folder& folder) {
    args.insert(args.begin(), MVX_HFP_PREDICT);
    return run(args, folder);
}

// ---------------------------------------------------------------------------
// Byte for byte against hfp_mvx.

struct SameAsInteractive {
    // Goes into the failure trace, to tell the cases of a table apart.
    const char* name;
    const char* answers;  // typed into hfp_mvx, one per line
    std::vector<std::string> args;
    const char* shows;  // in the file: the answers did what the case means
};

// Start-up: month and flux at the welcome screen, the two remembered presets.
#define STARTUP "\n\n\n\n"

// Each case is run twice in one folder: first the interactive program with typed answers, which
// leaves HFP_24HR.DAT behind, then hfp_predict with the options that should mean the same. The
// outputs are compared as bytes, line ends included.
TEST(HfpPredict, SummaryIsTheSummaryFileOfTheInteractiveProgram) {
    // Neighbouring string literals join into one input, so every \n counts as one ENTER and a
    // missing one shifts all later answers to the wrong prompt. The second case leaves out STARTUP
    // because it answers those four prompts itself: 6 for the month, 160 for the flux, then two
    // ENTERs for the presets. When a prompt is added to hfp_mvx, the answers here have to follow.
    const SameAsInteractive cases[] = {
        // ENTER everywhere; the main menu's default is the time step's default, the summary.
        {"defaults",
         STARTUP "\n\n"
                 "\n\n\n\n",
         {},
         "S/N(dB)"},
        {"welcome month and flux",
         "6\n160\n\n\n"
         "\n\n"
         "\n\n\n\n",
         {"--month", "6", "--sfn", "160"},
         "Mon=  6 "},
        // Choice 1: new presets and the long path, then the guided sequence runs the summary.
        {"presets, long path",
         STARTUP "1\nN\n5\n\n17\nL\n"
                 "\n\n\n\n",
         {"--tx", "5", "--rx", "17", "--path", "long"},
         "(L PATH)"},
        {"display types",
         STARTUP "17\nY\n2\n8\n3\nN\n"
                 "\n\n"
                 "\n\n",
         {"--figures", "smeter,totrel"},
         "S Mtr+dB"},
        // Station variables, solar index, heights and elevation, separate frequencies.
        {"every station value",
         STARTUP "5\nN\n1\n3\n6\n6\nN\n1\nN\n2400\n10\n1.5\nS\n150\n"
                 "12\nY\n320\n110\n5\n\n"
                 "3\n1\n3\n7.1\n14.2\n21.3\n\nN\n"
                 "\n\n\n\n",
         {"--tx-noise",      "1",
          "--rx-noise",      "3",
          "--tx-antenna",    "G",
          "--tx-gain",       "6",
          "--rx-antenna",    "Y",
          "--bandwidth",     "2400",
          "--snr",           "10",
          "--power",         "1.5",
          "--ssn",           "150",
          "--f2-height",     "320",
          "--e-height",      "110",
          "--min-elevation", "5",
          "--freqs",         "7.1,14.2,21.3"},
         "BW= 2400 "},
    };
    for (const SameAsInteractive& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        // The result of this run is not looked at; the file it leaves is the evidence.
        run({MVX_HFP_MVX}, folder, c.answers);
        const std::string expected = folder.file("HFP_24HR.DAT");
        // Guards against answers that went to the wrong prompts: both programs could then agree on
        // the defaults and the case would prove nothing.
        ASSERT_NE(expected.find(c.shows), std::string::npos) << expected.substr(0, 2000);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "summary"});
        const auto r = predict(args, folder);
        ASSERT_EQ(r.status(), 0) << r.err;
        // hfp_mvx goes on to the main menu after the tables; the first summary is ours.
        ASSERT_GE(expected.size(), r.out.size());
        // A prefix comparison alone would also accept output cut short. The next check closes that
        // gap: the last 82 bytes must be the 80 dashes and CR LF that end the table.
        EXPECT_EQ(r.out, expected.substr(0, r.out.size()));
        EXPECT_EQ(r.out.substr(r.out.size() - 82), std::string(80, '-') + "\r\n");
    }
}

TEST(HfpPredict, PagesAreThePrinterPagesOfTheInteractiveProgram) {
    // After the printout: ENTER to every prompt until the input ends.
    const std::string more(24, '\n');
    const SameAsInteractive cases[] = {
        {"one time", STARTUP "\n14\n\nP\n", {"--hours", "14"}, "T= 1400 UT"},
        {"hop list",
         STARTUP "\n14.30\n11\n3\n2,0\n1,1\n0,3\nP\n",
         {"--hours", "14.30", "--hops", "2F,1F1E,3E"},
         "Mode= 3 "},
        {"single E hop", STARTUP "\n8\n12\nP\n", {"--hours", "8", "--single-e"}, "T= 800 UT"},
        // The menu cuts a typed moment to hundredths, 18.3 to 18:29; the
        // command line's moments keep their minutes.
        {"months, moments, three modes",
         STARTUP "4\n14\n2\n3\n9\n26\n2\n6\n18.3\n3\nP\n",
         {"--month", "3,9", "--hours", "6,18:29", "--modes", "3"},
         "T= 1829 UT"},
        {"presets, long path",
         STARTUP "1\nN\n12\n\n20\nL\nQ\n\n21\n2\nP\n",
         {"--tx", "12", "--rx", "20", "--path", "long", "--hours", "21", "--modes", "2"},
         "(L PATH)"},
        {"every station value",
         STARTUP "5\nN\n1\n3\n6\n6\nN\n1\nN\n2400\n10\n1.5\nS\n150\n"
                 "12\nY\n320\n110\n5\n\n"
                 "\n9\n\nP\n",
         {"--tx-noise",  "1",   "--rx-noise",   "3",   "--tx-antenna",    "G",
          "--tx-gain",   "6",   "--rx-antenna", "Y",   "--bandwidth",     "2400",
          "--snr",       "10",  "--power",      "1.5", "--ssn",           "150",
          "--f2-height", "320", "--e-height",   "110", "--min-elevation", "5",
          "--hours",     "9"},
         "BW(Hz)=  2400  SNR Req=  10"},
    };
    for (const SameAsInteractive& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        run({MVX_HFP_MVX}, folder, c.answers + more);
        const std::string expected = folder.file("HFP_PRN.TXT");
        ASSERT_NE(expected.find(c.shows), std::string::npos) << expected.substr(0, 2000);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "pages"});
        const auto r = predict(args, folder);
        ASSERT_EQ(r.status(), 0) << r.err;
        EXPECT_EQ(r.out, expected);
    }
}

// ---------------------------------------------------------------------------
// CSV and JSON hold the summary's numbers.

// The cells of the summary's first table: hour -> frequency index -> text.
std::map<int, std::map<int, std::string>> summaryCells(const std::string& summary, int freqs) {
    // The hour is not read from the text: the first line after the heading is hour 0, the next
    // hour 1, and so on for 24 lines. Blank cells are left out of the map, so finding a key means
    // that the table shows a value there.
    std::map<int, std::map<int, std::string>> cells;
    std::istringstream in(summary);
    std::string line;
    std::getline(in, line);  // heading
    for (int hour = 0; hour < 24 && std::getline(in, line); ++hour) {
        for (int i = 1; i <= freqs; ++i) {
            // Columns are 6 wide and the first begins at offset 13, the second at 19, the ninth at
            // 61. A line that ends earlier has no further cells.
            const std::size_t from = static_cast<std::size_t>(6 * i + 7);
            if (from >= line.size()) break;
            std::string cell = line.substr(from, 6);
            // An all-blank cell works too: the search gives npos, the erase empties the string,
            // and in the next line npos + 1 becomes 0, which erases nothing more. The CR is
            // stripped there because getline removes only the LF.
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(" \r") + 1);
            if (!cell.empty()) cells[hour][i] = cell;
        }
    }
    return cells;
}

std::string numberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

TEST(HfpPredict, CsvAndJsonReadBackHoldTheSummaryNumbers) {
#ifndef MVX_PYTHON3
    GTEST_SKIP() << "python3 was not found when the build was configured";
#else
    Folder folder;
    const std::vector<std::string> common = {"--tx", "FN31pr", "--rx", "JA", "--month", "6"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), common.begin(), common.end());
        return more;
    };
    const auto summary = predict(with({"-f", "summary", "--figures", "snr"}), folder);
    ASSERT_EQ(summary.status(), 0) << summary.err;
    const auto cells = summaryCells(summary.out, 9);
    ASSERT_FALSE(cells.empty());

    const auto csv = predict(with({"-f", "csv", "-o", "p.csv"}), folder);
    ASSERT_EQ(csv.status(), 0) << csv.err;
    // Python's csv module reads it; JSON carries its records to the parser.
    const auto parsed = run({MVX_PYTHON3, "-c",
                             "import csv, json, sys\n"
                             "rows = list(csv.DictReader(open('p.csv', newline='')))\n"
                             "print(json.dumps(rows))\n"},
                            folder);
    ASSERT_EQ(parsed.status(), 0) << parsed.err;
    const auto csv_rows = nlohmann::json::parse(parsed.out);

    const auto json = predict(with({"-f", "json"}), folder);
    ASSERT_EQ(json.status(), 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    const auto& json_rows = doc.at("rows");
    ASSERT_EQ(json_rows.size(), csv_rows.size());
    EXPECT_NEAR(doc.at("inputs").at("tx").at("lon").get<double>(), -72.70834, 1e-5);
    EXPECT_EQ(doc.at("inputs").at("rx").at("name"), "Japan (JA)");

    // Every propagating cell of the table is a row of the lowest mode, and
    // every such row a cell; every blank cell is a row without a mode.
    const std::vector<float>& bands = allBandsMhz();
    std::size_t rows_seen = 0, no_mode = 0;
    for (std::size_t k = 0; k < csv_rows.size(); ++k) {
        const auto& c = csv_rows[k];
        const auto& j = json_rows[k];
        const int hour = std::stoi(c.at("time_utc").get<std::string>().substr(0, 2));
        const double freq = std::stod(c.at("freq_mhz").get<std::string>());
        int index = 0;
        for (std::size_t i = 0; i < bands.size(); ++i)
            if (static_cast<double>(bands[i]) == static_cast<double>(static_cast<float>(freq)))
                index = static_cast<int>(i) + 1;
        ASSERT_NE(index, 0) << freq;
        ASSERT_EQ(c.at("month"), "6");
        if (c.at("mode") == "none") {
            EXPECT_FALSE(cells.contains(hour) && cells.at(hour).contains(index))
                << hour << " " << freq;
            EXPECT_EQ(c.at("snr_db"), "");
            EXPECT_EQ(c.at("hops"), "");
            EXPECT_EQ(j.at("mode"), "none");
            EXPECT_TRUE(j.at("snr_db").is_null());
            ++no_mode;
            continue;
        }
        ASSERT_EQ(c.at("mode"), "1");
        ASSERT_EQ(c.at("tx_lon_deg"), "-72.70834");
        ASSERT_TRUE(cells.contains(hour) && cells.at(hour).contains(index)) << hour << " " << freq;
        EXPECT_EQ(c.at("snr_db"), cells.at(hour).at(index)) << hour << " " << freq;
        EXPECT_EQ(numberText(j.at("snr_db").get<double>()), cells.at(hour).at(index));
        EXPECT_EQ(j.at("hops"), c.at("hops"));
        EXPECT_EQ(numberText(j.at("signal_dbuv").get<double>()), c.at("signal_dbuv"));
        ++rows_seen;
    }
    std::size_t cell_count = 0;
    for (const auto& [hour, row] : cells) cell_count += row.size();
    EXPECT_EQ(rows_seen, cell_count);
    EXPECT_GT(no_mode, 0u);  // June to Japan has closed hours on the top bands
    EXPECT_EQ(rows_seen + no_mode, 24 * bands.size());
#endif
}

// Gives the same two places once by preset number and once as coordinates, in both accepted
// spellings: letters for the hemisphere, and signs, where west is negative. Only the names shown
// in the output may differ.
TEST(HfpPredict, PlacesByValueGiveThePresetsNumbers) {
    // Preset 4 lies at 39N 77W and preset 14 at 51.5N 0.2W.
    Folder folder;
    const auto preset = predict({"--tx", "4", "--rx", "14", "-f", "csv"}, folder);
    const auto coords = predict({"--tx", "39N,77W", "--rx", "51.5,-0.2", "-f", "csv"}, folder);
    ASSERT_EQ(preset.status(), 0) << preset.err;
    ASSERT_EQ(coords.status(), 0) << coords.err;
    // Everything but the station names (columns 18 and 21).
    auto numbers = [](const std::string& csv) {
        std::string out;
        std::istringstream in(csv);
        for (std::string line; std::getline(in, line);) {
            std::stringstream fields(line);
            int column = 0;
            for (std::string f; std::getline(fields, f, ',');)
                if (++column != 18 && column != 21) out += f + ",";
            out += "\n";
        }
        return out;
    };
    EXPECT_NE(preset.out.find(",East Coast (USA),"), std::string::npos);
    EXPECT_NE(coords.out.find(",39N 77W,"), std::string::npos);
    EXPECT_EQ(numbers(preset.out), numbers(coords.out));
    // Two empty outputs would also compare equal, so the CSV has to have a good number of lines.
    EXPECT_GT(std::count(preset.out.begin(), preset.out.end(), '\n'), 100);
}

// The fields of the first row after a CSV's header.
std::vector<std::string> firstRow(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string f; std::getline(ss, f, ',');) fields.push_back(f);
    return fields;
}

TEST(HfpPredict, PrefixesAndCallsignsResolveInAFreshFolderFromTheDeliveredFile) {
    // No location file here: the delivered one, built in, as the settings are.
    Folder folder;
    fs::remove(folder.path() / "HFP_CTY.DAT");
    struct Case {
        const char* rx;
        const char* name;  // rx_name
        const char* lat;   // rx_lat_deg
    };
    const Case cases[] = {
        {"JA", "Japan (JA)", "36.4"},
        {"Japan", "Japan", "35.75"},  // the preset, named as hfp_mvx names it
        {"JA1ABC", "Japan (JA)", "36.4"},
        {"JA1ABC/P", "Japan (JA)", "36.4"},
        {"W", "United States of America (K)", "37.6"},
        {"W6", "United States of America (K)", "37.6"},
        {"W6/JA1ABC", "United States of America (K)", "37.6"},
        {"VK2", "Australia (VK)", "-23.7"},
        {"KL7", "Alaska (KL)", "61.4"},
        {"conway", "Conway Reef (3D2/c)", "-22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rx);
        const auto r = predict(
            {"--tx", "FN42", "--rx", c.rx, "--hours", "12", "--freqs", "14", "-f", "csv"}, folder);
        ASSERT_EQ(r.status(), 0) << r.err;
        const auto row = firstRow(r.out);
        ASSERT_EQ(row.size(), 24u) << r.out;
        EXPECT_EQ(row[20], c.name);
        EXPECT_EQ(row[21], c.lat);
    }
    // The same names in every form: JSON, the summary table, a map's data.
    const auto json =
        predict({"--tx", "FN42", "--rx", "JA", "--hours", "12", "-f", "json"}, folder);
    ASSERT_EQ(json.status(), 0) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out).at("inputs").at("rx").at("name"), "Japan (JA)");
    const auto summary = predict({"--tx", "FN42", "--rx", "JA", "-f", "summary"}, folder);
    ASSERT_EQ(summary.status(), 0) << summary.err;
    EXPECT_NE(summary.out.find("Japan (JA)"), std::string::npos);
    const auto map = predict({"--map", "--tx", "JA", "--grid", "10", "--hours", "12", "--freqs",
                              "14", "-f", "json", "--mark", "VK2,W6", "-o", "m.json"},
                             folder);
    ASSERT_EQ(map.status(), 0) << map.err;
    EXPECT_EQ(nlohmann::json::parse(folder.file("m.json")).at("map").at("transmitter").at("name"),
              "Japan (JA)");
    // A location file named and missing: the message says where places come from.
    const auto missing = predict({"--rx", "JA", "--locations", "nowhere.DAT"}, folder);
    EXPECT_EQ(missing.status(), 2);
    for (const char* says : {"nowhere.DAT", "--locations", "hfp_mvx --init"})
        EXPECT_NE(missing.err.find(says), std::string::npos) << missing.err;
}

TEST(HfpPredict, LocationsMayBeACountryFileInTheCtyDatFormat) {
    Folder folder;
    writeFile(folder.path() / "cty.dat",
              "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
              "    JA,7J,=JA1XYZ/P<35.00/-135.00>;\n"
              "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
              "    K,N,W,=W6XYZ(3)[6]<34.05/118.25>;\n");
    const std::tuple<const char*, const char*, double> cases[] = {
        {"JA", "Japan (JA)", 36.4},
        {"7J3AB", "Japan (JA)", 36.4},
        {"JA1XYZ/P", "Japan (JA)", 35},
        {"W6XYZ", "United States of America (K)", 34.05},
        {"W6ABC", "United States of America (K)", 37.6},
    };
    for (const auto& [rx, name, lat] : cases) {
        SCOPED_TRACE(rx);
        const auto r = predict(
            {"--rx", rx, "--locations", "cty.dat", "--hours", "12", "--freqs", "14", "-f", "json"},
            folder);
        ASSERT_EQ(r.status(), 0) << r.err;
        const auto station = nlohmann::json::parse(r.out).at("inputs").at("rx");
        EXPECT_EQ(station.at("name"), name);
        EXPECT_NEAR(station.at("lat").get<double>(), lat, 1e-5);
    }
    writeFile(folder.path() / "bad.dat",
              "Japan:  25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n    JA,7J(41);\n");
    const auto bad = predict({"--rx", "JA", "--locations", "bad.dat"}, folder);
    EXPECT_EQ(bad.status(), 2);
    EXPECT_NE(bad.err.find("bad.dat line 2: alias \"7J(41)\" of Japan: CQ zone"), std::string::npos)
        << bad.err;
}

// ---------------------------------------------------------------------------
// Units and forms of the command line and of what it writes.

std::vector<std::vector<std::string>> csvRows(const std::string& text);
std::size_t column(const std::vector<std::string>& header, const std::string& name);

std::string versionOf(const testing::ProcessResult& r) {
    // "hfp_predict (SKIPCAST MVX) 2.40\n"
    const std::size_t blank = r.out.rfind(' ');
    return r.out.substr(blank + 1, r.out.size() - blank - 2);
}

TEST(HfpPredict, PowerInWattsAndTimesAsClocksMeanWhatTheySay) {
    Folder folder;
    const std::vector<std::string> common = {"--rx",    "JA",    "--month", "6",
                                             "--freqs", "14,21", "-f",      "csv"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), common.begin(), common.end());
        const auto r = predict(more, folder);
        EXPECT_EQ(r.status(), 0) << r.err;
        return r.out;
    };
    // A bare number is kW; 100W is the delivered 0.1 kW.
    const std::string watts = with({"--power", "100W", "--hours", "12"});
    EXPECT_EQ(watts, with({"--power", ".1", "--hours", "12"}));
    EXPECT_EQ(watts, with({"--power", "0.1KW", "--hours", "12"}));
    EXPECT_NE(watts, with({"--power", "100", "--hours", "12"}));
    // HH:MM is the moment HH.MM names; 12.5 stays 12:50.
    const std::string clock = with({"--hours", "12:30,6-7/0:30"});
    EXPECT_EQ(clock, with({"--hours", "12.30,6-7/0.30"}));
    for (const char* t : {"\n6,12:30,14,", "\n6,06:00,14,", "\n6,06:30,14,", "\n6,07:00,14,"})
        EXPECT_NE(clock.find(t), std::string::npos) << t;
    EXPECT_NE(with({"--hours", "12.5"}).find("\n6,12:50,14,"), std::string::npos);

    // Separate moments keep their minutes: the menu's cut to hundredths took
    // the float nearest 18.30 to 18:29 and 0.59 to 0:58.
    auto labels = [&](const std::string& hours) {
        std::vector<std::string> out;
        std::istringstream in(with({"--hours", hours}));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            if (line.substr(7, 4) == ",14,") out.push_back(line.substr(2, 5));
        return out;
    };
    std::vector<std::string> minutes;
    minutes.reserve(50);
    for (int m = 0; m < 50; ++m)
        minutes.push_back(m < 10 ? "18:0" + std::to_string(m) : "18:" + std::to_string(m));
    EXPECT_EQ(labels("18:00-18:49/0:01"), minutes);
    EXPECT_EQ(labels("12,18:30,18.30,0:53,0.59,1:59,20:47,23:59"),
              (std::vector<std::string>{"12:00", "18:30", "18:30", "00:53", "00:59", "01:59",
                                        "20:47", "23:59"}));
}

TEST(HfpPredict, OneVersionOneTimesShapeAndLfLineEndsForCsvAndJson) {
    Folder folder;
    const std::string version = versionOf(predict({"--version"}, folder));
    ASSERT_FALSE(version.empty());
    const auto point = predict({"--rx", "JA", "--month", "6", "-f", "json"}, folder);
    ASSERT_EQ(point.status(), 0) << point.err;
    const auto doc = nlohmann::json::parse(point.out);
    EXPECT_EQ(doc.at("version"), version);
    // Without --hours the times are still a list: the 24 hours.
    const auto& times = doc.at("inputs").at("times_utc");
    ASSERT_TRUE(times.is_array());
    ASSERT_EQ(times.size(), 24u);
    EXPECT_EQ(times.front(), "00:00");
    EXPECT_EQ(times.back(), "23:00");
    EXPECT_EQ(doc.at("inputs").at("form"), "24-hour table");
    const auto listed =
        nlohmann::json::parse(predict({"--rx", "JA", "--hours", "6:30", "-f", "json"}, folder).out);
    EXPECT_EQ(listed.at("inputs").at("times_utc"), nlohmann::json({"06:30"}));
    EXPECT_EQ(listed.at("inputs").at("form"), "times");
    const auto map = predict({"--map", "--grid", "10", "--hours", "12", "-f", "json"}, folder);
    ASSERT_EQ(map.status(), 0) << map.err;
    EXPECT_EQ(nlohmann::json::parse(map.out).at("version"), version);

    // CSV and JSON end their lines with LF, on standard output and in files;
    // the summary and the pages keep the interactive program's CR LF.
    struct Form {
        std::vector<std::string> args;
        bool crlf;
    };
    const Form forms[] = {
        {{"-f", "csv"}, false},
        {{"-f", "json"}, false},
        {{"--map", "--grid", "10", "--hours", "12", "-f", "csv"}, false},
        {{"--map", "--grid", "10", "--hours", "12", "-f", "json"}, false},
        {{"-f", "summary"}, true},
        {{"-f", "pages", "--hours", "12"}, true},
    };
    for (const Form& f : forms) {
        std::string name;
        for (const std::string& a : f.args) name += a + " ";
        SCOPED_TRACE(name);
        const auto out = predict(f.args, folder);
        ASSERT_EQ(out.status(), 0) << out.err;
        std::vector<std::string> to_file = f.args;
        to_file.insert(to_file.end(), {"-o", "out.txt"});
        ASSERT_EQ(predict(to_file, folder).status(), 0);
        for (const std::string& text : {out.out, folder.file("out.txt")}) {
            const auto lf = std::count(text.begin(), text.end(), '\n');
            ASSERT_GT(lf, 1);
            EXPECT_EQ(text.back(), '\n');
            EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), f.crlf ? lf : 0);
        }
    }
}

TEST(HfpPredict, AnHourWithoutAModeHasARowSayingSo) {
    // To Australia in June the path is closed on every band from 19 to 20 UTC.
    Folder folder;
    const std::vector<std::string> args = {"--tx", "FN31pr",  "--rx",  "VK",      "--month",
                                           "6",    "--hours", "18-20", "--freqs", "14,28"};
    std::vector<std::string> csv_args = args, json_args = args;
    csv_args.insert(csv_args.end(), {"-f", "csv"});
    json_args.insert(json_args.end(), {"-f", "json"});
    const auto csv = predict(csv_args, folder);
    ASSERT_EQ(csv.status(), 0) << csv.err;
    const auto rows = csvRows(csv.out);
    ASSERT_EQ(rows.size(), 1u + 3 * 2);  // every hour and frequency, mode or none
    const std::size_t time = column(rows[0], "time_utc"), freq = column(rows[0], "freq_mhz"),
                      mode = column(rows[0], "mode"), snr = column(rows[0], "snr_db"),
                      hops = column(rows[0], "hops");
    const std::pair<const char*, const char*> order[] = {{"18:00", "14"}, {"18:00", "28"},
                                                         {"19:00", "14"}, {"19:00", "28"},
                                                         {"20:00", "14"}, {"20:00", "28"}};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(rows[i + 1][time], order[i].first);
        EXPECT_EQ(rows[i + 1][freq], order[i].second);
    }
    EXPECT_EQ(rows[1][mode], "1");  // 14 MHz is open at 18 UTC
    EXPECT_NE(rows[1][snr], "");
    for (std::size_t i = 2; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][time] + " " + rows[i][freq]);
        EXPECT_EQ(rows[i][mode], "none");
        EXPECT_EQ(rows[i][snr], "");
        EXPECT_EQ(rows[i][hops], "");
        EXPECT_EQ(rows[i].size(), rows[0].size());
    }
    const auto json = predict(json_args, folder);
    ASSERT_EQ(json.status(), 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    ASSERT_EQ(doc.at("rows").size(), 6u);
    EXPECT_EQ(doc.at("rows")[0].at("mode"), 1);
    for (std::size_t i = 1; i < 6; ++i) {
        const auto& r = doc.at("rows")[i];
        EXPECT_EQ(r.at("mode"), "none");
        EXPECT_TRUE(r.at("snr_db").is_null());
        EXPECT_TRUE(r.at("hops").is_null());
    }
}

// ---------------------------------------------------------------------------
// Pictures.

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// A row starts at y * stride, not y * width * 4, because cairo may pad its rows. The 32-bit value
// is copied out whole, so the shifts find red in bits 16 to 23 on any byte order; the casts drop
// the bits above.
Rgb pixel(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t p = 0;
    std::memcpy(
        &p, data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(HfpPredict, PicturesColourEachCellByItsFigureAndLeaveNoModeBlank) {
    Folder folder;
    const std::vector<std::string> args = {"--rx", "VK", "--month", "3"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), args.begin(), args.end());
        return more;
    };
    const auto csv = predict(with({"-f", "csv"}), folder);
    ASSERT_EQ(csv.status(), 0) << csv.err;
    ASSERT_EQ(
        predict(with({"-f", "png", "-o", "map.png", "--figure", "totrel", "--modes", "1"}), folder)
            .status(),
        0);
    ASSERT_EQ(
        predict(with({"-f", "pdf", "-o", "map.pdf", "--figure", "totrel", "--modes", "1"}), folder)
            .status(),
        0);
    EXPECT_EQ(folder.file("map.pdf").substr(0, 5), "%PDF-");

    // The TOTREL of every hour and band from the CSV; the rest has no mode.
    std::map<std::pair<int, std::size_t>, float> totrel;
    std::istringstream in(csv.out);
    std::string line;
    std::getline(in, line);
    const std::vector<float>& bands = allBandsMhz();
    std::size_t no_mode = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string item; std::getline(ss, item, ',');) f.push_back(item);
        if (f[3] == "none") {
            ++no_mode;
            continue;
        }
        const std::size_t band = static_cast<std::size_t>(
            std::find(bands.begin(), bands.end(), std::stof(f[2])) - bands.begin());
        totrel[{std::stoi(f[1].substr(0, 2)), band}] = std::stof(f[11]);
    }
    ASSERT_GT(totrel.size(), 10u);
    ASSERT_LT(totrel.size(), 24u * bands.size());
    EXPECT_EQ(totrel.size() + no_mode, 24u * bands.size());

    std::vector<std::pair<std::string, int>> pictures = {{"map.png", 0}};
#ifdef MVX_RSVG_CONVERT
    ASSERT_EQ(
        predict(with({"-f", "svg", "-o", "map.svg", "--figure", "totrel", "--modes", "1"}), folder)
            .status(),
        0);
    ASSERT_EQ(run({MVX_RSVG_CONVERT, "-o", "svg.png", "map.svg"}, folder).status(), 0);
    pictures.push_back({"svg.png", 1});
#endif
    HeatMapData shape;
    shape.freqs_mhz = bands;
    shape.title.resize(5);
    shape.legend = "Total reliability (%)";
    const HeatMapLayout layout = heatMapLayout(shape);
    for (const auto& [name, tolerance] : pictures) {
        SCOPED_TRACE(name);
        Surface s(cairo_image_surface_create_from_png((folder.path() / name).c_str()));
        ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(s.get()), layout.width);
        int blank = 0, coloured = 0;
        for (int hour = 0; hour < 24; hour += 5) {
            for (std::size_t band = 0; band < bands.size(); ++band) {
                const PixelRect cell = cellRect(layout, hour, band);
                // A quarter in from the corner, clear of the MUFo curve through the middle.
                const Rgb seen = pixel(s.get(), cell.x + cell.w / 4, cell.y + cell.h / 4);
                const auto value = totrel.find({hour, band});
                const Rgb want = value == totrel.end()
                                     ? kBackground
                                     : scaleColour(value->second, defaultScale(Figure::TotRel));
                EXPECT_TRUE(near(seen, want, tolerance)) << hour << "h band " << band;
                (value == totrel.end() ? blank : coloured) += 1;
            }
        }
        EXPECT_GT(blank, 0);
        EXPECT_GT(coloured, 0);
    }
}

TEST(HfpPredict, HeatMapCellsAreTheBestOfTheModesAndMufViewIsThePathMuf) {
    Folder folder;
    const std::vector<std::string> args = {"--rx", "JA", "--month", "6"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), args.begin(), args.end());
        return more;
    };
    // The default picture: total reliability, the best of 3 modes.
    const auto csv = predict(with({"-f", "csv", "--modes", "3"}), folder);
    ASSERT_EQ(csv.status(), 0) << csv.err;
    ASSERT_EQ(predict(with({"-f", "png", "-o", "map.png"}), folder).status(), 0);
    const auto rows = csvRows(csv.out);
    const std::vector<std::string>& head = rows[0];
    const std::size_t time = column(head, "time_utc"), freq = column(head, "freq_mhz"),
                      mode = column(head, "mode"), totrel = column(head, "totrel_pct"),
                      snr = column(head, "snr_db");
    const std::vector<float>& bands = allBandsMhz();
    // Per hour and band: the best row's (totrel, snr, mode number).
    std::map<std::pair<int, std::size_t>, std::tuple<float, float, std::string>> best;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& r = rows[i];
        if (r[mode] == "none") continue;
        const auto band = static_cast<std::size_t>(
            std::find(bands.begin(), bands.end(), std::stof(r[freq])) - bands.begin());
        const std::pair<int, std::size_t> key{std::stoi(r[time].substr(0, 2)), band};
        const float t = std::stof(r[totrel]), n = std::stof(r[snr]);
        const auto b = best.find(key);
        if (b == best.end() || t > std::get<0>(b->second) ||
            (t == std::get<0>(b->second) && n > std::get<1>(b->second)))
            best[key] = {t, n, r[mode]};
    }
    int not_lowest = 0;
    for (const auto& [key, b] : best) not_lowest += std::get<2>(b) != "1";
    EXPECT_GT(not_lowest, 0);  // some cell is not the lowest mode

    HeatMapData shape;
    shape.freqs_mhz = bands;
    shape.title.resize(5);
    shape.legend = "Total reliability (%)";
    const HeatMapLayout layout = heatMapLayout(shape);
    {
        Surface s(cairo_image_surface_create_from_png((folder.path() / "map.png").c_str()));
        ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
        for (int hour = 0; hour < 24; hour += 3) {
            for (std::size_t band = 0; band < bands.size(); ++band) {
                const PixelRect cell = cellRect(layout, hour, band);
                const Rgb seen = pixel(s.get(), cell.x + cell.w / 4, cell.y + cell.h / 4);
                const auto b = best.find({hour, band});
                const Rgb want = b == best.end() ? kBackground
                                                 : scaleColour(std::get<0>(b->second),
                                                               defaultScale(Figure::TotRel));
                EXPECT_TRUE(near(seen, want, 0)) << hour << "h band " << band;
            }
        }
    }

    // The MUF view: every cell of an hour in the colour of the highest MUFo of
    // the probe frequencies' rows, whatever --freqs says.
    std::string probes;
    for (float f : kMufProbeMhz) probes += (probes.empty() ? "" : ",") + decimalText(f);
    const auto muf_csv = predict(with({"-f", "csv", "--modes", "1", "--freqs", probes}), folder);
    ASSERT_EQ(muf_csv.status(), 0) << muf_csv.err;
    const auto muf_rows = csvRows(muf_csv.out);
    const std::size_t mufo = column(muf_rows[0], "mufo_mhz");
    std::map<int, float> muf;
    for (std::size_t i = 1; i < muf_rows.size(); ++i) {
        const std::vector<std::string>& r = muf_rows[i];
        if (r[mode] == "none") continue;
        const int h = std::stoi(r[time].substr(0, 2));
        const float v = std::stof(r[mufo]);
        if (!muf.contains(h) || v > muf[h]) muf[h] = v;
    }
    ASSERT_GT(muf.size(), 3u);
    for (const char* freqs : {"7", "14,21,28"}) {
        SCOPED_TRACE(freqs);
        ASSERT_EQ(predict(with({"-f", "png", "-o", "muf.png", "--figure", "muf", "--freqs", freqs}),
                          folder)
                      .status(),
                  0);
        Surface s(cairo_image_surface_create_from_png((folder.path() / "muf.png").c_str()));
        ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
        HeatMapData probe_shape = shape;
        probe_shape.freqs_mhz.assign(kMufProbeMhz.begin(), kMufProbeMhz.end());
        probe_shape.legend = "MUFo (MHz)";
        const HeatMapLayout l = heatMapLayout(probe_shape);
        for (int hour = 0; hour < 24; hour += 3) {
            const PixelRect cell = cellRect(l, hour, 0);
            const Rgb seen = pixel(s.get(), cell.x + cell.w / 4, cell.y + cell.h / 4);
            const Rgb want = muf.contains(hour) ? scaleColour(muf[hour], defaultScale(Figure::Mufo))
                                                : kBackground;
            EXPECT_TRUE(near(seen, want, 0)) << hour << "h";
        }
    }
}

// ---------------------------------------------------------------------------
// Refusals: one line, status 2, no file written and an old one untouched.

TEST(HfpPredict, EveryRefusalIsOneLineAndStatusTwoAndLeavesTheOutputAlone) {
    struct Refusal {
        std::vector<std::string> args;
        const char* says;
        const char* settings = nullptr;   // HFP_MVX.DEF text in place of the delivered one
        const char* locations = nullptr;  // HFP_CTY.DAT text in place of the delivered one
    };
    const Refusal cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--month", "13"}, "--month"},
        {{"--rx", "Atlantis"}, "--rx"},
        {{"--rx", "united"}, "United"},
        {{"--tx", "SS00"}, "--tx"},
        {{"--tx", "91N,10E"}, "--tx"},
        {{"--settings", "missing/HFP_MVX.DEF"}, "missing/HFP_MVX.DEF"},
        {{"--rx", "JA", "--locations", "nowhere.DAT"}, "nowhere.DAT"},
        {{"-f", "png", "--hours", "12"}, "--hours"},
        {{"-f", "svg", "--month", "1,2"}, "one month"},
        {{"--rx-gain", "3"}, "antenna G"},
        {{}, "settings", "\"Y\",\"N\",5,2,2,4,14,4,14,\"N\",\"D\",zero\r\n"},
        // No remembered transmitter: the location menu would ask for ever.
        {{},
         "answers",
         ("\"Y\",\"N\",5,2,2,4,14,0,14,\"N\",\"D\",0,\"D\",0,3000,0,.1,\"S\",100,"
          "145.45,3,3,1,28,3,\"C\",\"N\",\"East Coast (USA)\",39,77,"
          "\"Western Europe\",51.5,.2,\"N\",\"HFP_24HR.DAT\"\r\n")},
        // A location entry out of range, named by its line, as --rx 91N,10E is.
        {{"--rx", "Q1"},
         "HFP_CTY.DAT line 2: latitude 1000 is outside -90 to 90",
         nullptr,
         "\"JA\",36.4,-138.38,\"Japan\",\"AS\",\"45\",\"25\"\r\n"
         "\"Q1\",1000,-99999,\"Nowhere\",\"AS\",\"1\",\"1\"\r\n\"EOF\"\r\n"},
        // Endless inputs end at the size limit, at once.
        {{"--settings", "/dev/zero"}, "settings file /dev/zero is larger than 16 MiB"},
        {{"--rx", "JA", "--locations", "/dev/zero"},
         "location file /dev/zero is larger than 16 MiB"},
        // What was given is quoted on the one line.
        {{"--rx", "At\nlantis\x1b[2J"}, "--rx: unknown place \"At\\nlantis\\x1b[2J\""},
        {{"--month", "1\r\n2"}, "\"1\\r\\n2\" is not a number"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.says);
        Folder folder;
        if (c.settings) writeFile(folder.path() / "HFP_MVX.DEF", c.settings);
        if (c.locations) writeFile(folder.path() / "HFP_CTY.DAT", c.locations);
        writeFile(folder.path() / "out.txt", "old");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "out.txt"});
        const auto r = predict(args, folder);
        EXPECT_EQ(r.status(), 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("hfp_predict: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(folder.file("out.txt"), "old");
        int files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++files;
        EXPECT_EQ(files, 4);  // the settings, display types, location file and out.txt
    }
}

// Running out of memory is one line and a status of its own. The address
// sanitizer needs more address space than the limit leaves.
TEST(HfpPredict, OutOfMemoryIsOneLineWithStatusThree) {
#if defined(MVX_SANITIZED)
    GTEST_SKIP() << "under the address sanitizer";
#else
    Folder folder;
    writeFile(folder.path() / "big.DAT", std::string(15u << 20, 'x'));
    const auto r = run({"/bin/sh", "-c", "ulimit -v 45000 && exec \"$0\" \"$@\"", MVX_HFP_PREDICT,
                        "--rx", "JA", "--locations", "big.DAT", "-f", "csv", "-o", "out.csv"},
                       folder);
    EXPECT_EQ(r.status(), 3) << r.err;
    EXPECT_EQ(r.err, "hfp_predict: out of memory\n");
    EXPECT_FALSE(fs::exists(folder.path() / "out.csv"));
#endif
}

// Names from a location file in an old code page, in broken UTF-8 or
// written as spreadsheet formulas, and typed names: every output gets valid
// UTF-8, and pictures draw them.
TEST(HfpPredict, NamesOfAnyCodePageReachEveryOutputAsValidUtf8) {
    Folder folder;
    writeFile(folder.path() / "HFP_CTY.DAT",
              "\"Q1\",0.3,-6.7,\"S\xE3o Tom\xE9\",\"AF\",\"47\",\"36\"\r\n"
              "\"Q2\",35.7,-139.7,\"Ky\xED\xA0\x80to\",\"AS\",\"45\",\"25\"\r\n"
              "\"Q3\",-33.9,-151.2,\"=2+3*SUM(A1)\",\"OC\",\"59\",\"30\"\r\n"
              "\"EOF\",\"0\",\"0\",\"END\",\"EOF\",\"EOF\",\"EOF\"\r\n");
    const std::string sao = "S\xC3\xA3o Tom\xC3\xA9", kyoto = "Ky\xC3\xAD\xC2\xA0\xC2\x80to";
    const std::vector<std::string> point = {"--hours", "12", "--freqs", "14"};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };

    const auto json = predict(with({"--tx", "Q1", "--rx", "Q2", "-f", "json"}, point), folder);
    ASSERT_EQ(json.status(), 0) << json.err;
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(json.out));
    // An entry of the file is named with its prefix.
    EXPECT_EQ(doc["inputs"]["tx"]["name"], sao + " (Q1)");
    EXPECT_EQ(doc["inputs"]["rx"]["name"], kyoto + " (Q2)");

    const auto csv = predict({"--tx", "Q1", "--rx", "Q3", "-f", "csv"}, folder);
    ASSERT_EQ(csv.status(), 0) << csv.err;
    EXPECT_TRUE(isValidUtf8(csv.out));
    EXPECT_NE(csv.out.find("," + sao + " (Q1),.3,6.7,\"'=2+3*SUM(A1) (Q3)\",-33.9,151.2,"),
              std::string::npos)
        << csv.out;

    for (const char* format : {"png", "svg", "pdf"}) {
        const auto picture = predict(
            {"--tx", "Q2", "--rx", "Q1", "--freqs", "14", "-f", format, "-o", "h.out"}, folder);
        EXPECT_EQ(picture.status(), 0) << format << ": " << picture.err;
    }

    const std::vector<std::string> map = {"--map", "--grid", "10", "--freqs", "14"};
    const auto map_json = predict(with({"--tx", "Q2", "--hours", "12", "-f", "json"}, map), folder);
    ASSERT_EQ(map_json.status(), 0) << map_json.err;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(map_json.out));
    EXPECT_EQ(doc["map"]["transmitter"]["name"], kyoto + " (Q2)");

    // Marks are labelled as typed: a Latin-1 part of a name.
    const auto pictures = predict(
        with({"--tx", "Q2", "--hours", "12,13", "--mark", "Q1;S\xE3o;Q2", "-o", "m.png"}, map),
        folder);
    ASSERT_EQ(pictures.status(), 0) << pictures.err;
    const std::string page = folder.file("m.html");
    EXPECT_TRUE(isValidUtf8(page));
    EXPECT_NE(page.find("<title>Coverage from " + kyoto), std::string::npos);
}

TEST(HfpPredict, WritesTheFileWholeAndRunsWithoutSettingsFromTheDeliveredOnes) {
    Folder folder;
    writeFile(folder.path() / "out.csv", "old");
    ASSERT_EQ(predict({"-f", "csv", "-o", "out.csv"}, folder).status(), 0);
    const std::string written = folder.file("out.csv");
    EXPECT_EQ(written.rfind("month,time_utc,freq_mhz,", 0), 0u);
    // A link keeps pointing at the file, which gets the text; a device stays a device.
    fs::create_symlink("out.csv", folder.path() / "link.csv");
    writeFile(folder.path() / "out.csv", "old");
    ASSERT_EQ(predict({"-f", "csv", "-o", "link.csv"}, folder).status(), 0);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.csv"));
    EXPECT_EQ(folder.file("out.csv"), written);
    const testing::ScratchDevices dev;
    ASSERT_EQ(predict({"-f", "csv", "-o", dev.null()}, folder).status(), 0);
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dev.null())));
    fs::remove(folder.path() / "link.csv");

    // No settings in the folder: the delivered ones, built in; their summary
    // file switch is off, which only hfp_mvx heeds.
    fs::remove(folder.path() / "HFP_MVX.DEF");
    fs::remove(folder.path() / "MVX_DISP.DEF");
    const auto r = predict({"-f", "csv"}, folder);
    ASSERT_EQ(r.status(), 0) << r.err;
    EXPECT_EQ(r.out, written);

    // --settings names the file; its folder's display types come with it.
    fs::create_directories(folder.path() / "sub");
    writeFile(folder.path() / "sub" / "HFP_MVX.DEF", readFile(kSource + "/data/HFP_MVX.DEF"));
    writeFile(folder.path() / "sub" / "MVX_DISP.DEF", "2,0,0,0,0,0,0,0,1\r\n");
    const auto sub = predict({"--settings", "sub/HFP_MVX.DEF"}, folder);
    ASSERT_EQ(sub.status(), 0) << sub.err;
    EXPECT_EQ(std::count(sub.out.begin(), sub.out.end(), '\n'), 26);
    EXPECT_NE(sub.out.find("DBuV(dB)"), std::string::npos);

    const auto v = predict({"--version"}, folder);
    EXPECT_EQ(v.out.rfind("hfp_predict (SKIPCAST MVX) ", 0), 0u);
    const auto h = predict({"--help"}, folder);
    EXPECT_EQ(h.out.rfind("Usage: hfp_predict", 0), 0u);
}

// ---------------------------------------------------------------------------
// --map: the grid against point predictions, its refusals, its files.

std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) rows.push_back(testing::csvFields(line));
    return rows;
}

// Finding columns by name keeps the map tests independent of their order.
std::size_t column(const std::vector<std::string>& header, const std::string& name) {
    const auto it = std::find(header.begin(), header.end(), name);
    EXPECT_NE(it, header.end()) << name;
    return static_cast<std::size_t>(it - header.begin());
}

TEST(HfpPredictMap, EachCellIsThePointPredictionForItsCentre) {
    Folder folder;
    // The short path, and the long one with its own minimum elevation.
    const std::vector<std::vector<std::string>> settings = {
        {"--freqs", "14", "--hours", "12", "--month", "6"},
        {"--freqs", "10.1", "--hours", "18", "--month", "3", "--ssn", "150", "--path", "long",
         "--min-elevation", "8"},
    };
    int with_mode = 0;
    for (const std::vector<std::string>& common : settings) {
        // The lowest mode's S/N, as the CSV's first mode row has it.
        std::vector<std::string> args = {"--map",    "--format", "csv",     "--grid", "10",
                                         "--figure", "snr",      "--modes", "1"};
        args.insert(args.end(), common.begin(), common.end());
        const auto map = predict(args, folder);
        ASSERT_EQ(map.status(), 0) << map.err;
        const auto rows = csvRows(map.out);
        ASSERT_EQ(rows.size(), 1u + 18 * 36);
        const std::size_t lat = column(rows[0], "lat_deg"), lon = column(rows[0], "lon_deg"),
                          snr = column(rows[0], "snr"), mode = column(rows[0], "mode");
        std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> cells;
        for (std::size_t i = 1; i < rows.size(); ++i)
            cells[{rows[i][lat], rows[i][lon]}] = {rows[i][snr], rows[i][mode]};

        // The transmitter is the delivered station, 39 N 77 W; its antipode 39 S 103 E.
        const std::pair<const char*, const char*> probes[] = {
            {"35", "-75"},                   // the transmitter's own cell
            {"35", "-65"},  {"45", "-85"},   // beside it
            {"-35", "105"}, {"-45", "105"},  // at the antipode
            {"25", "175"},  {"25", "-175"},  // either side of the date line
            {"-5", "175"},  {"-5", "-175"}, {"85", "5"}, {"-85", "-175"},
        };
        for (const auto& [la, lo] : probes) {
            SCOPED_TRACE(std::string(la) + "," + lo);
            const auto cell = cells.find({la, lo});
            ASSERT_NE(cell, cells.end());
            std::vector<std::string> point = {"--rx", std::string(la) + "," + lo, "--format",
                                              "csv"};
            point.insert(point.end(), common.begin(), common.end());
            const auto p = predict(point, folder);
            ASSERT_EQ(p.status(), 0) << p.err;
            const auto prow = csvRows(p.out);
            // The point CSV's first mode row is the lowest mode, the summary's one mode.
            std::string p_snr, p_hops;
            for (std::size_t i = 1; i < prow.size(); ++i) {
                if (prow[i][column(prow[0], "mode")] != "1") continue;
                p_snr = prow[i][column(prow[0], "snr_db")];
                p_hops = prow[i][column(prow[0], "hops")];
                break;
            }
            EXPECT_EQ(cell->second.first, p_snr);
            EXPECT_EQ(cell->second.second, p_hops);
            with_mode += !p_hops.empty();
        }
    }
    EXPECT_GE(with_mode, 10);  // the table is not all no-mode cells
}

TEST(HfpPredictMap, ReliabilityBestOfThreeByDefaultAndTheMufViewHasNoFrequency) {
    Folder folder;
    const std::vector<std::string> common = {"--map", "--grid",  "10", "--hours",
                                             "12",    "--month", "6",  "-f"};
    auto map = [&](std::vector<std::string> more) {
        std::vector<std::string> args = common;
        args.insert(args.end(), more.begin(), more.end());
        const auto r = predict(args, folder);
        EXPECT_EQ(r.status(), 0) << r.err;
        return r.out;
    };
    const std::string plain = map({"csv", "--freqs", "14"});
    EXPECT_EQ(plain.substr(0, plain.find('\n')), "time_utc,freq_mhz,lat_deg,lon_deg,totrel,mode");
    EXPECT_EQ(plain, map({"csv", "--freqs", "14", "--figure", "totrel", "--modes", "3"}));
    EXPECT_NE(plain, map({"csv", "--freqs", "14", "--modes", "1"}));
    EXPECT_NE(map({"json", "--freqs", "14"}).find("\"rule\": \"best of 3 modes\""),
              std::string::npos);

    // The MUF view: the same map whatever --freqs says, the frequency empty.
    const std::string muf = map({"csv", "--figure", "muf", "--freqs", "7"});
    EXPECT_EQ(muf, map({"csv", "--figure", "mufo", "--freqs", "14,21"}));
    const auto rows = csvRows(muf);
    ASSERT_EQ(rows.size(), 1u + 18 * 36);
    EXPECT_EQ(rows[0][4], "mufo");
    std::map<std::pair<std::string, std::string>, std::string> cells;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][1], "");
        cells[{rows[i][2], rows[i][3]}] = rows[i][4];
    }
    // Each cell: the highest MUFo of a point prediction at the probe frequencies.
    std::string probes;
    for (float f : kMufProbeMhz) probes += (probes.empty() ? "" : ",") + decimalText(f);
    int with_muf = 0;
    for (const auto& [la, lo] : {std::pair{"45", "5"}, std::pair{"35", "135"},
                                 std::pair{"-25", "-45"}, std::pair{"-35", "145"}}) {
        SCOPED_TRACE(std::string(la) + "," + lo);
        const auto p = predict({"--rx", std::string(la) + "," + lo, "--hours", "12", "--month", "6",
                                "--freqs", probes, "--modes", "1", "-f", "csv"},
                               folder);
        ASSERT_EQ(p.status(), 0) << p.err;
        const auto prow = csvRows(p.out);
        const std::size_t mufo = column(prow[0], "mufo_mhz");
        std::string best;
        float best_value = 0;
        for (std::size_t i = 1; i < prow.size(); ++i) {
            if (prow[i][mufo].empty()) continue;
            const float v = std::stof(prow[i][mufo]);
            if (best.empty() || v > best_value) {
                best = prow[i][mufo];
                best_value = v;
            }
        }
        EXPECT_EQ(cells[std::make_pair(std::string(la), std::string(lo))], best);
        with_muf += !best.empty();
    }
    EXPECT_GE(with_muf, 2);
}

TEST(HfpPredictMap, RefusalsAreOneLineAndStatusTwoAndWriteNothing) {
    // The quoted text is the start of the expected message or a telling part of it. 0.7 lies
    // inside the range of 0.25 to 10 and is still refused; it does not divide 180 degrees evenly.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--map", "--grid", "0.1"}, "--grid: \"0.1\" is outside 0.25 to 10"},
        {{"--map", "--grid", "11"}, "--grid: \"11\""},
        {{"--map", "--grid", "0.7"}, "--grid: \"0.7\""},
        {{"--map", "--projection", "conic"}, "--projection: \"conic\""},
        {{"--map", "--jobs", "0"}, "--jobs: \"0\""},
        {{"--map", "--jobs", "-1"}, "--jobs: \"-1\""},
        {{"--map", "--jobs", "x"}, "--jobs: \"x\""},
        {{"--map", "--rx", "JA"}, "leave out --rx"},
        {{"--map", "--month", "6,7"}, "one month"},
        {{"--grid", "2"}, "--grid applies only to --map"},
        {{"--map", "--hours", "25"}, "--hours: \"25\""},
        {{"--map", "--figure", "hops"}, "hops are not a number"},
        {{"--map", "-f", "summary"}, "--map writes"},
        // Refused after the settings are read, still before any file is made.
        {{"--map", "--mark", "Nowhereland"}, "Nowhereland"},
        {{"--map", "--mark", "JA", "--locations", "none.DAT"}, "none.DAT"},
        {{"--map", "--tx", "SS00"}, "--tx"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(says);
        Folder folder;
        writeFile(folder.path() / "out.png", "old");
        std::vector<std::string> a = args;
        // The shared options go at the end in this fixed order, so --hours and its value are the
        // fourth and third from last, just the two that the erase below removes for the case with
        // its own --hours. Changing the order here means changing that erase.
        a.insert(a.end(), {"--freqs", "14", "--hours", "12", "-o", "out.png"});
        // --hours given twice would be its own refusal.
        if (std::count(args.begin(), args.end(), "--hours") != 0) a.erase(a.end() - 4, a.end() - 2);
        const auto r = predict(a, folder);
        EXPECT_EQ(r.status(), 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("hfp_predict: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(folder.file("out.png"), "old");
        int files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++files;
        EXPECT_EQ(files, 4);  // the settings, display types, location file and out.png
    }
    // Several pictures need a name to number.
    Folder folder;
    // The hours 0 to 2 make three pictures, and no -o is given to name them after.
    const auto r = predict({"--map", "--freqs", "14", "--hours", "0-2"}, folder);
    EXPECT_EQ(r.status(), 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("give -o NAME.png"), std::string::npos) << r.err;
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++files;
    // Just the three files Folder put there.
    EXPECT_EQ(files, 3);
}

// Without --hours and --freqs a map is one picture: the current UTC hour
// (whichever it is) at 14 MHz; the whole day on every band only when asked.
TEST(HfpPredictMap, WithoutHoursOrFreqsAMapIsOneHourAtFourteenMegahertz) {
    Folder folder;
    const auto csv = predict({"--map", "--grid", "10", "-f", "csv"}, folder);
    ASSERT_EQ(csv.status(), 0) << csv.err;
    const auto rows = csvRows(csv.out);
    ASSERT_EQ(rows.size(), 1u + 18 * 36);
    const std::size_t time = column(rows[0], "time_utc"), freq = column(rows[0], "freq_mhz");
    const std::string hour = rows[1][time];
    // Which hour the clock gives is held in-process with a given hour
    // (Options.AMapDefaultsToTheGivenHourAndFourteenMegahertz).
    ASSERT_EQ(hour.size(), 5u);
    EXPECT_EQ(hour.substr(2), ":00");
    EXPECT_LT(std::stoi(hour.substr(0, 2)), 24);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i][time], hour) << i;
        ASSERT_EQ(rows[i][freq], "14") << i;
    }
    const auto picture = predict({"--map", "--grid", "10", "-o", "one.png"}, folder);
    ASSERT_EQ(picture.status(), 0) << picture.err;
    EXPECT_EQ(folder.file("one.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 4);  // the settings, display types, location file and one.png

    const auto day = predict(
        {"--map", "--grid", "10", "--hours", "0-23", "--freqs", "bands", "-f", "json"}, folder);
    ASSERT_EQ(day.status(), 0) << day.err;
    const auto doc = nlohmann::json::parse(day.out);
    EXPECT_EQ(doc.at("map").at("times_utc").size(), 24u);
    EXPECT_EQ(doc.at("map").at("freqs_mhz").size(), 9u);
}

TEST(HfpPredictMap, AnyNumberOfWorkersDrawsTheSamePicture) {
    Folder folder;
    const std::vector<std::string> common = {"--map",   "--freqs", "14",     "--hours", "14",
                                             "--month", "6",       "--mark", "JA,VK"};
    // Identical options apart from the number of workers and the output name, so a difference can
    // only come from how the cells were shared out.
    std::vector<std::string> one = common, eight = common;
    one.insert(one.end(), {"--jobs", "1", "-o", "one.png"});
    eight.insert(eight.end(), {"--jobs", "8", "-o", "eight.png"});
    ASSERT_EQ(predict(one, folder).status(), 0);
    const auto r = predict(eight, folder);
    ASSERT_EQ(r.status(), 0) << r.err;
    const std::string a = folder.file("one.png"), b = folder.file("eight.png");
    ASSERT_EQ(a.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A nearly empty picture would be the same for any number of workers, so the file must have
    // some size to it.
    EXPECT_GT(a.size(), 10000u);
    // Compared as a bool, so a mismatch does not print two binary files into the log.
    EXPECT_TRUE(a == b);
}

TEST(HfpPredictMap, SeveralHoursAreOnePicturePerHourAndTheirPage) {
    Folder folder;
    // The range includes both ends: 0-2 gives the pictures 00, 01 and 02. The number goes between
    // the name and its extension, and the page takes the name with .html.
    const auto r = predict({"--map", "--freqs", "14", "--hours", "0-2", "-o", "name.png"}, folder);
    ASSERT_EQ(r.status(), 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The folder is compared as a whole, so a stray name.png or a leftover temporary file fails
    // too. Sorting is needed because directory_iterator promises no order.
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(folder.path()))
        made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made,
              (std::vector<std::string>{"HFP_CTY.DAT", "HFP_MVX.DEF", "MVX_DISP.DEF", "name-00.png",
                                        "name-01.png", "name-02.png", "name.html"}));
    std::vector<std::string> pictures;
    for (const char* n : {"name-00.png", "name-01.png", "name-02.png"}) {
        pictures.push_back(folder.file(n));
        EXPECT_EQ(pictures.back().substr(0, 8), "\x89PNG\r\n\x1a\n") << n;
    }
    // Would fail if the first hour were drawn again under the second name.
    EXPECT_NE(pictures[0], pictures[1]);  // each its own hour
    const std::string page = folder.file("name.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // Self-contained: the pictures are inside it.
    std::size_t embedded = 0;
    // Each search starts one character after the last hit, so every data URI is counted once,
    // until npos ends the loop.
    for (std::size_t at = page.find("data:image/png"); at != std::string::npos;
         at = page.find("data:image/png", at + 1))
        ++embedded;
    EXPECT_EQ(embedded, 3u);
}

// ---------------------------------------------------------------------------
// Output files: every target kind, the refusals before computing, races and
// signals.

// The names in the folder besides the delivered three and `keep`.
std::vector<std::string> madeIn(const Folder& folder, const std::vector<std::string>& keep = {}) {
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(folder.path())) {
        const std::string n = e.path().filename().string();
        if (n == "HFP_CTY.DAT" || n == "HFP_MVX.DEF" || n == "MVX_DISP.DEF") continue;
        if (std::find(keep.begin(), keep.end(), n) == keep.end()) made.push_back(n);
    }
    std::sort(made.begin(), made.end());
    return made;
}

const std::vector<std::string> kSmallMap = {"--map", "--grid",  "10", "--hours",
                                            "12",    "--freqs", "14"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(HfpPredictFiles, DevicesStayDevicesAndAFullOneIsAFailure) {
    Folder folder;
    const testing::ScratchDevices dev;
    const std::vector<std::string> point = {"--month", "6", "--freqs", "14", "-f", "csv"};
    for (const auto& args : {point, kSmallMap}) {
        SCOPED_TRACE(args[0]);
        const auto null = predict(with(args, {"-o", dev.null()}), folder);
        EXPECT_EQ(null.status(), 0) << null.err;
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dev.null())));
        const auto full = predict(with(args, {"-o", dev.full()}), folder);
        EXPECT_EQ(full.status(), 2);
        EXPECT_EQ(full.err, "hfp_predict: cannot write " + dev.full() + ": " +
                                std::string(std::strerror(ENOSPC)) + "\n");
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dev.full())));
    }
    EXPECT_TRUE(madeIn(folder).empty());
}

TEST(HfpPredictFiles, TheExtensionChoosesTheFormatAndMayNotContradictIt) {
    Folder folder;
    const std::vector<std::string> point = {"--month", "6", "--freqs", "14"};
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> files;  // name, leading bytes
    };
    const std::vector<Case> cases = {
        {with(point, {"-o", "h.png"}), {{"h.png", "\x89PNG"}}},
        {with(point, {"-o", "t.CSV"}), {{"t.CSV", "month,time_utc,"}}},
        {with(point, {"-o", "t.json"}), {{"t.json", "{"}}},
        {with(point, {"-o", "h.pdf"}), {{"h.pdf", "%PDF"}}},
        {with(kSmallMap, {"-o", "m.svg"}), {{"m.svg", "<?xml"}}},
        {with(kSmallMap, {"-o", "m.csv"}), {{"m.csv", "time_utc,freq_mhz,lat_deg"}}},
        {{"--map", "--grid", "10", "--hours", "12,13", "--freqs", "14", "-o", "y.svg"},
         {{"y-12.svg", "<?xml"}, {"y-13.svg", "<?xml"}, {"y.html", "<!DOCTYPE html>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto r = predict(c.args, folder);
        ASSERT_EQ(r.status(), 0) << r.err;
        std::vector<std::string> names;
        for (const auto& [name, lead] : c.files) {
            EXPECT_EQ(folder.file(name).substr(0, lead.size()), lead) << name;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(madeIn(folder), names);
        for (const std::string& n : names) fs::remove(folder.path() / n);
    }
    // An extension of no format: today's default, the summary.
    const auto txt = predict(with(point, {"-o", "t.txt"}), folder);
    ASSERT_EQ(txt.status(), 0) << txt.err;
    EXPECT_EQ(folder.file("t.txt"), predict(point, folder).out);
    fs::remove(folder.path() / "t.txt");

    for (const auto& args :
         {with(point, {"-f", "csv", "-o", "h.png"}), with(kSmallMap, {"-f", "png", "-o", "m.svg"}),
          with(point, {"-f", "summary", "-o", "t.json"})}) {
        const auto r = predict(args, folder);
        EXPECT_EQ(r.status(), 2);
        EXPECT_NE(r.err.find("-o " + args.back() + " names a "), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_TRUE(madeIn(folder).empty());
}

// A map that would take minutes to compute one cell at a time, so a refusal
// that came after the computing would run into the test's time-out.
const std::vector<std::string> kSlowMap = {"--map",   "--grid", "0.5",    "--hours", "0-23",
                                           "--freqs", "bands",  "--jobs", "1"};

TEST(HfpPredictFiles, TargetsThatCannotBeWrittenAreRefusedBeforeComputing) {
    const std::vector<std::string> point = {"--month", "6", "--freqs", "14", "-f", "csv"};
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {with(kSlowMap, {"-o", "missing/m.png"}),
         "cannot write missing/m-1.8MHz-00.png: no folder missing"},
        {with(kSlowMap, {"-o", "m.png"}), "cannot write m-14MHz-13.png: it is a folder"},
        {with(kSlowMap, {"-f", "csv", "-o", "dir"}), "cannot write dir: it is a folder"},
        {with(kSlowMap, {"-f", "csv", "-o", "dangling.csv"}), "a link to a missing file"},
        {with(kSlowMap, {"-f", "csv", "-o", "HFP_MVX.DEF"}), "HFP_MVX.DEF: it is also an input"},
        {{"--map", "--grid", "10", "--hours", "12,12", "--freqs", "14", "-o", "d.png"},
         "cannot write d-12.png: this run would write it twice"},
        {{"--map", "--grid", "10", "--hours", "12", "--freqs", "14,14.000001", "-o", "d.png"},
         "cannot write d-14MHz-12.png: this run would write it twice"},
        {with(point, {"-o", "dir"}), "cannot write dir: it is a folder"},
        {with(point, {"-o", "missing/x.csv"}), "no folder missing"},
        {with(point, {"-o", "dangling.csv"}), "a link to a missing file"},
        {with(point, {"--settings", "S.DEF", "-o", "S.DEF"}), "S.DEF: it is also an input"},
        {with(point, {"--settings", "S.DEF", "-o", "MVX_DISP.DEF"}), "also an input"},
        {with(point, {"--rx", "JA", "--locations", "L.DAT", "-o", "./L.DAT"}), "also an input"},
        // The folder's own location file is read without being named.
        {with(point, {"--rx", "JA", "-o", "HFP_CTY.DAT"}), "HFP_CTY.DAT: it is also an input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Folder folder;
        fs::create_directory(folder.path() / "dir");
        fs::create_directory(folder.path() / "m-14MHz-13.png");
        writeFile(folder.path() / "m-14MHz-12.png", "old");
        fs::create_symlink("gone.csv", folder.path() / "dangling.csv");
        fs::copy_file(folder.path() / "HFP_MVX.DEF", folder.path() / "S.DEF");
        fs::copy_file(folder.path() / "HFP_CTY.DAT", folder.path() / "L.DAT");
        const std::vector<std::string> before = madeIn(folder);
        const auto r = predict(c.args, folder);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.status(), 2);
        EXPECT_EQ(r.err.rfind("hfp_predict: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(madeIn(folder), before);
        EXPECT_EQ(folder.file("m-14MHz-12.png"), "old");
        EXPECT_EQ(folder.file("S.DEF"), folder.file("HFP_MVX.DEF"));
        EXPECT_EQ(folder.file("L.DAT"), folder.file("HFP_CTY.DAT"));
    }
}

// The program writes a map as it computes it, so no map is too big to hold:
// the largest allowed one runs (where the library's runMap, which holds it
// whole, still refuses it: MapFiles.AMapTooBigToHoldIsRefused...), and a run
// ended by a signal midway leaves nothing behind.
TEST(HfpPredictFiles, TheLargestMapRunsAndOneEndedMidwayLeavesNothing) {
    for (const char* format : {"json", "csv", "png"}) {
        SCOPED_TRACE(format);
        Folder folder;
        const std::string cwd = folder.path().string();
        const std::string out = std::string("big.") + format;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::chdir(cwd.c_str()) != 0) ::_exit(126);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(MVX_HFP_PREDICT, MVX_HFP_PREDICT, "--map", "--grid", "0.25", "--hours", "0-23",
                    "--freqs", "bands", "--jobs", "2", "-f", format, "-o", out.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Its temporary appears once the first group is computed and written.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        pid_t done = 0;
        const auto started = [&] {
            for (const std::string& name : madeIn(folder))
                if (name.find(".tmp-") != std::string::npos) return true;
            return false;
        };
        while (!started() && (done = ::waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(done, 0) << "it ended by itself, status " << status;
        EXPECT_TRUE(started());
        ::kill(child, SIGTERM);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_TRUE(madeIn(folder).empty());
    }
}

TEST(HfpPredictFiles, APlainFileIsReplacedWholeKeepingItsModeAndPlantedNamesAreNotUsed) {
    Folder folder;
    writeFile(folder.path() / "private.csv", "old");
    fs::permissions(folder.path() / "private.csv", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(predict({"--month", "6", "--freqs", "14", "-o", "private.csv"}, folder).status(), 0);
    EXPECT_EQ(fs::status(folder.path() / "private.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folder.file("private.csv").rfind("month,", 0), 0u);

    // A map through a link: the link stays, the file it names is the picture.
    writeFile(folder.path() / "real.png", "old");
    fs::create_symlink("real.png", folder.path() / "link.png");
    ASSERT_EQ(predict(with(kSmallMap, {"-o", "link.png"}), folder).status(), 0);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.png"));
    EXPECT_EQ(folder.file("real.png").substr(0, 4), "\x89PNG");

    // The fixed temporary names of old, planted: never followed nor replaced.
    writeFile(folder.path() / "victim.txt", "victim");
    fs::create_symlink("victim.txt", folder.path() / "out.png.tmp");
    writeFile(folder.path() / "keep.csv.tmp", "someone's");
    ASSERT_EQ(predict(with(kSmallMap, {"-o", "out.png"}), folder).status(), 0);
    ASSERT_EQ(predict(with(kSmallMap, {"-o", "keep.csv"}), folder).status(), 0);
    EXPECT_EQ(folder.file("victim.txt"), "victim");
    EXPECT_EQ(folder.file("keep.csv.tmp"), "someone's");
    EXPECT_EQ(folder.file("out.png").substr(0, 4), "\x89PNG");
    EXPECT_EQ(madeIn(folder, {"private.csv", "real.png", "link.png", "victim.txt", "out.png.tmp",
                              "keep.csv.tmp", "out.png", "keep.csv"}),
              std::vector<std::string>{});
}

TEST(HfpPredictFiles, TwoRunsWritingTheSameFileAtOnceBothSucceed) {
    Folder folder;
    const std::vector<std::string> args = with(kSmallMap, {"-o", "same.png"});
    ASSERT_EQ(predict(with(kSmallMap, {"-o", "alone.png"}), folder).status(), 0);
    const std::string alone = folder.file("alone.png");
    for (int round = 0; round < 5; ++round) {
        testing::ProcessResult a, b;
        std::thread other([&] { b = predict(args, folder); });
        a = predict(args, folder);
        other.join();
        EXPECT_EQ(a.status(), 0) << a.err;
        EXPECT_EQ(b.status(), 0) << b.err;
        EXPECT_EQ(folder.file("same.png"), alone);
    }
    EXPECT_EQ(madeIn(folder), (std::vector<std::string>{"alone.png", "same.png"}));
}

// The run blocks at its page, a pipe no one reads, which is written only after
// every picture is complete under its temporary name; the signal comes then.
TEST(HfpPredictFiles, ASignalWhileWritingLeavesNoTemporariesAndTheOldPictures) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        Folder folder;
        writeFile(folder.path() / "m-00.png", "old");
        ASSERT_EQ(::mkfifo((folder.path() / "m.html").c_str(), 0600), 0);
        const std::string cwd = folder.path().string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::chdir(cwd.c_str()) != 0) ::_exit(126);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(MVX_HFP_PREDICT, MVX_HFP_PREDICT, "--map", "--grid", "10", "--hours", "0-23",
                    "--freqs", "14", "-o", "m.png", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto temporaries = [&] {
            std::size_t n = 0;
            for (const std::string& name : madeIn(folder, {"m-00.png", "m.html"}))
                n += name.find(".tmp-") != std::string::npos;
            return n;
        };
        while (temporaries() < 24 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(temporaries(), 24u);
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(madeIn(folder), (std::vector<std::string>{"m-00.png", "m.html"}));
        EXPECT_EQ(folder.file("m-00.png"), "old");
    }
}

}  // namespace
}  // namespace mvx::predict
