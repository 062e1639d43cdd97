/*
 * Checks the text and cursor positions that the single-time report gives on the console, and the
 * bytes it sends to the printer file. The tests share one record, one page context and one sample
 * row, so expected lines can be built from a few constants. Console output runs header, then row
 * and page check in turn, then the end-of-time question, whose answer may repeat the whole pass.
 * LINECOUNT pages the console and PRINTLINES the printer. Both live in the record, carry over
 * between calls and are set to 8 by their own header.
 */
#include "reports/single_time.h"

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

// Each pair is a 1-based column and the text that starts there. The console header, the later
// console pages and the printout are all compared with this one line.
const std::string kHeadings = placed({{1, "FREQ"},
                                      {7, "HOP"},
                                      {11, "dBWn"},
                                      {17, "dBuV"},
                                      {22, "dBWs"},
                                      {27, "S/N"},
                                      {31, "%SIG"},
                                      {36, "%PATH"},
                                      {42, "%TOT"},
                                      {47, "ELE"},
                                      {51, "SM+dB"},
                                      {58, "MUFo"},
                                      {64, "MSDEL"},
                                      {70, "GAIN"},
                                      {75, "ANT"}});

// Several values are picked for how they print: 110.5 shows as 110 by the same halves rule, while
// 3.7 in MINELE2 shows as 3, so that field is cut rather than rounded. The -0.2 shows as "-.2",
// without a leading zero and with the sign in the place of the usual blank.
void setStations(CurrentVariables& cv) {
    cv.SSN = 100.4f;
    cv.SFN = 150.5f;  // halves go to the even neighbour
    cv.HF2 = 300;
    cv.HE = 110.5f;
    cv.PDISP = -98.5f;
    cv.FDISP = 22.25f;
    cv.RXNOISE = "RES";
    cv.VER = "2.40";
    cv.TXLAT = 40.5f;
    cv.TXLON = 75.25f;
    cv.RXLAT = 51.5f;
    cv.RXLON = -0.2f;
    cv.DISTMI = 3456;
    cv.TXNAME = "East Coast (USA)";
    cv.RXNAME = "Western Europe";
    cv.PATHTXT = " (S PATH)";
    cv.MINFHOP = 2;
    cv.FHOPANG = 5.67f;
    cv.BRNG = 49;
    cv.BACKBRNG = 289;
    cv.DISTKMR = 5800;
    cv.LASTMODES = 3;
    cv.BW = 2700;
    cv.SNRREQ = 10;
    cv.TXPWR = 1.5f;
    cv.MINELE2 = 3.7f;
    cv.ANTTX = "D";
    cv.ANTRX = "V";
    cv.LPP = 56;
}

// What the engine tells the pages: 12.30 in May, three modes, the record's
// antennas.
RowContext pageContext() {
    // TIMEHHMM holds hours before the point and minutes after it, so 12.3 prints as 1230. The mode
    // count and the antennas repeat those in setStations; change them together.
    RowContext ctx;
    ctx.TIMEHHMM = 12.3f;
    ctx.MONTH = 5;
    ctx.LASTMODES = 3;
    ctx.ANTTX = "D";
    ctx.ANTRX = "V";
    return ctx;
}

// Only the frequency and the row number vary, so all rows share one expected tail. Row number 1
// prints the frequency; the tests use 2 for a further row of the same frequency, which leaves it
// blank.
PredictionRow sampleRow(float freq, float rownumber) {
    PredictionRow r;
    r.FREQ = freq;
    r.ROWNUMBER = rownumber;
    r.HOPTEXT = "2F";
    r.NOISEBW = -140;
    r.DBUV = 37;
    r.SIGDBW = -100;
    r.SNR = 40;
    r.SIGREL = 98;
    r.PATHREL = 100;
    r.TOTREL = 98;
    r.ELE = 12;
    r.MUFO = 12.5f;
    r.MSDEL = 8.123f;
    r.GAINSUM = -4.5f;
    return r;
}

