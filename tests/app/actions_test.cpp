// The main menu's own actions: choices 11, 15, 17 and 18.
#include "app/actions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "core/settings.h"
#include "tests/support/app_rig.h"

namespace mvx {
namespace {

using testing::AppRig;
using testing::readFile;
using testing::ScratchCwd;
using testing::writeFile;

// DISPTYPE is filled from index 1, and places past the list keep what they held, so the tests rely
// on a fresh record having zeros there.
void setTypes(CurrentVariables& cv, std::initializer_list<float> types) {
    int i = 1;
    for (float v : types) cv.DISPTYPE[i++] = v;
    cv.NDISP = static_cast<float>(types.size());
}

// Runs the display type dialogue with scripted answers and checks the list, its count and the
// file. Each case starts from types 1, 3, 6, 8, so a place that should be cleared or kept can be
// told apart.
TEST(ChooseDisplayTypes, Answers) {
    struct Case {
        std::vector<std::string> answers;
        std::vector<float> types;
        float ndisp;
        const char* file;  // nullptr: no file written
    };
    // In the first case the total is 3, and the types are 4, ENTER and 9. ENTER takes the place
    // number 2, not the former type 3, and 9 is out of range and becomes place number 3 without a
    // new question; the last ENTER declines the file. In the fourth case 2.5 and 1.5 both become
    // 2. In the fifth the totals 0, 9 and x are each refused and asked again until 1 is given. The
    // last case shows that the same type may fill all eight places.
    const Case cases[] = {
        {{"Y", "3", "4", "", "9", ""}, {4, 2, 3, 0, 0, 0, 0, 0}, 3, nullptr},
        {{"N"}, {1, 3, 6, 8, 0, 0, 0, 0}, 4, nullptr},
        {{""}, {1, 3, 6, 8, 0, 0, 0, 0}, 4, nullptr},
        {{"y", "2.5", "8", "1.5", "N"}, {8, 2, 0, 0, 0, 0, 0, 0}, 2, nullptr},
        {{"Y", "0", "9", "x", "1", "5", "y"}, {5, 0, 0, 0, 0, 0, 0, 0}, 1, "5,0,0,0,0,0,0,0,1\r\n"},
        {{"Y", "8", "1", "1", "1", "1", "1", "1", "1", "1", "Y"},
         {1, 1, 1, 1, 1, 1, 1, 1},
         8,
         "1,1,1,1,1,1,1,1,8\r\n"},
    };
    for (const Case& c : cases) {
        // The file is looked up by its bare name, so the scratch directory has to be in place
        // before the action runs.
        ScratchCwd dir("display_types_choice");
        AppRig t(c.answers);
        setTypes(t.cv, {1, 3, 6, 8});
        ChooseDisplayTypes(t.app);
        // All eight places are compared, not just the chosen ones: in the first case the former
        // type 8 in place 4 must have become 0.
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(t.cv.DISPTYPE[i], c.types[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(t.cv.NDISP, c.ndisp);
        // An answer left over would mean that a question was not asked.
        EXPECT_EQ(t.io.remaining(), 0u);
        if (c.file) {
            EXPECT_EQ(readFile(kDisplayTypesFile), c.file);
        } else {
            EXPECT_FALSE(std::filesystem::exists(kDisplayTypesFile));
        }
    }
}

// The refused total 9 stays visible in row 16 and the question is repeated in row 17. ENTER leaves
// nothing after the prompt in row 18. The final "n" keeps the test from writing a file, so it
// needs no scratch directory.
TEST(ChooseDisplayTypes, Screen) {
    AppRig t({"Y", "9", "1", "", "n"});
    setTypes(t.cv, {1, 3, 6, 8});
    ChooseDisplayTypes(t.app);
    EXPECT_EQ(t.row(1), "         The Parameter Choices for the 24 Hour Displays are:");
    EXPECT_EQ(t.row(3), "         1. S/N(dB)          Signal-to-Noise Ratio in dB");
    EXPECT_EQ(t.row(10), "         8. S MTR            S Meter reading S0-S9 + dB above S9");
    EXPECT_EQ(t.row(12), "The current choices and order for the 24 Hour Displays are:");
    EXPECT_EQ(t.row(13), "    <Note: '0' indication shows no choice has been made>");
    EXPECT_EQ(t.row(14), " 1      3      6      8      0      0      0      0");
    EXPECT_EQ(t.row(15), "To change choices and/or order type Y or N <Default=N> Y");
    EXPECT_EQ(t.row(16), "Enter the total number of display types to be viewed (1 to 8): 9");
    EXPECT_EQ(t.row(17), "Enter the total number of display types to be viewed (1 to 8): 1");
    EXPECT_EQ(t.row(18), "         Enter choice # 1 display type (1-8) < Default= 1 >:");
    EXPECT_EQ(t.row(19), "Save this set of choices to file MVX_DISP.DEF  <Default=N> ? n");
}

// Pins the menu layout, with ENTER as the only answer.
TEST(StoreLoadExit, Screen) {
    AppRig t({""});
    t.cv.SUMFILE = "HFP_24HR.DAT";
    EXPECT_EQ(StoreLoadExit(t.app), Step::MainMenu);
    EXPECT_EQ(t.row(1),
              "Store current variables, load variables, EXIT to DOS, or return to Main Menu");
    EXPECT_EQ(t.row(5), "");
    // The text before the keys is 44 characters, the file name 12 and the gap 13, so the keys
    // start in column 70. A name of another length in this test would need another gap.
    EXPECT_EQ(t.row(6), "  Type <Y> or <N> to File 24 Hour Table to: HFP_24HR.DAT" +
                            std::string(13, ' ') + "<Y> or <N>");
    // The label has 62 characters from column 3 on, and 9 blanks bring the key to column 74, in
    // line with <S>, <R> and <E>.
    EXPECT_EQ(t.at(8, 3), "Type <C> to Change the Name of the 24 Hour Table Default File:" +
                              std::string(9, ' ') + "<C>");
    EXPECT_EQ(t.at(10, 74), "<S>");
    EXPECT_EQ(t.at(12, 3),
              "Type <R> to Retrieve (Load) Default File Variables (Restart Program):  <R>");
    EXPECT_EQ(t.at(14, 74), "<E>");
    EXPECT_EQ(t.at(16, 3),
              "Hit <ENTER> to Return to Main Menu:" + std::string(34, ' ') + "<ENTER>");
    EXPECT_EQ(t.row(17), "");
    EXPECT_EQ(t.row(18), std::string(19, ' ') + "Enter Choice: <Default = Main Menu>");
}

// FILE24 starts as "Y?", which no answer produces, so a case that expects it back proves that the
// field was not touched.
TEST(StoreLoadExit, Answers) {
    struct Case {
        std::vector<std::string> answers;
        Step next;
        const char* file24;
        const char* sumfile;
    };
    // Letters work in either case, and an unknown letter acts like ENTER. A new file name may have
    // 14 characters: the 15 of FIFTEEN_CHARS.X are refused and asked again, as is a name with a
    // quote in it, while the 14 of "14_CHARS_NAME." pass. ENTER or blanks alone take the default
    // name, not the present one.
    const Case cases[] = {
        {{"y"}, Step::MainMenu, "Y", "OLD.DAT"},
        {{"Y"}, Step::MainMenu, "Y", "OLD.DAT"},
        {{"n"}, Step::MainMenu, "N", "OLD.DAT"},
        {{"x"}, Step::MainMenu, "Y?", "OLD.DAT"},
        {{""}, Step::MainMenu, "Y?", "OLD.DAT"},
        {{"r"}, Step::Reload, "Y?", "OLD.DAT"},
        {{"C", "FIFTEEN_CHARS.X", ""}, Step::MainMenu, "Y?", "HFP_24HR.DAT"},
        {{"c", "MY\"SUM.DAT", "MYSUM.DAT"}, Step::MainMenu, "Y?", "MYSUM.DAT"},
        {{"C", "   "}, Step::MainMenu, "Y?", "HFP_24HR.DAT"},
        {{"C", "14_CHARS_NAME."}, Step::MainMenu, "Y?", "14_CHARS_NAME."},
    };
    for (const Case& c : cases) {
        AppRig t(c.answers);
        t.cv.FILE24 = "Y?";
        t.cv.SUMFILE = "OLD.DAT";
        EXPECT_EQ(StoreLoadExit(t.app), c.next) << c.answers[0];
        EXPECT_EQ(t.cv.FILE24, c.file24) << c.answers[0];
        EXPECT_EQ(t.cv.SUMFILE, c.sumfile) << c.answers[0];
        EXPECT_EQ(t.io.remaining(), 0u) << c.answers[0];
    }
}

// The name in use is shown in row 1 and stays there while the question is repeated two rows below
// the refused answer.
TEST(StoreLoadExit, ChangeNameScreenAsksAgain) {
    AppRig t({"C", "FIFTEEN_CHARS.X", ""});
    t.cv.SUMFILE = "OLD.DAT";
    StoreLoadExit(t.app);
    EXPECT_EQ(t.row(1), "Present File Name for 24 Hr Summary Storage is: OLD.DAT");
    EXPECT_EQ(t.row(2), "");
    EXPECT_EQ(t.row(3),
              "         Enter File Name (14 Char Max):  <RET=HFP_24HR.DAT> FIFTEEN_CHARS.X");
    EXPECT_EQ(t.row(4), "");
    EXPECT_EQ(t.row(5), "         Enter File Name (14 Char Max):  <RET=HFP_24HR.DAT>");
}

// The test starts with other colours, so the values checked must come from the exit itself. The
// background of a cleared cell is checked too: it is 0 only if the colours were set before the
// screen was cleared.
TEST(StoreLoadExit, ExitSetsWhiteOnBlackAndClears) {
    AppRig t({"e"});
    t.con.setColor(15, 1);
    EXPECT_EQ(StoreLoadExit(t.app), Step::Exit);
    EXPECT_EQ(t.con.screen().fg(), 7);
    EXPECT_EQ(t.con.screen().bg(), 0);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), "");
    EXPECT_EQ(t.con.screen().cell(1, 1).bg, 0);
}

// Sends the settings through their file and back. The first call takes "S" and the second "R"; the
// two empty answers are left for the questions StartUp asks.
TEST(StoreLoadExit, StoreThenReloadKeepsEveryStoredField) {
    ScratchCwd dir("store_reload");
    // StartUp must report no error below, so the display types file is put in place by hand; "S"
    // is used here for the settings.
    writeFile(kDisplayTypesFile, "1,3,6,8,0,0,0,0,4\r\n");
    AppRig t({"S", "R", "", ""});
    CurrentVariables& cv = t.cv;
    cv.COLORMODE = "Y";
    cv.HERCULES = "N";
    cv.COLORSET = 7;
    cv.TXNOISECODE = 1;
    cv.RXNOISECODE = 3;
    cv.TXSEL = 13;
    cv.RXSEL = 7;
    cv.TXLAST = 24;
    cv.RXLAST = 7;
    cv.ANTTX = "G";
    cv.GAINTX = 6.5f;
    cv.ANTRX = "Y";
    cv.GAINRX = -1.25f;
    cv.BW = 2400;
    cv.SNRREQ = 10;
    // The comparisons below are exact, so the text in the file has to carry enough digits for 0.1
    // or 87.31 to read back as the same float.
    cv.TXPWR = 0.1f;
    cv.SOLARCHOICE = "F";
    cv.SSN = 87.31f;
    cv.SFN = 130.2f;
    cv.MINELE = 4.5f;
    cv.TIMECHOICE = 13.3f;
    cv.LASTMODES = 4;
    // Commas and quotes are the hard characters for a comma-separated record: the comma must not
    // split the name into two fields. SUMFILE below has a comma for the same reason.
    cv.TXNAME = "W6, a, \"Cal\"";
    cv.TXLATIN = 37.75f;
    cv.TXLONIN = 122.42f;
    cv.RXNAME = "Japan";
    cv.RXLATIN = 35.75f;
    cv.RXLONIN = -139.8f;
    cv.FILE24 = "Y";
    cv.SUMFILE = "SUM,1.DAT";
    // The copy has to be taken before the record is reset further down, since it is what the
    // reloaded fields are compared with.
    const CurrentVariables before = cv;

    EXPECT_EQ(StoreLoadExit(t.app), Step::MainMenu);
    EXPECT_EQ(StoreLoadExit(t.app), Step::Reload);
    cv = CurrentVariables{};  // whatever the run held, the reload takes the files
    // StoreLoadExit only returns Step::Reload and loads nothing itself, so the test makes the
    // StartUp call that does the loading.
    StartUp(t.app, true);
    EXPECT_TRUE(t.reported().empty());
    EXPECT_EQ(cv.COLORMODE, before.COLORMODE);
    EXPECT_EQ(cv.HERCULES, before.HERCULES);
    EXPECT_EQ(cv.COLORSET, before.COLORSET);
    EXPECT_EQ(cv.TXNOISECODE, before.TXNOISECODE);
    EXPECT_EQ(cv.RXNOISECODE, before.RXNOISECODE);
    EXPECT_EQ(cv.TXSEL, before.TXSEL);
    EXPECT_EQ(cv.RXSEL, before.RXSEL);
    EXPECT_EQ(cv.TXLAST, before.TXLAST);
    EXPECT_EQ(cv.RXLAST, before.RXLAST);
    EXPECT_EQ(cv.ANTTX, before.ANTTX);
    EXPECT_EQ(cv.GAINTX, before.GAINTX);
    EXPECT_EQ(cv.ANTRX, before.ANTRX);
    EXPECT_EQ(cv.GAINRX, before.GAINRX);
    EXPECT_EQ(cv.BW, before.BW);
    EXPECT_EQ(cv.SNRREQ, before.SNRREQ);
    EXPECT_EQ(cv.TXPWR, before.TXPWR);
    EXPECT_EQ(cv.SOLARCHOICE, before.SOLARCHOICE);
    EXPECT_EQ(cv.SSN, before.SSN);
    EXPECT_EQ(cv.SFN, before.SFN);
    EXPECT_EQ(cv.MINELE, before.MINELE);
    EXPECT_EQ(cv.TIMECHOICE, before.TIMECHOICE);
    EXPECT_EQ(cv.LASTMODES, before.LASTMODES);
    EXPECT_EQ(cv.TXNAME, "W6, a, 'Cal'");  // a quote cannot be carried; the record stays whole
    EXPECT_EQ(cv.TXLATIN, before.TXLATIN);
    EXPECT_EQ(cv.TXLONIN, before.TXLONIN);
    EXPECT_EQ(cv.RXNAME, before.RXNAME);
    EXPECT_EQ(cv.RXLATIN, before.RXLATIN);
    EXPECT_EQ(cv.RXLONIN, before.RXLONIN);
    EXPECT_EQ(cv.FILE24, before.FILE24);
    EXPECT_EQ(cv.SUMFILE, before.SUMFILE);
    EXPECT_EQ(cv.FREQCHOICE, 3);  // start values replace fields 10, 22 and 23
    EXPECT_EQ(cv.EFHTCHG, "N");
    EXPECT_EQ(cv.LASTMON, 3);
}

// The 20 characters of A_VERY_LONG_NAME.DAT are refused and the question comes again, while a
// quote is accepted here, unlike in the summary file name. OLD.DAT is shown as the present file,
// yet ENTER goes to the default name and does not keep it.
TEST(ChooseLocationFile, AnswersAndScreen) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{""}, "HFP_CTY.DAT"},
        {{"MY_CTY.DAT"}, "MY_CTY.DAT"},
        {{"A_VERY_LONG_NAME.DAT", "B.DAT"}, "B.DAT"},
        {{"a,b\"c.dat"}, "a,b\"c.dat"},  // opened as typed; never stored
    };
    for (const auto& [answers, want] : cases) {
        AppRig t(answers);
        t.cv.CTYFILE = "OLD.DAT";
        ChooseLocationFile(t.app);
        EXPECT_EQ(t.cv.CTYFILE, want);
        EXPECT_EQ(t.row(1), "Present File for Latitudes, Longitudes and Countries is: OLD.DAT");
        EXPECT_EQ(t.row(2), "");
        // Only the 58 characters of the prompt are compared, its last blank included, because the
        // typed answer follows on the same row and differs from case to case.
        EXPECT_EQ(t.con.screen().rowText(3).substr(0, 58),
                  "         Enter File Name (14 Char Max): <RET=HFP_CTY.DAT> ");
    }
}

// A shell run has to suspend the terminal once and resume it once, with no error reported.
TEST(CommandShell, HandsTheTerminalOverAndBack) {
    AppRig t;
    CommandShell(t.app);
    EXPECT_EQ(t.shell.runs, 1);
    EXPECT_EQ(t.io.suspendCount(), 1);
    EXPECT_EQ(t.io.resumeCount(), 1);
    EXPECT_TRUE(t.reported().empty());

    // The second rig makes the shell fail. Its one empty answer is there for the error report, and
    // the resume count shows that the terminal is taken back even then.
    AppRig f({""});
    f.shell.fail = true;
    CommandShell(f.app);
    EXPECT_EQ(f.io.resumeCount(), 1);
    EXPECT_EQ(f.reported(), std::vector<int>{53});
}

}  // namespace
}  // namespace mvx
