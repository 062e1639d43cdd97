/*
 * Builds summary tables and compares two results: the screen as it stood when SUMPANEL asked for
 * an answer, and the bytes added to the file named by cv.SUMFILE. setTable fills the record,
 * tableContext gives the values of one table, and buildTable makes the calls in the order they
 * need: SUMSTART, then for each hour its SUMCELL calls before its SUMFILEROW. The functions share
 * the record in the rig, so a file row depends on the cells drawn before it. Hour index 1 is hour
 * 0 and stands on screen row 2.
 */
#include "reports/summary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reports/report_sink.h"
#include "tests/support/report_rig.h"

namespace mvx {
namespace {

using report_tests::Rig;
using testing::placed;
using testing::readFile;

// Overwrites the names, the file choice and the time choice along with the frequencies, so a test
// that wants other values must set them after this call. FREQ and TIMES are filled from index 1,
// and TIMES[it] holds it - 1, which makes index 24 hour 23.
void setTable(CurrentVariables& cv, const std::vector<float>& freqs) {
    cv.NFREQ = static_cast<float>(freqs.size());
    for (std::size_t i = 0; i < freqs.size(); ++i) cv.FREQ[static_cast<int>(i) + 1] = freqs[i];
    for (int it = 1; it <= 24; ++it) cv.TIMES[it] = static_cast<float>(it - 1);
    cv.NTIMES = 24;
    cv.NDISP = 3;
    cv.TXNAME = "East Coast (USA)";
    cv.RXNAME = "Western Europe";
    cv.PATHTXT = " (S PATH)";
    cv.BRNG = 49;
    cv.DISTMI = 3456;
    cv.DISTKMR = 5800;
    // The fractions here show how each value is written: 3.7 must come out as "MinEL= 3 ", 100.4
    // as 100 and 150.5 as 150, so they are cut, not rounded, while the hop angle 5.67 keeps its
    // decimals.
    cv.MINELE2 = 3.7f;
    cv.MINFHOP = 2;
    cv.FHOPANG = 5.67f;
    cv.SSN = 100.4f;
    cv.SFN = 150.5f;
    cv.RXNOISE = "RES";
    cv.ANTTX = "D";
    cv.ANTRX = "V";
    cv.BW = 2700;
    cv.TXPWR = 1.5f;
    cv.SNRREQ = 10;
    // The summary file needs both this value and FILE24 "Y"; changing either one turns it off.
    cv.TIMECHOICE = 28;
    cv.FILE24 = "Y";
}

// What the engine tells the table of the month: first display type (S/N),
// May, the record's antennas.
RowContext tableContext() {
    RowContext ctx;
    ctx.DISPCODE = 1;
    // Together with NDISP = 3 this gives the panel text "Screen 1/3".
    ctx.DISPINDEX = 1;
    ctx.MONTH = 5;
    ctx.ANTTX = "D";
    ctx.ANTRX = "V";
    return ctx;
}

// Each display value is a different number, so a cell showing the wrong field for its display type
// is noticed.
PredictionRow cell(float snr, float mufo) {
    PredictionRow r;
    r.SNR = snr;
    r.MUFO = mufo;
    r.DBUV = 49;  // S9 + 12
    r.TOTREL = 33;
    r.PATHREL = 44;
    r.SIGREL = 55;
    r.ELE = 66;
    r.HOPTEXT = "2FE";
    return r;
}

// One table as the engine builds it: cells hour by hour, a file line after
// every hour. Hours 1 to 4, 6 to 21 propagate on no frequency.
void buildTable(Rig& rig, const RowContext& ctx, bool file_rows) {
    SUMSTART(rig.app, ctx);
    for (int it = 1; it <= 24; ++it) {
        if (it == 1) {
            // The hour gets 9.5 first and 10.25 second; the expected "10.3" proves both that the
            // later value replaces the earlier and that it is rounded to one decimal.
            SUMCELL(rig.app, ctx, it, 1, cell(12, 9.5f));
            SUMCELL(rig.app, ctx, it, 2, cell(-3, 10.25f));  // the last MUFo of the hour stays
        }
        if (it == 6) SUMCELL(rig.app, ctx, it, 3, cell(40, 25));
        // These last two hours leave 7 in the first frequency column and 100 in the second, which
        // the check of a line written after the table relies on.
        if (it == 23) SUMCELL(rig.app, ctx, it, 1, cell(7, 8));
        if (it == 24) SUMCELL(rig.app, ctx, it, 2, cell(100, 14));
        // Runs for hours without cells too, because every file line also carries one line of the
        // side panel.
        if (file_rows) SUMFILEROW(rig.app, ctx, it);
    }
}

TEST(Summary, FileOfOneTableByteForByte) {
    Rig rig("sumfile");
    setTable(rig.cv, {7.0f, 14.2f, 21.3f});
    RowContext ctx = tableContext();
    rig.cv.SUMFILE = rig.dir.file("HFP_24HR.DAT");
    buildTable(rig, ctx, true);

    // One header, 24 hour lines and a closing rule make 26 lines. The panel is cut into pieces of
    // ten: "East Coast (USA)->" becomes "East Coast" and " (USA)->". No call of its own writes the
    // rule; it comes with the row of hour 23.
    const std::vector<std::string> lines = {
        placed({{1, "UTC"},
                {5, "MUFo"},
                {10, "MHz"},
                {14, " 7.0"},
                {20, "14.2"},
                {26, "21.3"},
                {71, "S/N(dB)"}}),
        placed({{1, " 0 "}, {6, "10.3"}, {14, " 12 "}, {20, "-3 "}, {70, "=========="}}),
        placed({{70, "East Coast"}}),
        placed({{70, " (USA)->"}}),
        placed({{70, "Western Eu"}}),
        placed({{70, "rope"}}),
        placed({{1, " 5 "}, {6, "25.0"}, {26, " 40 "}, {70, " (S PATH)"}}),
        placed({{70, "BRNG= 49 "}}),
        placed({{70, " 3456 mi"}}),
        placed({{70, " 5800 km"}}),
        placed({{70, "MinEL= 3 "}}),
        placed({{70, "Min F Hop="}}),
        placed({{69, " 2F 5.67 deg"}}),
        placed({{70, "SSN= 100 "}}),
        placed({{70, "SFN= 150 "}}),
        placed({{70, "Rx Noise="}}),
        placed({{72, "RES"}}),
        placed({{70, "Ant= D/V"}}),
        placed({{70, "BW= 2700 "}}),
        placed({{70, "Kw= 1.5 "}}),
        placed({{70, "SNR= 10 "}}),
        placed({{70, "Mon=  5 "}}),
        placed({{70, "=========="}}),
        placed({{1, " 22 "}, {6, " 8.0"}, {14, " 7 "}, {70, "Screen 1/3"}}),
        placed({{1, " 23 "}, {6, "14.0"}, {20, " 100 "}, {70, "03-21-1996"}}),
        std::string(80, '-'),
    };
    std::string expected;
    for (const std::string& l : lines) expected += l + "\r\n";
    const std::string table = readFile(rig.cv.SUMFILE);
    EXPECT_EQ(table, expected);

    // The single-time form with the 24-hour file on appends lines from the table
    // the last summary left, with no header before them: the hour's marks, and
    // the value last drawn in each frequency column.
    SUMFILEROW(rig.app, ctx, 1);
    // Hour 0 had cells in columns 1 and 2 only, so just those two are written, with 7 from hour 22
    // and 100 from hour 23 in place of its own 12 and -3. The 40 last drawn in column 3 does not
    // appear, since hour 0 has no mark there.
    const std::string stale =
        placed({{1, " 0 "}, {6, "10.3"}, {14, " 7 "}, {20, " 100 "}, {70, "=========="}}) + "\r\n";
    EXPECT_EQ(readFile(rig.cv.SUMFILE), expected + stale);

    // Tables only ever follow one another.
    buildTable(rig, ctx, true);
    // The second table brings its own header and starts right after the extra line, so starting a
    // table must not empty the file.
    EXPECT_EQ(readFile(rig.cv.SUMFILE), expected + stale + expected);
}

TEST(Summary, TextTypesInTheFile) {
    Rig rig("sumtext");
    setTable(rig.cv, {7.0f, 14.2f});
    RowContext ctx = tableContext();
    rig.cv.SUMFILE = rig.dir.file("HFP_24HR.DAT");
    ctx.DISPCODE = 8;
    SUMSTART(rig.app, ctx);
    // The S/N of 0 plays no part in type 8; the text comes from the 49 dBuV of cell(), giving
    // "9+12". Frequency n starts at column 14 + 6 * (n - 1), hence column 20.
    SUMCELL(rig.app, ctx, 3, 2, cell(0, 11));
    SUMFILEROW(rig.app, ctx, 3);
    EXPECT_EQ(
        readFile(rig.cv.SUMFILE),
        placed(
            {{1, "UTC"}, {5, "MUFo"}, {10, "MHz"}, {14, " 7.0"}, {20, "14.2"}, {71, "S Mtr+dB"}}) +
            "\r\n" + placed({{1, " 2 "}, {6, "11.0"}, {20, "9+12"}, {70, " (USA)->"}}) + "\r\n");
}

TEST(Summary, NoFileUnlessTheTwentyFourHourFileIsChosen) {
    // Each pair breaks just one of the two conditions, so neither setting can be enough by itself.
    for (auto [file24, timechoice] : {std::pair{"N", 28.0f}, std::pair{"Y", 27.0f}}) {
        Rig rig("sumnofile");
        setTable(rig.cv, {7.0f});
        RowContext ctx = tableContext();
        rig.cv.FILE24 = file24;
        rig.cv.TIMECHOICE = timechoice;
        rig.cv.SUMFILE = rig.dir.file("HFP_24HR.DAT");
        SUMSTART(rig.app, ctx);
        EXPECT_FALSE(std::filesystem::exists(rig.cv.SUMFILE));
    }
}

TEST(Summary, AFileThatCannotBeWrittenShowsTheReport) {
    Rig rig("sumfail");
    setTable(rig.cv, {7.0f});
    RowContext ctx = tableContext();
    rig.cv.SUMFILE = rig.dir.file("missing-folder/HFP_24HR.DAT");
    // Two answers for two calls: called directly, without a ReportSink, the functions report the
    // failure again for the later line. Nothing left over means both reports were shown.
    rig.answer({"", ""});
    SUMSTART(rig.app, ctx);
    SUMFILEROW(rig.app, ctx, 1);
    EXPECT_TRUE(rig.io.remaining() == 0);
}

TEST(Summary, ScreenTitleHoursAndPanel) {
    Rig rig("sumscreen");
    setTable(rig.cv, {1.8f, 3.5f, 7.0f, 10.1f, 14.0f, 18.1f, 21.0f, 24.9f, 28.0f});
    RowContext ctx = tableContext();
    rig.cv.FILE24 = "N";
    buildTable(rig, ctx, false);
    // Fills the ninth and last frequency column, at 62, close to the panel. The MUFo is again 14,
    // so the hour's "14.0" is unchanged.
    SUMCELL(rig.app, ctx, 24, 9, cell(-12, 14));
    rig.answer({"c"});
    EXPECT_TRUE(SUMPANEL(rig.app, ctx));
    EXPECT_EQ(rig.cv.SUMANSWER, "C");
    EXPECT_EQ(rig.cv.SUMTITLE, "S/N(dB)");

    ASSERT_EQ(rig.io.prompts.size(), 1u);
    const auto& s = rig.io.prompts[0].rows;
    const auto at = [&](int r, int c, int n) {
        return s[static_cast<std::size_t>(r - 1)].substr(static_cast<std::size_t>(c - 1),
                                                         static_cast<std::size_t>(n));
    };
    // The empty text at column 81 pads the line with blanks to the full 80 columns, as a screen
    // row has them.
    EXPECT_EQ(s[0], placed({{1, "UTC"},
                            {5, "MUFo"},
                            {10, "MHz"},
                            {14, " 1.8"},
                            {20, " 3.5"},
                            {26, " 7.0"},
                            {32, "10.1"},
                            {38, "14.0"},
                            {44, "18.1"},
                            {50, "21.0"},
                            {56, "24.9"},
                            {62, "28.0"},
                            {71, "S/N(dB)"},
                            {81, ""}}));
    EXPECT_EQ(at(2, 1, 9), " 0   10.3");
    EXPECT_EQ(at(2, 14, 4), " 12 ");
    EXPECT_EQ(at(2, 20, 3), "-3 ");
    EXPECT_EQ(at(7, 1, 9), " 5   25.0");
    EXPECT_EQ(at(7, 26, 4), " 40 ");
    EXPECT_EQ(s[2].substr(0, 69), std::string(69, ' '));  // hour 1: nothing propagated
    EXPECT_EQ(at(24, 1, 9), " 22   8.0");
    EXPECT_EQ(at(24, 14, 3), " 7 ");
    EXPECT_EQ(at(25, 1, 9), " 23  14.0");
    EXPECT_EQ(at(25, 20, 5), " 100 ");
    EXPECT_EQ(at(25, 62, 4), "-12 ");

    // The 23 texts stand on rows 2 to 24. Row 25 holds the prompt, where the file's last hour line
    // has the date.
    const std::pair<int, std::string> panel[] = {
        {70, "=========="}, {70, "East Coast"}, {70, " (USA)->"},   {70, "Western Eu"},
        {70, "rope"},       {70, " (S PATH)"},  {70, "BRNG= 49 "},  {70, " 3456 mi"},
        {70, " 5800 km"},   {70, "MinEL= 3 "},  {70, "Min F Hop="}, {69, " 2F 5.67 deg"},
        {70, "SSN= 100 "},  {70, "SFN= 150 "},  {70, "Rx Noise="},  {72, "RES"},
        {70, "Ant= D/V"},   {70, "BW= 2700 "},  {70, "Kw= 1.5 "},   {70, "SNR= 10 "},
        {70, "Mon=  5 "},   {70, "=========="}, {70, "Screen 1/3"},
    };
    for (int it = 1; it <= 23; ++it) {
        const auto& [col, text] = panel[it - 1];
        // The text must be followed by blanks to the screen edge: 81 - col characters remain from
        // col on. " 2F 5.67 deg" at column 69 fills all 12, so it gets no padding.
        EXPECT_EQ(s[static_cast<std::size_t>(it)].substr(static_cast<std::size_t>(col - 1)),
                  text + std::string(static_cast<std::size_t>(81 - col) - text.size(), ' '))
            << "panel row " << it + 1;
    }
    EXPECT_EQ(at(25, 71, 6), "<C/Q> ");
    // The six characters of "<C/Q> " fill columns 71 to 76, which leaves the entry at 77.
    EXPECT_EQ(rig.io.prompts[0].cursor(), (std::pair{25, 77}));

    rig.answer({"q"});
    EXPECT_FALSE(SUMPANEL(rig.app, ctx));
    EXPECT_EQ(rig.cv.SUMANSWER, "Q");
}

TEST(Summary, TitlesAndCellsByDisplayType) {
    // Types outside 1 to 8 (no display type file, or an odd entry in it) show
    // type 1, so the title always says what the cells hold.
    const std::pair<float, std::pair<const char*, const char*>> cases[] = {
        {1, {"S/N(dB)", " 11 "}},  {2, {"DBuV(dB)", " 49 "}},   {3, {"TOTREL%", " 33 "}},
        {4, {"PATHREL%", " 44 "}}, {5, {"SIGREL%", " 55 "}},    {6, {"ANG(deg)", " 66 "}},
        {7, {"E/F Hops", "2FE "}}, {8, {"S Mtr+dB", "9+12"}},   {0, {"S/N(dB)", " 11 "}},
        {9, {"S/N(dB)", " 11 "}},  {2.5f, {"S/N(dB)", " 11 "}},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        Rig rig("sumtypes");
        setTable(rig.cv, {7.0f});
        RowContext ctx = tableContext();
        rig.cv.FILE24 = "N";
        // 2.5 must show type 1 and not be cut to type 2, so whole numbers alone select the other
        // types.
        ctx.DISPCODE = type;
        SUMSTART(rig.app, ctx);
        SUMCELL(rig.app, ctx, 1, 1, cell(11, 9));
        const std::string title = expected.first;
        EXPECT_EQ(rig.at(1, 71, 10), title + std::string(10 - title.size(), ' '));
        EXPECT_EQ(rig.at(2, 14, 4), expected.second);
    }
}

TEST(Summary, LongNamesAreCutAtTheScreenEdgeNotWrappedOntoTheTable) {
    Rig rig("sumlong");
    setTable(rig.cv, {7.0f});
    RowContext ctx = tableContext();
    rig.cv.FILE24 = "Y";
    rig.cv.SUMFILE = rig.dir.file("HFP_24HR.DAT");
    rig.cv.TXNAME = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";
    rig.cv.FHOPANG = 12.34f;
    SUMSTART(rig.app, ctx);
    // These cells lie on the rows just below the two long panel texts, where a wrapped tail would
    // overwrite the hour and MUFo.
    SUMCELL(rig.app, ctx, 4, 1, cell(5, 9));   // hour 3, row 5
    SUMCELL(rig.app, ctx, 13, 1, cell(5, 9));  // hour 12, row 14
    SUMFILEROW(rig.app, ctx, 3);
    rig.answer({""});
    SUMPANEL(rig.app, ctx);
    const auto& s = rig.io.prompts[0].rows;
    // After the first ten letters, 20 characters remain with the arrow, but only 11 fit from
    // column 70 to 80, so the text ends at U. The hop line loses its final "g" in the same way.
    EXPECT_EQ(s[3].substr(69), "KLMNOPQRSTU");
    EXPECT_EQ(s[4].substr(0, 9), " 3    9.0");
    EXPECT_EQ(s[12].substr(68), " 2F 12.34 de");
    EXPECT_EQ(s[13].substr(0, 9), " 12   9.0");
    // The file never wraps: its line carries the whole text.
    const std::string file = readFile(rig.cv.SUMFILE);
    EXPECT_NE(file.find(placed({{70, "KLMNOPQRSTUVWXYZ12->"}}) + "\r\n"), std::string::npos);
}

// A summary file that cannot be written is reported once per table, and the
// table's later lines are not tried; the screen tables go on.
TEST(Summary, AnUnwritableFileIsReportedOncePerTable) {
    Rig rig("sumfail");
    setTable(rig.cv, {7.0f, 14.2f, 21.3f});
    rig.cv.SUMFILE = rig.dir.file("missing-folder/a.txt");
    // One answer more than the two reports expected, so a further report would show in the counts
    // instead of running out of answers.
    rig.answer({"", "", ""});
    // One sink serves both tables, so SUMSTART has to clear the failure remembered from the first
    // table for the second to be reported.
    ReportSink sink(rig.app);
    for (int table = 1; table <= 2; ++table) {
        const RowContext ctx = tableContext();
        sink.SUMSTART(ctx);
        for (int it = 1; it <= 24; ++it) {
            sink.SUMCELL(ctx, it, 1, cell(12, 9.5f));
            sink.SUMFILEROW(ctx, it);
        }
        EXPECT_EQ(rig.io.prompts.size(), static_cast<std::size_t>(table)) << "table " << table;
        EXPECT_EQ(rig.cv.SUMTABLE[24][3], 1.0f) << "the screen table was drawn";
    }
    EXPECT_EQ(rig.io.remaining(), 1u);
}

}  // namespace
}  // namespace mvx