// Columns 1 to 6 are blank here, so the whole string is the expected text of a further row. For a
// first row the tests drop five characters with substr(5) and put the five-wide frequency in
// front. The text at column 56 is three numbers, each six wide with two decimals: 8.123 becomes "
// 8.12". "DV" is the two antenna codes side by side.
const std::string kSampleRowTail = placed({{7, "2F"},
                                           {11, "-140"},
                                           {17, "37"},
                                           {21, "-100"},
                                           {27, "40"},
                                           {32, "98"},
                                           {37, "100"},
                                           {42, "98"},
                                           {47, "12"},
                                           {52, "9"},
                                           {56, " 12.50  8.12 -4.50"},
                                           {75, "DV"}});

TEST(SingleTime, ConsoleHeaderInBothBearingForms) {
    // SWAPPED changes only row 4: at 1 its labels turn to capitals and BRNG becomes SBRNG.
    for (float swapped : {0.0f, 1.0f}) {
        Rig rig("header");
        setStations(rig.cv);
        rig.cv.SWAPPED = swapped;
        SHOWHEADER(rig.app, pageContext());

        EXPECT_EQ(
            rig.row(1),
            "SS/FN= 100 / 150 HF2(KM)= 300 UFS(DBWM,DBUVM)= -98.5 , 22.25 Noise=RES Ver=2.40");
        EXPECT_EQ(rig.row(2),
                  "TX Lat= 40.5  TX Long= 75.25  RX Lat= 51.5  RX Long=-.2 Dist(mi)= 3456");
        EXPECT_EQ(rig.row(3),
                  "East Coast (USA) to Western Europe (S PATH)  Min F Mode= 2  Elev Ang= 5.67");
        EXPECT_EQ(
            rig.row(4),
            swapped == 1.0f
                ? "T= 1230 UT  MON= 5  FB SBRNG= 49 / 289  DIST(KM)= 5800  MODE= 3  HE(KM)= 110"
                : "T= 1230 UT  Mon= 5  FB BRNG= 49 / 289  Dist(km)= 5800  Mode= 3  HE(km)= 110");
        EXPECT_EQ(rig.row(5),
                  "BW(Hz)=  2700  SNR Req=  10 TX PWR(kw)=  1.5 MinEle= 3  Date: 03-21-1996");
        EXPECT_EQ(rig.row(6), kHeadings);
        EXPECT_EQ(rig.row(7), "");
        // Five text lines, the headings and one empty line fill rows 1 to 7, so the first result
        // goes to row 8. LINECOUNT starts at that same 8, which makes the first page shorter than
        // the later ones.
        EXPECT_EQ(rig.con.row(), 8);
        EXPECT_EQ(rig.cv.LINECOUNT, 8);
    }
}

TEST(SingleTime, RowColumnsMasksAndFollowingRowsOfAFrequency) {
    Rig rig("rows");
    setStations(rig.cv);
    SHOWROW(rig.app, pageContext(), sampleRow(7.05f, 1));
    SHOWROW(rig.app, pageContext(), sampleRow(7.05f, 2));
    SHOWROW(rig.app, pageContext(), sampleRow(14.2f, 1));
    // The frequency is right-aligned in five columns, hence the blank before 7.05 and none before
    // 14.20.
    EXPECT_EQ(rig.row(1), " 7.05" + kSampleRowTail.substr(5));
    EXPECT_EQ(rig.row(2), kSampleRowTail);
    EXPECT_EQ(rig.row(3), "14.20" + kSampleRowTail.substr(5));
    EXPECT_EQ(rig.con.row(), 4);
}

TEST(SingleTime, AWideNumberPushesTheNextColumnOntoANewLine) {
    Rig rig("wide");
    setStations(rig.cv);
    PredictionRow r = sampleRow(3.5f, 1);
    r.HOPTEXT = "10FE3F";  // runs past column 11
    SHOWROW(rig.app, pageContext(), r);
    EXPECT_EQ(rig.row(1), placed({{2, "3.50"}, {7, "10FE3F"}}));
    // The six characters from column 7 end in column 12, so column 11 is already passed. The row
    // goes on at column 11 of the next screen line, leaving nothing overwritten.
    EXPECT_EQ(rig.at(2, 11, 4), "-140");
}

