// The main menu: the rounding of the choice, the flags it sets, the menu
// screen and the current-variables panel by row and column.
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include "tests/support/app_rig.h"

namespace mvx {
namespace {

using testing::AppRig;

// Plays scripted answers into the main menu and checks the step it returns, the flow flags it
// leaves in the current variables and the text it draws. A rig is built with the lines to be
// typed; MainMenu or the drawing functions then run on its app, and the tests read back the
// screen, the variables and the reported error codes. The choice table uses a fresh rig per row so
// that nothing carries over, while the flag test calls MainMenu repeatedly on one rig because it
// checks what a later pass does to values left by an earlier one.
struct ChoiceCase {
    const char* typed;
    Step next;
    int reports;  // error-5 reports shown
};

TEST(MainMenu, ChoiceRounding) {
    // Halves round to the even number, so 1.5 and 2.5 both become choice 2. The range 0 to 255 is
    // judged after rounding: -0.5 becomes 0 and passes, while -0.6 becomes -1 and 255.5 becomes
    // 256, and both are reported. Only a real zero or plain ENTER picks Times: 0.4 also rounds to
    // 0 but returns to the menu, as do the numbers 19 and 255 that have no entry.
    const ChoiceCase cases[] = {
        {"", Step::Times, 0},
        {"0", Step::Times, 0},
        {"0.4", Step::MainMenu, 0},
        {"-0.5", Step::MainMenu, 0},
        {"19", Step::MainMenu, 0},
        {"255", Step::MainMenu, 0},
        {"255.5", Step::MainMenu, 1},
        {"256", Step::MainMenu, 1},
        {"-1", Step::MainMenu, 1},
        {"-0.6", Step::MainMenu, 1},
        {"1.5", Step::SolarIndex, 0},
        {"2.5", Step::SolarIndex, 0},
        {"1", Step::LocationSummary, 0},
        {"3", Step::Frequencies, 0},
        {"4", Step::Months, 0},
        {"6", Step::ModeMenu, 0},
        {"8", Step::MinElevation, 0},
        {"10", Step::ColorMenu, 0},
        {"11", Step::CommandShell, 0},
        {"12", Step::LayerHeights, 0},
        {"13", Step::GainTable, 0},
        {"14", Step::LobesNulls, 0},
        {"15", Step::LocationFile, 0},
        {"16", Step::DistanceTable, 0},
        {"17", Step::DisplayTypes, 0},
        {"18", Step::StoreLoadExit, 0},
    };
    for (const ChoiceCase& c : cases) {
        // The last empty line answers the ENTER that an error report waits for; without it those
        // rows would end in EndOfInput. Rows without a report leave it unread.
        AppRig t({"abc", c.typed, ""});  // a letter is refused first
        EXPECT_EQ(MainMenu(t.app), c.next) << '"' << c.typed << '"';
        EXPECT_EQ(t.reported().size(), static_cast<std::size_t>(c.reports)) << c.typed;
        if (c.reports) {
            EXPECT_EQ(t.reported()[0], err::kIllegalFunctionCall);
            // The explanation is the fifth line of a report, so finding it on row 5 also shows
            // that the report began at the top of an empty screen.
            EXPECT_EQ(t.row(5), "The DOS Error Code explanation is:      ILLEGAL FUNCTION CALL");
        } else {
            EXPECT_EQ(t.row(1), "") << "the screen is cleared after the choice";
        }
        EXPECT_EQ(t.cv.SETUPFLAG, "N");
    }
}

TEST(MainMenu, EachPassResetsTheFlowFlagsAndChoicesSetTheirOwn) {
    // Each call takes one answer. The order makes BACKTOMENU alternate: 5 and 9 leave "Y", 7 and 2
    // leave "N", so the second and fourth passes have to undo what the pass before them set.
    AppRig t({"5", "7", "9", "2"});
    // These three start with values the first pass must replace, so the checks below cannot
    // succeed on leftovers.
    t.cv.SETUPFLAG = "Y";
    t.cv.DISPANS = "P";
    t.cv.PRNFLAG = "P";
    EXPECT_EQ(MainMenu(t.app), Step::StationVars);
    EXPECT_EQ(t.cv.BACKTOMENU, "Y");
    EXPECT_EQ(t.cv.DISPANS, "C");
    EXPECT_EQ(t.cv.PRNFLAG, "N");
    EXPECT_EQ(t.cv.SETUPFLAG, "N");
    EXPECT_EQ(MainMenu(t.app), Step::PowerOnly);
    EXPECT_EQ(t.cv.POWERONLY, 1);
    EXPECT_EQ(t.cv.BACKTOMENU, "N");
    EXPECT_EQ(MainMenu(t.app), Step::Swap);
    EXPECT_EQ(t.cv.BACKTOMENU, "Y");
    EXPECT_EQ(MainMenu(t.app), Step::SolarIndex);
    EXPECT_EQ(t.cv.BACKTOMENU, "N");
}

TEST(MainMenu, EndOfInputAtThePromptPropagates) {
    // With no scripted lines the first read throws, which leaves the menu and its prompt on the
    // screen to be examined.
    AppRig t;
    EXPECT_THROW(MainMenu(t.app), EndOfInput);
    // The prompt stands on row 25 from column 10.
    EXPECT_EQ(t.row(25), "         Enter Choice: <Default=Pick Time/Display: Type 0 or ENTER>");
}

// The record of the settings example, with the derived values a location
// step would have left.
void fillExample(CurrentVariables& cv) {
    cv.FILE24 = "N";
    cv.SUMFILE = "HFP_24HR.DAT";
    cv.TXNAME = "East Coast (USA)";
    cv.TXLAT = 39;
    cv.TXLON = 77;
    cv.RXNAME = "Western Europe";
    cv.RXLAT = 51.5f;
    cv.RXLON = 0.2f;
    cv.TXNOISE = "RES";
    cv.RXNOISE = "RES";
    cv.BRNG = 49;
    cv.PATHCH = "S";
    cv.DISTMI = 3671;
    cv.DISTKM = 5907.6f;
    cv.TXPWR = 1.5f;
    cv.BW = 3000;
    cv.SNRREQ = 0;
    cv.ANTTX = "V";
    cv.ANTRX = "D";
    cv.SSN = 100;
    cv.SFN = 145.45f;
    cv.HF2 = 300.5f;  // whole values round halves to even
    cv.HE = 115;
    cv.MINELE = 3;
    cv.EFHTCHG = "N";
    cv.MINFHOP = 2;
    cv.FHOPANG = 9;
    cv.NDISP = 4;
    cv.LASTMON = 6;
    cv.MONTHS[1] = 6;
    cv.FREQDESC = "(ALL MF/HF AMATEUR)";
}

// Gives the 35 columns of one panel row: the text padded to 34, then the rule in column 35. The
// resize would also cut a longer text, so expected lines must stay within 34 characters.
std::string panelPart(const std::string& text) {
    std::string s = text;
    s.resize(34, ' ');
    return s + "|";
}

TEST(MainMenu, ScreenAndPanelByRowAndColumn) {
    AppRig t;
    fillExample(t.cv);
    DrawMainMenu(t.app);
    DrawPanel(t.app);
    const Screen& s = t.con.screen();

    EXPECT_EQ(t.row(1),
              "Today's Date:   ********* SKIPCAST MVX v2.40 by VEXO *********   24 HR File: N");
    EXPECT_EQ(t.row(2),
              " 03-21-1996     *  HF Propagation Predictions for Amateurs   *   "
              "HFP_24HR.DAT");
    EXPECT_EQ(t.row(3), std::string(16, ' ') + std::string(46, '*'));
    EXPECT_EQ(t.at(4, 36), "         {SELECTION CHOICES}");

    // Entry 0 belongs to row 4 and the last entry to row 23. Distance, flux and layer heights show
    // as whole numbers (5907.6 as 5908, 145.45 as 145, 300.5 as 300), while latitude, longitude
    // and power keep their fraction, and .2 has no leading zero.
    const std::vector<std::string> panel = {
        "       {CURRENT VARIABLES}",
        "Tx Location:  East Coast (USA)",
        "   Lat= 39    Lon=  77  deg",
        "   Tx Location Noise: RES",
        "Rx Location:  Western Europe",
        "   Lat= 51.5    Lon= .2  deg",
        "   Rx Location Noise: RES",
        "Tx-->Rx Bearing= 49 deg  Path= S",
        "Distance=  3671 mi      5908 km",
        "   Tx Power= 1.5 kw",
        "   Rx Bandwidth= 3000  Hz",
        "   Rx min. S/N Ratio= 0  dB",
        "   Tx Ant: (V)ertical",
        "   Rx Ant: (D)ipole",
        "Sunspot Num= 100 Solar Flux= 145",
        "Layer Ht HF2= 300 km   HE= 115 km",
        "Min Elev Ang= 3   E/F Ht Change= N",
        "Min F Hops= 2F   F Hop Ang= 9 deg",
        "24 Hr Summary Types=  4 (8 max.)",
        "Last Selected Mon= 6  Next Mon= 6",
    };
    for (int r = 4; r <= 23; ++r) {
        EXPECT_EQ(s.rowText(r).substr(0, 35), panelPart(panel[static_cast<std::size_t>(r - 4)]))
            << "row " << r;
    }
    // The menu beside the panel: text at column 38, number at column 76.
    const std::pair<int, const char*> menu[] = {
        {5, "Pick Time/Display 24 Hour Summary"},
        {10, "Variables (Noise/Ant/BW/SNR/Pwr...)"},
        {16, "Go to DOS (Type 'EXIT' To Return)"},
        {23, "Store or Load Default Variables/EXIT"},
    };
    for (const auto& [r, text] : menu) {
        EXPECT_EQ(s.rowText(r).substr(35, 2), "  ");
        EXPECT_EQ(s.rowText(r).substr(37, 75 - 37).find(text), 0u) << r;
        // Row 5 holds choice 0, so the number is the row less 5: row 16 shows 11 and row 23 shows
        // 18.
        EXPECT_EQ(t.at(r, 76), std::to_string(r - 5));
    }
    // The frequency description beside "Frequency Menu".
    EXPECT_EQ(t.at(8, 38), "Frequency Menu (ALL MF/HF AMATEUR)    3");
    EXPECT_EQ(s.cell(8, 53).ch, '(');
}

TEST(MainMenu, PanelAntennaDescriptionsAndLongDistance) {
    struct Case {
        const char* code;
        float gain;
        const char* desc;
    };
    // For "G" the gain is part of the text: 6.5 has a blank where -3 has its minus sign. The code
    // "Q" matches no antenna, so the description already stored is shown.
    const Case cases[] = {
        {"V", 0, "(V)ertical"},
        {"D", 0, "(D)ipole"},
        {"Y", 0, "(Y)agi-Uda"},
        {"L", 0, "(L)og Periodic"},
        {"C", 0, "(C)urtain Array"},
        {"G", 6.5f, " 6.5 dBi (G)ain, Iso."},
        {"G", -3, "-3 dBi (G)ain, Iso."},
        {"I", 0, "0 dBi, (I)sotropic"},
        {"Q", 0, "kept"},
    };
    for (const Case& c : cases) {
        AppRig t;
        fillExample(t.cv);
        t.cv.ANTTX = c.code;
        t.cv.GAINTX = c.gain;
        t.cv.ANTTXDESC = "kept";
        t.cv.DISTKM = 35000.4f;  // a long path beyond 32767 km
        t.cv.DISTMI = 21748;
        DrawPanel(t.app);
        EXPECT_EQ(t.con.screen().rowText(16).substr(0, 35),
                  panelPart(std::string("   Tx Ant: ") + c.desc))
            << c.code;
        // Drawing the panel also writes the description back to the record, so DrawPanel is not a
        // pure output step.
        EXPECT_EQ(t.cv.ANTTXDESC, c.desc);
        EXPECT_EQ(t.con.screen().rowText(12).substr(0, 35),
                  panelPart("Distance=  21748 mi     35000 km"));
    }
}

}  // namespace
}  // namespace mvx
