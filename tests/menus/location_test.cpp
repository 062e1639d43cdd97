// The location step, its menus and questions, the location summary and the swap,
// driven in-process with scripted answers and checked on the 25 x 80 screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/numeric.h"
#include "geometry/path.h"
#include "menus/location_steps.h"
#include "menus/path_routines.h"
#include "tests/support/app_rig.h"
#include "text/numtext.h"

namespace mvx {
namespace {

using testing::placed;
using Prompt = testing::PromptIO::Prompt;

// Screen columns count from 1. The row comes without its trailing blanks, so an expected text must
// not end in blanks, and a row that ends before column col - 1 makes substr throw.
std::string at(const Screen& s, int row, int col, std::size_t len = std::string::npos) {
    return s.rowTrimmed(row).substr(static_cast<std::size_t>(col - 1), len);
}

// Fills one end of the path directly, without going through the menus. West longitudes are
// positive here: Alaska is 150, Australia -151.22. Distance and bearings stay as they were until
// runPath is called.
void setStation(CurrentVariables& cv, bool tx, const char* name, float lat, float lon,
                float number) {
    (tx ? cv.TXNAME : cv.RXNAME) = name;
    (tx ? cv.TXLATIN : cv.RXLATIN) = lat;
    (tx ? cv.TXLONIN : cv.RXLONIN) = lon;
    (tx ? cv.TXLAST : cv.RXLAST) = number;
    (tx ? cv.TXSEL : cv.RXSEL) = number;
}

// Brings the derived figures in line with the stations and PATHCH. Call it after either is changed
// by hand, or the screens would show the figures of the earlier path.
void runPath(CurrentVariables& cv) {
    LOCCONVERT(cv);
    PATHDIST(cv);
    BEARING(cv);
}

struct Rig : testing::AppRig {
    // Alaska to Australia, short path, as after a settings file; guided sequence.
    Rig() : AppRig({}, "geometry_test_prn.txt") {
        setStation(cv, true, "Alaska", 61, 150, 1);
        setStation(cv, false, "Australia", -33.87f, -151.22f, 2);
        cv.PATHCH = "S";
        cv.SETUPFLAG = "Y";
        cv.PASSDONE = 0;
        cv.HF2 = 300;
        cv.MINELE = 3;
        // Comes last, after the stations, the path choice and the other inputs have been set.
        runPath(cv);
    }
    // Started from the main menu after a first complete pass.
    void fromMainMenu() {
        // These two values make locationStep ask about the previous locations and about the path.
        // With the constructor's values it goes straight to the two menus.
        cv.SETUPFLAG = "N";
        cv.PASSDONE = 1;
    }
};

TEST(LocationMenu, EntriesAndTheRememberedNumber) {
    // An entry is rounded first and then checked against 1 to 21: 21.4 becomes 21 and is valid,
    // while 22, 0 and ENTER fall back to the remembered number.
    struct Case {
        const char* entry;
        float sel;
        const char* name;
    } cases[] = {
        {"2.5", 2, "Australia"},  // a half goes to the even neighbour
        {"21.4", 21, "Southwest (USA)"}, {"22", 14, "Western Europe"},
        {"0", 14, "Western Europe"},     {"", 14, "Western Europe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Rig r;
        r.cv.TXLAST = 14;
        // The second answer serves the receiver menu, which follows at once.
        r.answer({c.entry, "1"});
        EXPECT_EQ(locationStep(r.app), Step::NoiseAndAntennas);
        EXPECT_EQ(r.cv.TXSEL, c.sel);
        EXPECT_EQ(r.cv.TXLAST, c.sel);
        EXPECT_EQ(r.cv.TXNAME, c.name);
        // A fallback is silent: a wrong entry does not bring the transmitter menu up a second
        // time.
        EXPECT_EQ(r.io.prompts.size(), 2u);
    }
}

TEST(LocationMenu, LayoutOfTheTransmitterMenu) {
    Rig r;
    r.cv.TXLAST = 14;
    r.answer({"", ""});
    locationStep(r.app);
    const Prompt& p = r.io.prompts.at(0);
    EXPECT_EQ(at(p.screen, 1, 1),
              std::string(16, ' ') + "***** TRANSMIT LOCATION SELECTION MENU *****");

    // The left column holds numbers 1 to 14 on rows 3 to 16, the right one 15 to 21 on rows 3 to
    // 9. So the row is the number plus 2 on the left (7 is on row 9) and the number minus 12 on
    // the right (21 is on row 9).
    struct Entry {
        int row, name_col;
        const char* name;
        const char* number;  // plain number, from the number column on
    } entries[] = {
        {3, 10, "Alaska", " 1"},
        {9, 10, "Japan", " 7"},
        {16, 10, "Western Europe", " 14"},
        {3, 46, "Central America", " 15"},
        {4, 46, "East Mediterranean", " 16"},
        {9, 46, "Southwest (USA)", " 21"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(at(p.screen, e.row, e.name_col, std::string(e.name).size()), e.name);
        // The number field starts 20 columns after the name, with a blank before the digits.
        EXPECT_EQ(at(p.screen, e.row, e.name_col + 20, std::string(e.number).size()), e.number);
    }
    EXPECT_EQ(p.screen.rowTrimmed(17), "");
    EXPECT_EQ(at(p.screen, 20, 1),
              std::string(17, ' ') + "Enter Transmitter Selection 1-21  < 14 >");
    EXPECT_EQ(p.row, 20);
    // The question is 17 blanks and 40 characters long, so the cursor stands right behind it.
    EXPECT_EQ(p.col, 58);

    const Prompt& rx = r.io.prompts.at(1);
    EXPECT_EQ(at(rx.screen, 1, 17), "***** RX LOCATION SELECTION MENU *****");
    // The 2 is the receiver's own remembered number; each menu keeps its own.
    EXPECT_EQ(at(rx.screen, 20, 18), "Enter Receiver Selection 1-21  < 2 >");
}

TEST(LocationMenu, NoPresetToFallBackOnShowsTheMenuAgain) {
    Rig r;
    r.cv.TXLAST = 0;   // first start without settings
    r.cv.RXLAST = 30;  // a settings file with a larger number
    // ENTER has no valid number to take in either menu, so each of them is shown twice: prompts 0
    // and 1 are the transmitter's, 2 and 3 the receiver's.
    r.answer({"", "5", "", "7"});
    EXPECT_EQ(locationStep(r.app), Step::NoiseAndAntennas);
    ASSERT_EQ(r.io.prompts.size(), 4u);
    // The remembered number is shown as it is, even when it is no valid choice.
    EXPECT_EQ(at(r.io.prompts[1].screen, 20, 18), "Enter Transmitter Selection 1-21  < 0 >");
    EXPECT_EQ(at(r.io.prompts[3].screen, 20, 18), "Enter Receiver Selection 1-21  < 30 >");
    EXPECT_EQ(r.cv.TXNAME, "Eastern Europe");
    EXPECT_EQ(r.cv.TXLAST, 5);
    EXPECT_EQ(r.cv.RXNAME, "Japan");
    EXPECT_EQ(r.cv.RXLAST, 7);
}

TEST(LocationStep, StartUpShowsBothMenusAndSkipsThePathQuestion) {
    Rig r;
    // SWAPPED and HOPFLAG start with values other than those expected below, so the checks prove
    // that the step sets them.
    r.cv.SWAPPED = 1;
    r.cv.HOPFLAG = 0;
    r.answer({"14", "1"});  // a third prompt would end the input and fail the test
    EXPECT_EQ(locationStep(r.app), Step::NoiseAndAntennas);
    EXPECT_EQ(r.io.prompts.size(), 2u);
    EXPECT_EQ(r.cv.TXNAME, "Western Europe");
    EXPECT_EQ(r.cv.RXNAME, "Alaska");
    EXPECT_EQ(r.cv.PATHCH, "S");
    EXPECT_EQ(r.cv.PATHTXT, " (S PATH)");
    EXPECT_EQ(r.cv.HOPFLAG, 2);
    EXPECT_EQ(r.cv.SWAPPED, 0);
    EXPECT_EQ(r.cv.SETUPFLAG, "Y");

    const Screen& s = r.con.screen();
    // The receiver's name stands in its own field at column 56, one blank after its label.
    EXPECT_EQ(
        s.rowTrimmed(1),
        placed({{1, "TX Location is:  Western Europe"}, {40, "RX Location is:"}, {56, "Alaska"}}));
}

TEST(LocationStep, AnswersToThePreviousLocationQuestions) {
    Rig r;
    r.fromMainMenu();
    // "n" shows the TX menu; ENTER at the receiver question means No.
    r.answer({"n", "13", "", "6", ""});
    EXPECT_EQ(locationStep(r.app), Step::NoiseAndAntennas);
    // The five prompts are the transmitter question, its menu, the receiver question, its menu and
    // the path question. The two location questions have opposite defaults: ENTER keeps the
    // transmitter but replaces the receiver.
    EXPECT_EQ(r.io.prompts.size(), 5u);
    EXPECT_EQ(r.cv.TXNAME, "West Coast (USA)");
    EXPECT_EQ(r.cv.RXNAME, "Hawaii");
}

TEST(LocationStep, PathAnswers) {
    // The long path leaves in the opposite direction, so the front and back bearings 228 and 48
    // change places. An answer other than L or Q counts as the short path.
    struct Case {
        const char* answer;
        const char* pathch;
        const char* pathtxt;
        float brng, backbrng, hopflag;
        Step next;
    } cases[] = {
        {"l", "L", " (L PATH)", 48, 228, 2, Step::NoiseAndAntennas},
        {"", "S", " (S PATH)", 228, 48, 2, Step::NoiseAndAntennas},
        {"x", "S", " (S PATH)", 228, 48, 2, Step::NoiseAndAntennas},
        // Quit: short path, HOPFLAG left alone, back to the main menu.
        {"q", "S", " (S PATH)", 228, 48, 0, Step::MainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Rig r;
        r.fromMainMenu();
        // Starts at 0 so that the quit case, which must not touch it, differs from the others,
        // which set it to 2.
        r.cv.HOPFLAG = 0;
        // ENTER keeps the transmitter and "y" the receiver, so both menus are skipped and the path
        // question is the third prompt.
        r.answer({"", "y", c.answer});
        EXPECT_EQ(locationStep(r.app), c.next);
        EXPECT_EQ(r.cv.PATHCH, c.pathch);
        EXPECT_EQ(r.cv.PATHTXT, c.pathtxt);
        EXPECT_EQ(r.cv.BRNG, c.brng);
        EXPECT_EQ(r.cv.BACKBRNG, c.backbrng);
        EXPECT_EQ(r.cv.HOPFLAG, c.hopflag);
        EXPECT_EQ(r.cv.SETUPFLAG, "Y");

        const Prompt& p = r.io.prompts.at(2);
        EXPECT_EQ(p.screen.rowTrimmed(p.row), "Choose (S)hort Path or (L)ong Path or (Q)uit  <S>");
        // The row is taken from the prompt itself, so only the empty line above the question and
        // the column are fixed. The text ends in column 49 and the cursor waits in 52.
        EXPECT_EQ(p.screen.rowTrimmed(p.row - 1), "");
        EXPECT_EQ(p.col, 52);
    }
}

TEST(LocationStep, ChoiceOneThenQuitLeavesTheShortPathInForce) {
    Rig r;
    r.fromMainMenu();
    r.cv.PATHCH = "L";  // chosen earlier in the run
    // The long-path figures must be in the record before the step runs; otherwise the short-path
    // checks below would pass without any recalculation.
    runPath(r.cv);
    r.cv.HOPFLAG = 2;
    r.cv.MINFHOP = 9;

    // The summary has to run first, as in the program's own sequence: the transmitter question is
    // written below whatever is on the screen.
    EXPECT_EQ(locationSummaryStep(r.app), Step::Location);
    r.answer({"", "y", "q"});
    EXPECT_EQ(locationStep(r.app), Step::MainMenu);

    EXPECT_EQ(r.cv.PATHCH, "S");
    EXPECT_EQ(r.cv.PATHTXT, " (S PATH)");
    EXPECT_EQ(r.cv.DISTKMR, 11799);  // the figures follow the short path too
    EXPECT_EQ(r.cv.DISTMI, 7331);
    EXPECT_EQ(r.cv.BRNG, 228);
    EXPECT_EQ(r.cv.HOPFLAG, 2);
    // A short path never spans more than half the globe, so its angle stays below 180 degrees.
    EXPECT_LT(r.cv.PATHANG, 180);
    EXPECT_GE(r.cv.MINFHOP, 1);  // the lowest F hop was searched afresh
    EXPECT_GE(r.cv.FHOPANGEXACT, r.cv.MINELE2);

    // The transmitter question follows the summary after an empty line.
    const Prompt& tx = r.io.prompts.at(0);
    EXPECT_EQ(at(tx.screen, 1, 1, 17), "TX LOC is: Alaska");
    EXPECT_EQ(tx.screen.rowTrimmed(6), "");
    EXPECT_EQ(tx.screen.rowTrimmed(7), "Previous Transmitter Location?  Type Y or N <ENTER=Yes>");
    EXPECT_EQ(tx.row, 7);
    // Both questions take their answer in column 58, though their texts end in columns 55 and 52.
    EXPECT_EQ(tx.col, 58);

    // The receiver question on a cleared screen, with the upper-case labels.
    const Prompt& rx = r.io.prompts.at(1);
    EXPECT_EQ(rx.screen.rowTrimmed(1),
              placed({{1, "TX LOC is: Alaska"}, {45, "LAT=  61"}, {60, "LON=  150"}}));
    EXPECT_EQ(rx.screen.rowTrimmed(3),
              placed({{1, "RX LOC is: Australia"}, {45, "LAT= -33.87"}, {60, "LON= -151.22"}}));
    EXPECT_EQ(at(rx.screen, 5, 1, 8), "  DIST= ");
    // The path question has not been asked yet at this point, so the receiver screen still shows
    // the long path and its bearings, 48 / 228.
    EXPECT_NE(rx.screen.rowTrimmed(5).find(
                  "Miles (L PATH)  Front/Back Bearing at Tx=  48 / 228  DEGREES"),
              std::string::npos);
    EXPECT_EQ(rx.screen.rowTrimmed(7), "Previous Receiver Location?   Type Y or N <ENTER=No>");
    EXPECT_EQ(rx.col, 58);
}

TEST(LocationSummary, RowsAndColumns) {
    Rig r;
    // Text left over from before must not show up in the rows checked below.
    r.con.put("old text");
    EXPECT_EQ(locationSummaryStep(r.app), Step::Location);
    const Screen& s = r.con.screen();
    EXPECT_EQ(s.rowTrimmed(1),
              placed({{1, "TX LOC is: Alaska"}, {45, "Lat=  61"}, {60, "Lon=  150"}}));
    EXPECT_EQ(s.rowTrimmed(2), "");
    EXPECT_EQ(s.rowTrimmed(3),
              placed({{1, "RX LOC is: Australia"}, {45, "Lat= -33.87"}, {60, "Lon= -151.22"}}));
    EXPECT_EQ(s.rowTrimmed(4), "");
    EXPECT_EQ(s.rowTrimmed(5),
              "  Dist=  7331 Miles (S PATH)  Front/Back Bearing at TX=  228 / 48  degrees");
    // The cursor is left at the start of row 6; the transmitter question of the location step
    // leaves that row empty and uses row 7.
    EXPECT_EQ(s.row(), 6);
    EXPECT_EQ(s.column(), 1);
}

TEST(Swap, TwiceRestoresAndOnceReversesTheLongPath) {
    Rig r;
    CurrentVariables& cv = r.cv;
    // Each transmitter and receiver pair gets two different values, so a field left out of the
    // exchange is noticed.
    cv.TXNOISECODE = 1;
    cv.RXNOISECODE = 4;
    cv.TXNOISE = "Remote";
    cv.RXNOISE = "Urban";
    cv.ANTTX = "Y";
    cv.ANTRX = "G";
    cv.GAINTX = 0;
    cv.GAINRX = 6;
    cv.ANTTXDESC = "(Y)agi-Uda";
    cv.ANTRXDESC = " 6 dBi (G)ain, Iso.";
    cv.PATHCH = "L";
    cv.HOPFLAG = 0;
    runPath(cv);
    // The copy is taken after runPath, so it also holds the bearings and distance that the second
    // swap must bring back.
    const CurrentVariables before = cv;

    EXPECT_EQ(swapStep(r.app), Step::MainMenu);
    EXPECT_EQ(cv.SWAPPED, 1);
    EXPECT_EQ(cv.TXNAME, "Australia");
    EXPECT_EQ(cv.RXNAME, "Alaska");
    // The f suffix matters: -33.87 has no exact binary form, and a double constant would not equal
    // the float in the record.
    EXPECT_EQ(cv.TXLATIN, -33.87f);
    EXPECT_EQ(cv.RXLONIN, 150);
    EXPECT_EQ(cv.TXNOISECODE, 4);
    EXPECT_EQ(cv.RXNOISE, "Remote");
    EXPECT_EQ(cv.ANTTX, "G");
    EXPECT_EQ(cv.GAINTX, 6);
    EXPECT_EQ(cv.ANTRXDESC, "(Y)agi-Uda");
    EXPECT_EQ(cv.TXLAST, 1);  // the menu numbers stay with their menus
    EXPECT_EQ(cv.PATHCH, "L");
    EXPECT_EQ(cv.PATHTXT, " (L PATH)");
    EXPECT_EQ(cv.HOPFLAG, 0);
    // TXLATD is not among the fields filled by hand, so its new value shows that the swap also
    // recalculates the path.
    EXPECT_EQ(cv.TXLATD, -33.87f);

    // The long-path bearing of the reversed path: the short course turned round.
    float b = 0;
    // The expected value is worked out from the exchanged stations. BACKBRNG cannot serve for it,
    // because both bearings are taken at the transmitter, and on a sphere the course from the
    // other end is not simply the opposite one.
    LATLON(-33.87f, -151.22f, 61, 150, EPS, b);
    // Turning by 180 degrees up or down keeps the result between 0 and 360: 48 gives 228 and 300
    // gives 120. The rounding comes last.
    const float want = static_cast<float>(roundHalfEven(b <= 180 ? b + 180 : b - 180));
    EXPECT_EQ(cv.BRNG, want);
    EXPECT_NE(cv.BRNG, before.BRNG);

    // The second call starts from the result of the first, so any value lost in the first exchange
    // cannot come back.
    EXPECT_EQ(swapStep(r.app), Step::MainMenu);
    EXPECT_EQ(cv.SWAPPED, 0);
    EXPECT_EQ(cv.TXNAME, before.TXNAME);
    EXPECT_EQ(cv.TXNOISE, before.TXNOISE);
    EXPECT_EQ(cv.ANTRX, before.ANTRX);
    EXPECT_EQ(cv.GAINRX, before.GAINRX);
    EXPECT_EQ(cv.BRNG, before.BRNG);
    EXPECT_EQ(cv.BACKBRNG, before.BACKBRNG);
    EXPECT_EQ(cv.DISTKMR, before.DISTKMR);
    EXPECT_EQ(cv.RXLATD, before.RXLATD);
}

}  // namespace
}  // namespace mvx
