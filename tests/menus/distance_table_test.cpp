// The distance/bearing table of main-menu choice 16, driven in-process: the
// location file in, the printer file and the screen out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "geometry/path.h"
#include "menus/location_steps.h"
#include "menus/path_routines.h"
#include "platform/errors.h"
#include "tests/support/app_rig.h"
#include "text/location_file.h"

namespace mvx {
namespace {

using testing::placed;

// Each test writes a location file into a scratch folder, runs the table step and compares the
// printer file, and often the screen, with text built from the same column positions. The step
// uses the receiver and path fields of cv as its working space, so several tests take a PathState
// before the run and expect an equal one afterwards, even when the file is bad. The order matters:
// set the transmitter and path choice, compute the path, take the snapshot, then run. Error tests
// also queue one empty answer for the ENTER that the error report waits for.
const std::string& kEndRecord = testing::kLocationEndRecord;

// Builds one seven-field line. Latitude and longitude go in unquoted and exactly as given, so a
// caller can write ".2", or text that is no number; the last three fields are the same for every
// record.
std::string record(const std::string& prefix, const std::string& lat, const std::string& lon,
                   const std::string& country) {
    return "\"" + prefix + "\"," + lat + "," + lon + ",\"" + country +
           "\",\"NA\",\"08\",\"05\"\r\n";
}

// The caller passes lat and lon with the blanks that number printing puts around them, such as "
// 42.34 ", so two blanks follow "LAT:". One empty line separates the title from the column
// headings, and rows follow the headings directly.
std::string headerLines(const std::string& tx_name, const std::string& lat,
                        const std::string& lon) {
    return "   SKIPCAST DIST/BRNG TABLE FROM: " + tx_name + "  LAT: " + lat + "  LON: " + lon +
           "\r\n\r\n" +
           placed({{1, "PREFIX"},
                   {14, "COUNTRY"},
                   {30, "LATITUDE"},
                   {40, "LONGITUDE"},
                   {50, "BRNG"},
                   {56, "LBRNG"},
                   {62, "DIST(MI)"},
                   {72, "DIST(KM)"}}) +
           "\r\n";
}

// A scratch folder with the location file and the printer file, and an App
// whose transmitter is set; the receiver and its path are computed first, so
// the test can check that the table hands them back unchanged.
struct Table : testing::ScratchRig {
    // The answers are used up by error reports; a table that runs without trouble asks nothing.
    // The name becomes part of the scratch folder's name.
    explicit Table(const std::string& name, std::vector<std::string> answers = {})
        : ScratchRig("table_" + name, std::move(answers)) {
        cv.TXNAME = "Northeast (USA)";
        cv.TXLATIN = 42.35f;
        cv.TXLONIN = 71.05f;
        cv.RXLATIN = 51.5f;
        cv.RXLONIN = 0.2f;
        cv.PATHCH = "S";
        cv.CTYFILE = dir.file("HFP_CTY.DAT");
        // Must come last, since the path is computed from the positions and PATHCH set above.
        runPath();
    }