// The engine's order for one time of the single-time form.
bool showTime(Rig& rig, int rows) {
    // Expected rows are counted from the top of the screen, so it must be cleared before the
    // header is drawn.
    rig.con.clear();
    SHOWHEADER(rig.app, pageContext());
    for (int i = 1; i <= rows; ++i) {
        // The loop index is used as the frequency, so the number at the start of a line tells
        // which row it is.
        SHOWROW(rig.app, pageContext(), sampleRow(static_cast<float>(i), 1));
        // The check follows each row, so a page prompt appears as soon as the page is full, even
        // if no row comes after it. False means the user quit, and the remaining rows are not
        // drawn.
        if (!PAGECHECK(rig.app, pageContext())) return false;
    }
    return true;
}

TEST(SingleTime, FirstPageHoldsThirteenRowsLaterPagesTwentyOne) {
    Rig rig("pages");
    setStations(rig.cv);
    rig.answer({"c", ""});
    // The page is full when the count reaches 21: the first starts at 8 and takes 13 rows, later
    // ones start at 0 and take 21. The 35th row opens a third page.
    ASSERT_TRUE(showTime(rig, 13 + 21 + 1));

    ASSERT_EQ(rig.io.prompts.size(), 2u);
    const auto& first = rig.io.prompts[0].rows;
    EXPECT_EQ(first[7].substr(0, 5), " 1.00");   // row 8: the first row
    EXPECT_EQ(first[19].substr(0, 5), "13.00");  // row 20: the 13th
    // The prompt is 28 characters from column 25, so it ends in column 52 and the cursor waits in
    // column 53. Another 28 blanks complete the 80 columns.
    EXPECT_EQ(first[20], placed({{25, "Time= 1230  Month= 5  <C/Q> "}}) + std::string(28, ' '));
    EXPECT_EQ(rig.io.prompts[0].cursor(), (std::pair{21, 53}));

    const auto& second = rig.io.prompts[1].rows;
    EXPECT_EQ(second[0].substr(0, kHeadings.size()), kHeadings);
    EXPECT_EQ(second[1], std::string(80, ' '));
    EXPECT_EQ(second[2].substr(0, 5), "14.00");   // row 3: the 14th after a new heading
    EXPECT_EQ(second[22].substr(0, 5), "34.00");  // row 23: 21 rows on the page
    EXPECT_EQ(second[23].substr(24, 5), "Time=");

    // After the second page: heading, empty line, the 35th row.
    EXPECT_EQ(rig.row(1), kHeadings);
    EXPECT_EQ(rig.at(3, 1, 5), "35.00");
    // The count went back to 0 at the second prompt and the 35th row made it 1.
    EXPECT_EQ(rig.cv.LINECOUNT, 1);
}

TEST(SingleTime, QAtThePagePromptEndsTheRun) {
    Rig rig("pageq");
    setStations(rig.cv);
    rig.answer({"q"});
    // The prompt comes after row 13, so the 14th is never drawn. The count has been cleared even
    // though the run ends.
    EXPECT_FALSE(showTime(rig, 14));
    EXPECT_EQ(rig.cv.LINECOUNT, 0);
}

TEST(SingleTime, EndOfTimePromptAndAnswers) {
    // Only r and q, in either case, have an effect of their own; an empty or unknown answer
    // continues.
    const std::pair<const char*, TimeEnd> cases[] = {
        {"", TimeEnd::Continue}, {"c", TimeEnd::Continue}, {"x", TimeEnd::Continue},
        {"r", TimeEnd::Redo},    {"R", TimeEnd::Redo},     {"q", TimeEnd::Quit},
        {"  q ", TimeEnd::Quit},  // a text answer: the blanks around it are dropped
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        Rig rig("endtime");
        setStations(rig.cv);
        rig.answer({answer});
        EXPECT_EQ(ENDOFTIME(rig.app, pageContext()), expected);
        const std::string prompt = " Time= 1230 UTC  Month= 5  (C)ontinue (Q)uit (R)edo  <C> ";
        // One character more than the prompt is compared, to show that no question mark follows it
        // where the cursor waits.
        EXPECT_EQ(rig.io.prompts[0].rows[0].substr(0, prompt.size() + 1), prompt + " ");
        EXPECT_EQ(rig.io.prompts[0].cursor(), (std::pair{1, static_cast<int>(prompt.size()) + 1}));
    }
}

