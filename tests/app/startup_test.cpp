// Start-up and reload: settings read, start values, the welcome screen.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/settings.h"
#include "tests/support/app_rig.h"

namespace mvx {
namespace {

using testing::AppRig;
using testing::ScratchCwd;
using testing::writeFile;

// Runs StartUp and WelcomeScreen on small settings files and checks which values come from the
// files, which are fixed at start and which the two welcome answers decide. The usual order is a
// scratch directory, then the files written into it, then a rig holding one line per expected
// error report and two for the welcome prompts. StartUp gets false for a first start and true for
// a reload, and returns the location step. Several fields of the record below, such as the
// lower-case "y", colour set 0 and frequency choice 5, differ from what start-up must leave, so a
// replaced value can be told from a stored one.
const std::string kSettings =
    "\"y\",\"N\",0,2,2,4,14,4,14,\"Y\",\"D\",0,\"D\",0,3000,0,1.5,\"S\",100,145.45,3,5,6,28,2,"
    "\"C\",\"N\",\"East Coast (USA)\",39,77,\"Western Europe\",51.5,.2,\"N\",\"HFP_24HR.DAT\"\r\n";

TEST(StartUp, StartValuesAfterBothFiles) {
    ScratchCwd dir("startup_values");
    writeFile(kSettingsFile, kSettings);
    // Eight display types followed by their count, here 4.
    writeFile(kDisplayTypesFile, "1,3,6,8,0,0,0,0,4\r\n");
    AppRig t({"", ""});
    // Leftovers from an imagined earlier run: the zeros expected below show that StartUp clears
    // the frequencies, the times and the pass marker.
    t.cv.FREQ[3] = 7.1f;
    t.cv.TIMES[2] = 12;
    t.cv.PASSDONE = 1;
    EXPECT_EQ(StartUp(t.app, false), Step::Location);
    const CurrentVariables& cv = t.cv;
    EXPECT_TRUE(t.reported().empty());
    EXPECT_EQ(cv.VER, "MVX2.4");
    EXPECT_EQ(cv.SETUPFLAG, "Y");
    EXPECT_EQ(cv.MCHOICE, 2);
    EXPECT_EQ(cv.SAMEANT, "Y");
    // The file holds a lower-case "y"; the variable ends up in upper case.
    EXPECT_EQ(cv.COLORMODE, "Y");
    EXPECT_EQ(cv.COLORSET, 5);  // 0 in colour mode gives set 5
    EXPECT_EQ(t.con.screen().fg(), 15);
    EXPECT_EQ(t.con.screen().bg(), 1);
    EXPECT_EQ(cv.DISPTYPE[2], 3);
    EXPECT_EQ(cv.DISPTYPE[4], 8);
    EXPECT_EQ(cv.NDISP, 4);
    EXPECT_EQ(cv.PASSDONE, 0);
    EXPECT_EQ(cv.DATEMONTH, 3);
    EXPECT_EQ(cv.MONTHS[1], 1);
    EXPECT_EQ(cv.TIMES[1], 1);
    EXPECT_EQ(cv.TIMES[2], 0);
    EXPECT_EQ(cv.FREQ[3], 0);
    EXPECT_EQ(cv.CTYFILE, "HFP_CTY.DAT");
    EXPECT_EQ(cv.PATHCH, "S");
    EXPECT_EQ(cv.EFHTCHG, "N");  // the stored "Y" is replaced
    EXPECT_EQ(cv.NFREQ, -1);
    EXPECT_EQ(cv.LPP, 56);
    EXPECT_EQ(cv.FREQCHOICE, 3);  // the stored 5 is replaced
    EXPECT_EQ(cv.FREQDESC, "(ALL MF/HF AMATEUR)");
    EXPECT_EQ(cv.LASTMON, 3);  // ENTER: the month of the date, not the stored 6
    // ENTER at the second prompt keeps the stored flux and sunspot number together, and the choice
    // stays "S".
    EXPECT_EQ(cv.SFN, 145.45f);
    EXPECT_EQ(cv.SSN, 100);
    EXPECT_EQ(cv.SOLARCHOICE, "S");
    EXPECT_EQ(cv.HE, 115);
    EXPECT_EQ(cv.ELEVENTRY, 3);
    EXPECT_EQ(t.row(1), "");  // cleared for the location step
}

TEST(StartUp, WelcomeAnswers) {
    struct Case {
        const char* month;
        const char* sfn;
        float lastmon;
        float sfn_after;
        const char* choice;
    };
    // A month outside 1 to 12 falls back to the month of the date, and a fraction is cut, not
    // rounded: 7.9 gives 7. A flux of 50 is below the limit and leaves the stored one in force,
    // while 63.75 is itself accepted and turns the choice to "F".
    const Case cases[] = {
        {"", "", 3, 145.45f, "S"},    {"13", "50", 3, 145.45f, "S"},    {"0", "", 3, 145.45f, "S"},
        {"7.9", "", 7, 145.45f, "S"}, {"12", "63.75", 12, 63.75f, "F"}, {"1", "200", 1, 200, "F"},
    };
    for (const Case& c : cases) {
        ScratchCwd dir("startup_welcome");
        writeFile(kSettingsFile, kSettings);
        writeFile(kDisplayTypesFile, "1,3,6,8,0,0,0,0,4\r\n");
        AppRig t({c.month, c.sfn});
        StartUp(t.app, false);
        EXPECT_EQ(t.cv.LASTMON, c.lastmon) << c.month;
        EXPECT_EQ(t.cv.SFN, c.sfn_after) << c.sfn;
        EXPECT_EQ(t.cv.SOLARCHOICE, c.choice) << c.sfn;
        if (std::string(c.choice) == "F") {
            // A typed flux is converted to a sunspot number: 200 gives about 157. The lowest flux,
            // 63.75, gives about -0.005, which is closer to the formula than a value held at 0
            // would be under this tolerance.
            EXPECT_NEAR(t.cv.SSN, 33.52 * std::sqrt(c.sfn_after + 85.12) - 408.99, 1e-3);
        } else {
            // The same formula on the stored flux of 145.45 gives about 99.996, so an exact 100
            // shows that the file's number was kept and not worked out again.
            EXPECT_EQ(t.cv.SSN, 100);
        }
    }
}

TEST(WelcomeScreen, Layout) {
    AppRig t({"", ""});
    // StartUp does not run here, so the flux and the month that the screen relies on are set by
    // hand.
    t.cv.SFN = 145.45f;
    t.cv.DATEMONTH = 3;
    WelcomeScreen(t.app);
    EXPECT_EQ(t.at(1, 29), "Welcome to SKIPCAST MVX");
    // Positions from find_first_not_of count from 0 and screen columns from 1, so 28 here is
    // column 29 above.
    EXPECT_EQ(t.row(1).find_first_not_of(' '), 28u);
    EXPECT_EQ(t.at(2, 33), "Version 2.40 by");
    for (int r : {3, 4, 5, 6}) {
        const std::size_t first = t.row(r).find_first_not_of(' ');
        EXPECT_GE(first, 28u) << r;
        EXPECT_LE(first, 31u) << r;
    }
    EXPECT_EQ(t.row(7), "");
    EXPECT_EQ(t.row(8).find_first_not_of(' '), 21u);
    for (int r = 10; r <= 17; ++r) {
        EXPECT_EQ(t.row(r).substr(0, 2), "  ") << r;
        EXPECT_NE(t.row(r)[2], ' ') << r;
    }
    EXPECT_EQ(t.row(19), std::string(18, ' ') + "SKIPCAST MVX finds today's date is: 03-21-1996");
    EXPECT_EQ(t.row(20), std::string(7, ' ') +
                             "Hit <ENTER> key to continue or a number 1-12 to select a new month:");
    EXPECT_EQ(t.row(22),
              std::string(13, ' ') + "Solar Flux Number (SFN)= 145 from default parameter file");
    EXPECT_EQ(t.row(23),
              std::string(16, ' ') + "Hit <ENTER> key to choose SFN from default file or");
    EXPECT_EQ(t.row(24),
              std::string(13, ' ') + "Input a SFN (equal to or greater than 63.75)   <ENTER>");
}

TEST(StartUp, MissingFilesAndReload) {
    ScratchCwd dir("startup_missing");
    // The first start takes 4 lines (two reports, two prompts), the reload with one file present
    // takes 3, and the last reload takes 4. That makes 11, and the check for no remaining lines at
    // the end depends on this count.
    AppRig t(std::vector<std::string>(11, ""));  // ENTER for every report and prompt
    t.cv.COLORMODE = "";
    StartUp(t.app, false);
    EXPECT_EQ(t.reported(), (std::vector<int>{53, 53}));
    EXPECT_EQ(t.cv.NDISP, 0);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(t.cv.DISPTYPE[i], 0);
    EXPECT_EQ(t.cv.COLORMODE, "Y");  // empty is not "N"

    // A later reload with the display file present, then one without it.
    writeFile(kDisplayTypesFile, "2,4,0,0,0,0,0,0,2\r\n");
    StartUp(t.app, true);
    EXPECT_EQ(t.cv.DISPTYPE[2], 4);
    std::filesystem::remove(kDisplayTypesFile);
    // Changes the selection in use but not the copy kept from the file. The reload cannot read the
    // file, so it must bring back 2 from that copy and drop the 8.
    t.cv.DISPTYPE[1] = 8;
    t.cv.NDISP = 2;
    StartUp(t.app, true);
    EXPECT_EQ(t.cv.DISPTYPE[1], 2);  // the last successful read
    EXPECT_EQ(t.cv.NDISP, 2);
    EXPECT_EQ(t.reported(), (std::vector<int>{53, 53, 53, 53, 53}));
    EXPECT_EQ(t.io.remaining(), 0u);
}

TEST(StartUp, MonochromeKeepsTheDefaultColours) {
    ScratchCwd dir("startup_mono");
    std::string mono = kSettings;
    // The first three characters of the record are the quoted colour mode.
    mono.replace(0, 3, "\"n\"");
    writeFile(kSettingsFile, mono);
    writeFile(kDisplayTypesFile, "1,3,6,8,0,0,0,0,4\r\n");
    AppRig t({"", ""});
    StartUp(t.app, false);
    EXPECT_EQ(t.cv.COLORMODE, "N");
    // In monochrome the stored 0 is left alone; in colour mode it would become 5.
    EXPECT_EQ(t.cv.COLORSET, 0);
    EXPECT_EQ(t.con.screen().fg(), 7);
    EXPECT_EQ(t.con.screen().bg(), 0);
}

TEST(StartUp, ShortSettingsFileGoesOnToTheWelcomeScreen) {
    ScratchCwd dir("startup_short");
    // This record stops after 20 of the 35 fields, with the solar flux as the last one present.
    writeFile(kSettingsFile,
              "\"Y\",\"N\",5,2,2,4,14,4,14,\"N\",\"V\",0,\"D\",0,3000,0,1.5,\"S\",100,145.45\r\n");
    writeFile(kDisplayTypesFile, "1,3,6,8,0,0,0,0,4\r\n");
    AppRig t({"", "", ""});  // the report's ENTER, then the two welcome prompts
    EXPECT_EQ(StartUp(t.app, false), Step::Location);
    EXPECT_EQ(t.reported(), std::vector<int>{62});
    // The screen has been cleared for the location step by now, so the welcome text is looked up
    // in the transcript.
    EXPECT_NE(t.io.transcript().find("Solar Flux Number (SFN)= 145 from default parameter file"),
              std::string::npos);
    EXPECT_EQ(t.cv.BW, 3000);   // fields 1 to 20 taken
    EXPECT_EQ(t.cv.MINELE, 0);  // fields 21 to 35 keep their values
    EXPECT_EQ(t.cv.LASTMODES, 0);
    EXPECT_EQ(t.cv.TXNAME, "");
    EXPECT_EQ(t.cv.SUMFILE, "");
    EXPECT_EQ(t.cv.FREQCHOICE, 3);
    EXPECT_EQ(t.cv.LASTMON, 3);
    EXPECT_EQ(t.io.remaining(), 0u);
}

TEST(StartUp, ReloadIntoMonochromeGoesBackToTheDefaultColours) {
    ScratchCwd dir("startup_reload_mono");
    writeFile(kSettingsFile, kSettings);
    writeFile(kDisplayTypesFile, "1,3,6,8,0,0,0,0,4\r\n");
    // Two runs with two welcome prompts each.
    AppRig t({"", "", "", ""});
    StartUp(t.app, false);
    EXPECT_EQ(t.con.screen().bg(), 1);  // colour set 5

    std::string mono = kSettings;
    mono.replace(0, 3, "\"N\"");
    writeFile(kSettingsFile, mono);
    StartUp(t.app, true);
    EXPECT_EQ(t.cv.COLORMODE, "N");
    EXPECT_EQ(t.con.screen().fg(), 7);
    EXPECT_EQ(t.con.screen().bg(), 0);
    // A cell of the cleared screen must carry the new background too, not just the colour set for
    // later text.
    EXPECT_EQ(t.con.screen().cell(1, 1).bg, 0);
}

}  // namespace
}  // namespace mvx