    void writeLocations(const std::string& bytes) const { testing::writeFile(cv.CTYFILE, bytes); }
    std::string printed() const { return testing::readFile(prn.path()); }
    // The three routines pass their results on through cv. Call this again after changing the
    // transmitter or PATHCH, as the row tests do, so that a snapshot holds the path of the new
    // values and not the one from the constructor.
    void runPath() {
        LOCCONVERT(cv);
        PATHDIST(cv);
        BEARING(cv);
    }
    Step run() { return distanceTableStep(app); }
};

// Every path field the table borrows, to compare before and after.
struct PathState {
    // The values are compared exactly, without a tolerance: the step has to put back the saved
    // numbers, and a result that is merely close would fail.
    float rx_lat_in, rx_lon_in, rx_latd, rx_lond, rx_lat, rx_lon, path_ang, dist_km, dist_kmr,
        dist_mi, brng, back_brng, brng_exact;
    std::string path_ch, path_txt;
    bool operator==(const PathState&) const = default;
};
// The list fills PathState by position, thirteen numbers and then two strings, so both orders must
// stay the same; the compiler cannot notice two swapped floats. A member added at the end of the
// struct but not here would be zero or empty in both snapshots and would never show a change.
PathState pathState(const CurrentVariables& cv) {
    return {cv.RXLATIN, cv.RXLONIN,  cv.RXLATD,    cv.RXLOND,  cv.RXLAT,
            cv.RXLON,   cv.PATHANG,  cv.DISTKM,    cv.DISTKMR, cv.DISTMI,
            cv.BRNG,    cv.BACKBRNG, cv.BRNGEXACT, cv.PATHCH,  cv.PATHTXT};
}

TEST(DistanceTable, OnlyTheEndRecordPrintsOneHeaderAndLeavesThePath) {
    Table t("only_end");
    t.writeLocations(kEndRecord);
    const PathState before = pathState(t.cv);
    EXPECT_EQ(t.run(), Step::MainMenu);
    // TXLAT is the display copy: 42.35 is held as 42.3499985 and floors to 42.34
    // (71.05 is held as 71.0500031 and stays).
    EXPECT_EQ(t.printed(), headerLines("Northeast (USA)", " 42.34 ", " 71.05 "));
    // The screen line is the printed title without its trailing blank, because rowTrimmed cuts it
    // off.
    EXPECT_EQ(t.con.screen().rowTrimmed(1),
              "   SKIPCAST DIST/BRNG TABLE FROM: Northeast (USA)  LAT:  42.34   LON:  71.05");
    EXPECT_EQ(t.con.screen().rowTrimmed(2), "");
    EXPECT_EQ(t.con.screen().rowTrimmed(3).substr(0, 6), "PREFIX");
    EXPECT_EQ(t.con.screen().rowTrimmed(4), "");
    EXPECT_TRUE(t.reported().empty());
    EXPECT_TRUE(pathState(t.cv) == before);
}

// Reference paths of the great-circle routines, one entry each, as the row shows them.
struct RowCase {
    // The transmitter is given as numbers for cv, but the receiver's lat and lon as text, because
    // they go into the location file. A null miles means that neither distance is checked.
    float tx_lat, tx_lon;
    const char* lat;
    const char* lon;
    const char* path;
    const char* brng;
    const char* lbrng;
    const char* miles;
    const char* km;
};

TEST(DistanceTable, RowsShowBearingsAndDistancesOfThePathChoice) {
    // From 0/0 to longitude -90 is a quarter circle eastward, so longitudes count positive to the
    // west. The short way is 10000 km at 90 degrees; the long way is the remaining 30000 km at
    // 270, with LBRNG as the opposite bearing. Due south turns into 360 on the long way, not 0,
    // while the opposite of 180 on the short way is shown as 0.
    const RowCase cases[] = {
        {51.5f, 0.2f, "-10", ".2", "S", " 180 ", " 0 ", " 4246 ", " 6833 "},
        {51.5f, 0.2f, "-10", ".2", "L", " 360 ", " 180 ", nullptr, nullptr},
        {0, 0, "0", "-90", "S", " 90 ", " 270 ", " 6214 ", " 10000 "},
        {0, 0, "0", "-90", "L", " 270 ", " 90 ", " 18641 ", " 30000 "},
        {61, 150, "-33.87", "-151.22", "S", " 228 ", " 48 ", " 7331 ", " 11799 "},
        // The transmitter's own position: the receiver is nudged 0.1 degree west.
        {42.35f, 71.05f, "42.35", "71.05", "S", " 270 ", " 90 ", " 5 ", " 8 "},
    };
    for (const RowCase& c : cases) {
        Table t("rows");
        t.cv.TXLATIN = c.tx_lat;
        t.cv.TXLONIN = c.tx_lon;
        t.cv.PATHCH = c.path;
        t.runPath();
        const PathState before = pathState(t.cv);
        t.writeLocations(record("W1", c.lat, c.lon, "Somewhere") + kEndRecord);
        t.run();

        const std::string text = t.printed();
        // The 10 is the length of "DIST(KM)" with its line end, which leads to the first byte of
        // the row.
        const std::size_t header_end = text.find("DIST(KM)\r\n") + 10;
        const std::string row = text.substr(header_end, text.find("\r\n", header_end) - header_end);
        SCOPED_TRACE(row);
        EXPECT_EQ(row.substr(0, 2), "W1");
        EXPECT_EQ(row.substr(10, 9), "Somewhere");
        // Indexes are one less than screen columns: 49 is column 50 and 56 is column 57. Finding
        // the text at position 0 checks where it starts and ignores the padding after it; only the
        // kilometres, last in the row, are compared whole.
        EXPECT_EQ(row.substr(49, 7).find(c.brng), 0u);
        EXPECT_EQ(row.substr(56, 6).find(c.lbrng), 0u);
        if (c.miles != nullptr) {
            EXPECT_EQ(row.substr(62, 9).find(c.miles), 0u);
            EXPECT_EQ(row.substr(71), c.km);
        }
        EXPECT_EQ(text.size(), header_end + row.size() + 2);  // one row, nothing after it
        // The kilometre figure ends in a blank that rowTrimmed removes, so it is added again
        // before comparing.
        EXPECT_EQ(t.con.screen().rowTrimmed(4) + " ", row);   // the screen shows the same row
        EXPECT_TRUE(pathState(t.cv) == before);
    }
}

TEST(DistanceTable, RowLayoutAndLongCountryName) {
    Table t("layout");
    t.cv.TXLATIN = 61;
    t.cv.TXLONIN = 150;
    t.runPath();
    t.writeLocations(record("VK2", "-33.87", "-151.22", "Australia") +
                     record("XX9", "-33.87", "-151.22", "A Country Name Of 25 Chrs") + kEndRecord);
    t.run();
    // Both records have the same position, so one expected row serves twice: whole for VK2, and
    // from index 31, which is column 32, for XX9. Negative figures start right at their column,
    // while positive ones have a blank there first.
    const std::string row = placed({{1, "VK2"},
                                    {11, "Australia"},
                                    {32, "-33.87 "},
                                    {42, "-151.22 "},
                                    {50, " 228 "},
                                    {57, " 48 "},
                                    {63, " 7331 "},
                                    {72, " 11799 "}});
    // TAB(32) is already passed after 25 characters from column 11: the rest of
    // the row continues at column 32 of the next line.
    EXPECT_EQ(t.printed(), headerLines("Northeast (USA)", " 61 ", " 150 ") + row + "\r\n" +
                               placed({{1, "XX9"}, {11, "A Country Name Of 25 Chrs"}}) + "\r\n" +
                               std::string(31, ' ') + row.substr(31) + "\r\n");
}

TEST(DistanceTable, FullPageEndsWithFormFeedAndANewHeader) {
    constexpr int kPageRows = 56;  // a printed page of the table
    Table t("full_page");
    std::string data;
    // The page break does not wait for a 57th row: exactly 56 records already give a page end and
    // a second header. The country is short enough to keep each record on one printed line, which
    // the loop below relies on.
    for (int i = 1; i <= kPageRows; ++i)
        data += record("P" + std::to_string(i), "10", std::to_string(i), "Country");
    t.writeLocations(data + kEndRecord);
    t.run();
    const std::string text = t.printed();
    const std::string header = headerLines("Northeast (USA)", " 42.34 ", " 71.05 ");
    const std::string& page_end = testing::kPrinterPageEnd;

    ASSERT_EQ(text.substr(0, header.size()), header);
    std::size_t pos = header.size();
    for (int i = 1; i <= kPageRows; ++i) {
        // The blank at the end keeps P1 from matching P10 to P19.
        const std::string prefix = "P" + std::to_string(i) + " ";
        ASSERT_EQ(text.substr(pos, prefix.size()), prefix);
        pos = text.find("\r\n", pos) + 2;
    }
    EXPECT_EQ(text.substr(pos), page_end + header);  // second header, no rows
    // The screen gets both headers and every row, but no form feed.
    EXPECT_EQ(t.timesShown("SKIPCAST DIST/BRNG TABLE FROM:"), 2);
    EXPECT_EQ(t.io.transcript().find('\f'), std::string::npos);
}

TEST(DistanceTable, OnlyTheExactUpperCaseEndRecordStopsReading) {
    Table t("lower_eof");
    // The lower-case eof record must come out as an ordinary row, and the empty and blank lines
    // after it must be skipped without an error. The text behind the end record would leave the
    // word "never" in the table if it were printed.
    t.writeLocations(record("eof", "10", "10", "Lower Case") + "\r\n  \r\n" + kEndRecord +
                     "this line is never read,x,y\r\n");
    t.run();
    EXPECT_NE(t.printed().find("eof       Lower Case"), std::string::npos);
    EXPECT_EQ(t.printed().find("never"), std::string::npos);
    EXPECT_TRUE(t.reported().empty());
}

TEST(DistanceTable, BadFilesAreReportedOnceAndTheReceiverRestored) {
    struct BadCase {
        const char* name;
        const char* bytes;  // nullptr: no file at all
        int code;
        // Number of times the good first record is shown; -1 stands for no file, where not even a
        // header is printed.
        int rows;
    };
    const std::string good = record("G1", "10", "10", "Good");
    // Slot 0 belongs to the missing file, so the indexes match those of cases. The cases keep
    // pointers into these strings, which therefore have to live as long as the loop. B2 lacks
    // three fields and ends in kInputPastEnd although the end record still follows; 1E+50 is too
    // large for a float and gives the same code as the word north.
    const std::string cases_data[] = {
        "",
        good,
        good + "\"B1\",north,10,\"Bad\",\"NA\",\"08\",\"05\"\r\n" + kEndRecord,
        good + "\"B2\",10,10,\"Short\"\r\n" + kEndRecord,
        good + "\"B3\",1E+50,10,\"Too Large\",\"NA\",\"08\",\"05\"\r\n" + kEndRecord,
    };
    const BadCase cases[] = {
        {"missing", nullptr, err::kFileNotFound, -1},
        {"unterminated", cases_data[1].c_str(), err::kInputPastEnd, 1},
        {"non-numeric", cases_data[2].c_str(), 13, 1},
        {"short record", cases_data[3].c_str(), err::kInputPastEnd, 1},
        {"out of range", cases_data[4].c_str(), 13, 1},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Table t("bad", {""});
        if (c.bytes != nullptr) t.writeLocations(c.bytes);
        const PathState before = pathState(t.cv);
        EXPECT_EQ(t.run(), Step::MainMenu);
        // Comparing with a list of one code also fails on a second report, and the check that no
        // answers remain shows that the report did wait for its ENTER.
        EXPECT_EQ(t.reported(), std::vector<int>{c.code});
        EXPECT_EQ(t.io.remaining(), 0u);
        if (c.rows < 0) {
            EXPECT_EQ(t.printed(), "");  // nothing to print without a file
        } else {
            // The row read before the bad record stays on the screen; an error does not take back
            // what was already shown.
            EXPECT_EQ(t.timesShown("G1"), c.rows);
        }
        EXPECT_TRUE(pathState(t.cv) == before);
    }
}

// The location file shipped with the program reads to its end record.
TEST(DistanceTable, ShippedLocationFileReadsToItsEnd) {
    const std::filesystem::path shipped =
        std::filesystem::path(__FILE__).parent_path() / "../../data/HFP_CTY.DAT";
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << "no " << shipped;
    Table t("shipped");
    // Points the step at the file in the source tree, so it is read in place while the printer
    // file still goes to the scratch folder.
    t.cv.CTYFILE = shipped.string();
    EXPECT_EQ(t.run(), Step::MainMenu);
    EXPECT_TRUE(t.reported().empty());
    const std::string text = t.printed();
    int page_ends = 0;
    for (char c : text) page_ends += c == '\f';
    // A form feed stands between two pages and none follows the last, so three of them mean four
    // pages. The screen gets no form feeds, but its count of headers must agree.
    const int pages = page_ends + 1;
    EXPECT_EQ(t.timesShown("SKIPCAST DIST/BRNG TABLE FROM:"), pages);
    EXPECT_GE(pages, 6);  // several hundred entries
    // The country starts at column 11 and has 24 characters, so it ends at column 34, beyond the
    // latitude's column 32. The line therefore breaks right after the name.
    EXPECT_NE(text.find("\r\nK         United States of America\r\n"), std::string::npos);
}

TEST(DistanceTable, FailingPrinterIsReportedOnceAndTheScreenTableGoesOn) {
    Table t("printer", {""});
    // A directory in place of the file makes opening it fail. The header and two rows would give
    // several chances to fail, yet only one report may appear, so printing has to stop after the
    // first while the screen carries on.
    std::filesystem::create_directory(t.prn.path());  // the printer file cannot be opened
    t.writeLocations(record("A1", "10", "10", "First") + record("A2", "20", "20", "Second") +
                     kEndRecord);
    EXPECT_EQ(t.run(), Step::MainMenu);
    EXPECT_EQ(t.reported(), std::vector<int>{err::kDeviceFault});
    EXPECT_EQ(t.timesShown("A1        First"), 1);
    EXPECT_EQ(t.timesShown("A2        Second"), 1);
}

}  // namespace
}  // namespace mvx