TEST(SingleTime, RedoShowsTheSameTimeAgainIdentically) {
    Rig rig("redo");
    setStations(rig.cv);
    rig.answer({"r", "c"});
    // The engine's loop for one time: on Redo everything is drawn again.
    int passes = 0;
    for (;;) {
        ++passes;
        // Five rows bring the count to 13, well short of 21, so no page prompt uses up the answers
        // meant for the end-of-time question.
        ASSERT_TRUE(showTime(rig, 5));
        if (ENDOFTIME(rig.app, pageContext()) != TimeEnd::Redo) break;
    }
    EXPECT_EQ(passes, 2);
    ASSERT_EQ(rig.io.prompts.size(), 2u);
    EXPECT_EQ(rig.io.prompts[0].rows, rig.io.prompts[1].rows);
    EXPECT_EQ(rig.io.prompts[0].rows[12].substr(0, 6), " Time=");  // row 13, after 5 rows
}

TEST(SingleTime, OutputQuestion) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"y", "Y"}, {"p", "P"}, {"Print", "PRINT"}};
    for (const auto& [answer, dispans] : cases) {
        SCOPED_TRACE(answer);
        Rig rig("ask");
        rig.con.locate(8, 1);
        rig.answer({answer});
        EXPECT_TRUE(ASKOUTPUT(rig.app));
        // The answer is stored whole and in capitals, not cut to one letter. Empty input stays
        // empty; the default is not filled in.
        EXPECT_EQ(rig.cv.DISPANS, dispans);
        EXPECT_EQ(rig.at(8, 1, 55), "Display <Y> or Print <P> or Quit <Q>  <Default=Display>");
        EXPECT_EQ(rig.io.prompts[0].cursor(), (std::pair{8, 57}));
        EXPECT_EQ(rig.con.row(), 10);
    }
    Rig rig("askq");
    rig.answer({"q"});
    EXPECT_FALSE(ASKOUTPUT(rig.app));
    EXPECT_EQ(rig.cv.DISPANS, "Q");

    // A comma is not a text answer: "Redo from start" and a fresh entry below it.
    Rig redo("askcomma");
    redo.answer({"p,q", "p"});
    EXPECT_TRUE(ASKOUTPUT(redo.app));
    EXPECT_EQ(redo.cv.DISPANS, "P");
    EXPECT_EQ(redo.row(2), "Redo from start");
    // The cursor is in column 1, so the question itself is not printed again.
    EXPECT_EQ(redo.io.prompts.at(1).cursor(), (std::pair{3, 1}));
}

// The break is more than a form feed: a lone carriage return and two runs of 13 blanks come before
// it.
const std::string kPageBreak = "\r" + std::string(13, ' ') + "\n" + std::string(13, ' ') + "\f\r\n";

TEST(SingleTime, PrinterHeaderRowsAndPageBreakAfterFiftySixLines) {
    Rig rig("printer");
    setStations(rig.cv);
    rig.cv.SWAPPED = 1;
    PRINTHEADER(rig.app, pageContext());
    EXPECT_EQ(rig.cv.PRINTLINES, 8);
    // The header sets the count to 8, so the 48th row reaches 56, brings the break and clears the
    // count. The other 12 rows leave it at 12.
    for (int i = 1; i <= 60; ++i) PRINTROW(rig.app, pageContext(), sampleRow(14.2f, 1));
    EXPECT_EQ(rig.cv.PRINTLINES, 12);

    const std::string row = "14.20" + kSampleRowTail.substr(5) + "\r\n";
    std::string rows48;
    for (int i = 0; i < 48; ++i) rows48 += row;
    std::string rows12;
    for (int i = 0; i < 12; ++i) rows12 += row;
    // The printed header is spelled out because it differs from the console's in capitals and
    // spacing, and has no "=" after "Elev Ang".
    const std::string expected =
        "\r\n\r\n"
        "SS/FN= 100 / 150 HF2(KM)= 300 UFS(DBWM,DBUVM)= -98.5 , 22.25 Noise=RES VER=2.40\r\n"
        "TX LAT= 40.5  TX Long= 75.25  RX LAT= 51.5  RX Long=-.2 Dist(mi)= 3456 \r\n"
        "East Coast (USA) to Western Europe (S PATH)  Min F Mode= 2  Elev Ang 5.67 \r\n"
        "T= 1230 UT  Mon= 5  FB SBRNG= 49 / 289  Dist(km)= 5800  Mode= 3  HE(km)= 110 \r\n"
        "BW(Hz)=  2700  SNR Req=  10  TX PWR(KW)=  1.5 MinEle= 3  Date: 03-21-1996\r\n" +
        kHeadings + "\r\n\r\n" + rows48 + kPageBreak + rows12;
    EXPECT_EQ(readFile(rig.prn.path()), expected);

    // A new time's header restarts the count at 8, without a form feed.
    PRINTHEADER(rig.app, pageContext());
    // Had the count gone on from 12, the break would have come before the last row and the file
    // would not end with it.
    for (int i = 1; i <= 48; ++i) PRINTROW(rig.app, pageContext(), sampleRow(14.2f, 1));
    const std::string all = readFile(rig.prn.path());
    EXPECT_EQ(all.substr(all.size() - kPageBreak.size()), kPageBreak);
    EXPECT_EQ(rig.cv.PRINTLINES, 0);
}

TEST(SingleTime, APrinterFailureShowsTheReportAndTheRunGoesOn) {
    Rig rig("prnfail");
    setStations(rig.cv);
    Printer broken(rig.dir.file("missing-folder/HFP_PRN.TXT"));
    // This second App shares the rig's record and console, so prompts and counts can still be read
    // through the rig.
    App app{rig.cv, rig.con, broken, rig.clock, rig.shell};
    rig.answer({"", ""});
    PRINTHEADER(app, pageContext());
    PRINTROW(app, pageContext(), sampleRow(7.0f, 1));
    EXPECT_TRUE(rig.io.remaining() == 0);  // each failure waited for ENTER
    EXPECT_EQ(rig.io.prompts.size(), 2u);
    EXPECT_EQ(rig.cv.PRINTLINES, 9);                  // the run goes on after the failed line
    SHOWROW(app, pageContext(), sampleRow(7.0f, 1));  // the console goes on
}

TEST(SingleTime, FailedLinesStillCountTowardsThePage) {
    Rig rig("prnfailcount");
    setStations(rig.cv);
    // Starting two short of 56 lets one failed and one printed line fill the page.
    rig.cv.PRINTLINES = 54;
    Printer broken(rig.dir.file("missing-folder/HFP_PRN.TXT"));
    App app{rig.cv, rig.con, broken, rig.clock, rig.shell};
    rig.answer({""});
    PRINTROW(app, pageContext(), sampleRow(7.0f, 1));  // fails: one report
    EXPECT_EQ(rig.cv.PRINTLINES, 55);
    // The printer is back: the next line is the 56th of the page.
    PRINTROW(rig.app, pageContext(), sampleRow(7.0f, 1));
    EXPECT_EQ(rig.cv.PRINTLINES, 0);
    const std::string bytes = readFile(rig.prn.path());
    ASSERT_GE(bytes.size(), kPageBreak.size());
    EXPECT_EQ(bytes.substr(bytes.size() - kPageBreak.size()), kPageBreak);
    EXPECT_EQ(rig.io.prompts.size(), 1u);
}

// A failing printer is reported once per time's printout; its later lines
// are not tried but still count, and the next time tries again.
TEST(SingleTime, AFailingPrinterIsReportedOncePerTime) {
    Rig rig("prnfailonce");
    setStations(rig.cv);
    Printer broken(rig.dir.file("missing-folder/HFP_PRN.TXT"));
    App app{rig.cv, rig.con, broken, rig.clock, rig.shell};
    rig.answer({"", "", ""});
    // Called directly, the print functions report every failure. The sink reports the first one
    // and stays quiet until its next PRINTHEADER.
    ReportSink sink(app);
    for (int time = 1; time <= 2; ++time) {
        sink.PRINTHEADER(pageContext());
        for (int i = 1; i <= 30; ++i) sink.PRINTROW(pageContext(), sampleRow(7.0f, 1));
        EXPECT_EQ(rig.io.prompts.size(), static_cast<std::size_t>(time)) << "time " << time;
        // 8 for the header and 30 untried rows.
        EXPECT_EQ(rig.cv.PRINTLINES, 38);
    }
    // Three answers were supplied and two used, one for each time.
    EXPECT_EQ(rig.io.remaining(), 1u);
}

}  // namespace
}  // namespace mvx
