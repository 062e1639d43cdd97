// The solar index, layer height and minimum elevation steps.
#include <cmath>
#include <string>
#include <vector>

#include "menus/solar.h"
#include "tests/menus/menus_rig.h"
#include "text/numtext.h"

namespace mvx::testing {
namespace {

using SolarTest = MenusTest;
using HeightTest = MenusTest;
using ElevationTest = MenusTest;

// Drives the solar index, layer height and minimum elevation steps with scripted answers, then
// checks the record, the screen rows and the step returned. With SETUPFLAG at "Y" a step asks and
// shows nothing, works from the stored values and hands on to the next step of the guided
// sequence. Otherwise it reads its answers in the order of its questions. Tables of cases call
// fresh() before each one, because a step changes the record that the next case would start from.
struct SolarCase {
    std::vector<std::string> answers;  // S/F choice, value
    const char* ssn;                   // number text of SSN afterwards
    const char* sfn;
    const char* hf2;
    const char* shown;  // the "Calculated ..." line
};

TEST_F(SolarTest, ConversionsAndWhatIsShown) {
    const SolarCase cases[] = {
        {{"", "100"}, "100", "145.45", "325", "    Calculated Solar Flux Number (SFN)=  145.45"},
        {{"s", ""}, "0", "63.75", "275", "    Calculated Solar Flux Number (SFN)=  63.75"},
        {{"", "-5"}, "100", "145.45", "325", "    Calculated Solar Flux Number (SFN)=  145.45"},
        // So large that the flux would overflow: kept like a negative answer.
        {{"", "1E30"}, "100", "145.45", "325", "    Calculated Solar Flux Number (SFN)=  145.45"},
        {{"f", "150"}, "104.993", "150", "327.4965", "    Calculated Sunspot Number (SSN)=  105"},
        {{"F", "63.75"},
         "-4.788962E-03",
         "63.75",
         "274.9976",
         "    Calculated Sunspot Number (SSN)=  0"},
        // ENTER or a flux below 63.75 keeps SFN and recomputes SSN from it.
        {{"F", ""}, "99.9955", "145.45", "324.9977", "    Calculated Sunspot Number (SSN)=  100"},
        {{"F", "50"}, "99.9955", "145.45", "324.9977", "    Calculated Sunspot Number (SSN)=  100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers[0] + " " + c.answers[1]);
        fresh();
        answer(c.answers);
        EXPECT_EQ(solarIndexStep(app), Step::MainMenu);
        EXPECT_EQ(fileNum(cv.SSN), c.ssn);
        EXPECT_EQ(fileNum(cv.SFN), c.sfn);
        EXPECT_EQ(fileNum(cv.HF2), c.hf2);
        EXPECT_EQ(cv.HF2NOM, cv.HF2);
        EXPECT_EQ(rowWith("Calculated"), c.shown);
        // An asked run also leaves the flag at "Y", the value that silences the step, so the next
        // case needs fresh() to be asked again.
        EXPECT_EQ(cv.SETUPFLAG, "Y");
        // ENTER and a lower-case "s" are both stored as "S", so the guided sequence later finds an
        // upper-case choice.
        EXPECT_EQ(cv.SOLARCHOICE, c.answers[0].empty() || c.answers[0] == "s" ? "S" : "F");
        // The lowest F hop is found again for the new height, silently.
        EXPECT_EQ(cv.MINFHOP, 1);
        EXPECT_EQ(log().find("Maximum Value"), std::string::npos);
    }
}

TEST_F(SolarTest, SfnOf150InSinglePrecision) {
    EXPECT_NEAR(SFNTOSSN(150), 104.99305f, 2e-5f);
    EXPECT_EQ(fileNum(SFNTOSSN(150) / 2 + 275), "327.4965");
    EXPECT_EQ(fileNum(SSNTOSFN(100)), "145.45");
    // A stored flux below -85.12 has no root, but still gives a number.
    EXPECT_TRUE(std::isfinite(SFNTOSSN(-1000)));
}

TEST_F(SolarTest, FluxPromptsAndGuidedSequence) {
    answer({"F", "70"});
    solarIndexStep(app);
    EXPECT_EQ(row(3), "    Current Solar Flux Number= 145.45");
    EXPECT_EQ(con.screen().rowText(4).substr(0, 69),
              "    Enter 2800 MHz Solar Flux Number >= 63.75  <Default= 145.45>   70");
    EXPECT_EQ(cv.SFN, 70);

    // Guided: nothing shown or asked, the stored choice is used.
    fresh();
    cv.SETUPFLAG = "Y";
    cv.SOLARCHOICE = "F";
    cv.SFN = 150;
    cv.HF2 = 500;  // a user height is reset by the solar index
    // The same step that returns MainMenu after asking goes on to LayerHeights when guided.
    EXPECT_EQ(solarIndexStep(app), Step::LayerHeights);
    EXPECT_EQ(fileNum(cv.HF2), "327.4965");
    EXPECT_EQ(io.readCount(), 0);
    EXPECT_EQ(log(), "");
}

TEST_F(SolarTest, DamagedStoredSunspotNumberGivesWayToTheFlux) {
    // A sunspot number whose flux overflows comes only from a damaged settings
    // file; the stored flux then decides, so no infinity reaches the panel.
    fresh();
    cv.SETUPFLAG = "Y";
    cv.SSN = 1E30f;
    cv.SFN = 150;
    EXPECT_EQ(solarIndexStep(app), Step::LayerHeights);
    EXPECT_EQ(cv.SFN, 150);
    EXPECT_EQ(fileNum(cv.SSN), fileNum(SFNTOSSN(150)));
    EXPECT_EQ(fileNum(cv.HF2), "327.4965");

    // Asking, a negative answer keeps the damaged value: the same rescue.
    fresh();
    cv.SSN = 1E30f;
    cv.SFN = 150;
    answer({"", "-1"});
    EXPECT_EQ(solarIndexStep(app), Step::MainMenu);
    EXPECT_EQ(cv.SFN, 150);
    EXPECT_EQ(rowWith("Calculated"), "    Calculated Solar Flux Number (SFN)=  150");
    // Confirms the premise of both runs above: the flux of 1E30 really is infinite in float, so
    // they do reach the rescue.
    EXPECT_TRUE(std::isinf(SSNTOSFN(1E30f)));
}

// Answers are the Y/N choice, then the F2 height, then the E height. The refusals are whole screen
// rows, and an empty list means that no refusal may appear.
struct HeightCase {
    std::vector<std::string> answers;
    float hf2, he;
    std::vector<std::string> refusals;
};

// The accepted cases sit on the limits: 100 and 600 for F2, 90 and 150 for E. Values just outside,
// 601 and 89.9, keep the old height, and so does ENTER at the F2 question. Each height is judged
// by itself, so one refusal does not end the questions.
TEST_F(HeightTest, NewHeightsAcceptedOrRefused) {
    const HeightCase cases[] = {
        {{"y", "600", "90"}, 600, 90, {}},
        {{"Y", "100", "150"}, 100, 150, {}},
        {{"Y", "601", "89.9"},
         325,
         115,
         {"OUT OF RANGE: F2 Height is previous value= 325 km",
          "OUT OF RANGE: E Height is previous value= 115 KM"}},
        {{"Y", "", "1E30"},
         325,
         115,
         {"OUT OF RANGE: F2 Height is previous value= 325 km",
          "OUT OF RANGE: E Height is previous value= 115 KM"}},
        {{""}, 325, 115, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers[0] + (c.answers.size() > 1 ? " " + c.answers[1] : ""));
        fresh();
        answer(c.answers);
        EXPECT_EQ(layerHeightsStep(app), Step::MinElevation);
        EXPECT_EQ(cv.HF2, c.hf2);
        EXPECT_EQ(cv.HE, c.he);
        EXPECT_EQ(cv.EFHTCHG, c.answers[0].empty() ? "N" : "Y");
        // The first 30 characters already include "F2" or "E", enough to find the right row, which
        // is then compared in full.
        for (const auto& r : c.refusals) EXPECT_EQ(rowWith(r.substr(0, 30)), r);
        if (c.refusals.empty()) {
            EXPECT_EQ(log().find("OUT OF RANGE"), std::string::npos);
        }
        EXPECT_EQ(io.remaining(), 0u);
    }
}

TEST_F(HeightTest, HeightScreenAndGuidedSequence) {
    answer({""});
    layerHeightsStep(app);
    EXPECT_EQ(row(1), "         Nominal Height of F2 Layer (HF2)         =    325       KM");
    EXPECT_EQ(row(3), "         Nominal Height of E Layer (HE)           =    115       KM");
    EXPECT_EQ(row(4), "            Current Height of E Layer (HE)        =    115       KM");
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6), "If new height of F2 or E Layer desired enter Y/N <N>");

    // Guided: no screen, no question, the stored answer stays.
    io = PromptIO();
    // The new PromptIO above clears the read count of the asked run, so the zero below belongs to
    // the guided run alone.
    cv.SETUPFLAG = "Y";
    cv.EFHTCHG = "Y";
    EXPECT_EQ(layerHeightsStep(app), Step::MinElevation);
    EXPECT_EQ(io.readCount(), 0);
    EXPECT_EQ(cv.EFHTCHG, "Y");
}

TEST_F(ElevationTest, ScreenOfTheLowestFHopOnA2000KmPath) {
    cv.HF2 = 300;
    answer({"", ""});
    EXPECT_EQ(minElevationStep(app), Step::MainMenu);
    EXPECT_EQ(row(2), "Current Minimum Elevation Takeoff Angle =  0  degrees");
    EXPECT_EQ(con.screen().rowText(4).substr(0, 66),
              "  Enter integer Minimum Elevation Angle >= 0 deg  <Default=0 deg> ");
    EXPECT_EQ(row(6), "Lowest order F Layer Hop Mode:                   1F");
    EXPECT_EQ(row(7), "Calculated Takeoff Elevation Angle:              12  degrees");
    EXPECT_EQ(row(8),
              "Unabsorbed Iso. RX PWR Density & Field Strength:   -106 dBW/M^2 ; 40 dBuV/M");
    EXPECT_EQ(row(10).substr(0, 35), "Try another Elev. Angle? (Y/N)  <N>");
    EXPECT_EQ(cv.MINFHOP, 1);
    EXPECT_EQ(cv.PDISP, -106);
    EXPECT_EQ(cv.FDISP, 40);
    // An elevation of 0 gives a working angle of 0.5 degrees, not 0.
    EXPECT_EQ(cv.MINELE2, 0.5f);
}

// A minfhop of 0 means the hop count is not compared for that case. The prompts field counts how
// often the angle is asked, including repeats after a negative entry or a "y".
struct ElevationCase {
    std::vector<std::string> answers;  // entries, then the try-again answer(s)
    float minele;
    float minfhop;
    float fhopang;
    bool limited;
    int prompts;
};

// Halves round to the even integer, so 2.5 becomes 2 and 3.5 becomes 4. Negative entries are asked
// again, which makes three prompts for -1, -1E30 and 3. Entries too high are not asked again but
// cut to 88.
TEST_F(ElevationTest, EntriesRoundAndSearchRuns) {
    const ElevationCase cases[] = {
        {{"3", ""}, 3, 4, 6, false, 1},  // 100-degree path, F2 at 300 km
        {{"2.5", ""}, 2, 4, 6, false, 1},
        {{"3.5", ""}, 4, 4, 6, false, 1},
        {{"-1", "-1E30", "3", ""}, 3, 4, 6, false, 3},
        {{"95", ""}, 88, 0, 88, true, 1},
        {{"1E30", ""}, 88, 0, 88, true, 1},
        {{"10", "y", "3", "n"}, 3, 4, 6, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers[0]);
        fresh();
        cv.PATHANG = 100;
        // Distance and angle are set by hand and must describe the same path: 100 degrees at about
        // 111.11 km each. Four hops of 25 degrees leave at about 6 degrees, while three longer
        // ones would leave below the 3 asked for.
        cv.DISTKM = 11111;
        cv.HF2 = 300;
        answer(c.answers);
        EXPECT_EQ(minElevationStep(app), Step::MainMenu);
        EXPECT_EQ(cv.MINELE, c.minele);
        if (c.minfhop > 0) {
            EXPECT_EQ(cv.MINFHOP, c.minfhop);
        }
        EXPECT_EQ(cv.FHOPANG, c.fhopang);
        EXPECT_EQ(timesShown("Maximum Value Limited to 88 deg."), c.limited ? 1 : 0);
        // The advice is tied to the hop count actually found, as the cases limited to 88 degrees
        // give no count in the table.
        EXPECT_EQ(timesShown("Recommend you choose a SMALLER Elevation Angle"),
                  cv.MINFHOP > 10 ? 1 : 0);
        EXPECT_EQ(timesShown("Enter integer Minimum Elevation Angle"), c.prompts);
        EXPECT_TRUE(std::isfinite(cv.PDISP) && std::isfinite(cv.FDISP));
        EXPECT_EQ(io.remaining(), 0u);
    }
}

TEST_F(ElevationTest, GuidedSequenceComputesSilently) {
    cv.SETUPFLAG = "Y";
    cv.MINELE = 95;
    EXPECT_EQ(minElevationStep(app), Step::Frequencies);
    // The limit of 88 applies to a stored angle too, but here without the message an asked run
    // shows.
    EXPECT_EQ(cv.MINELE, 88);
    EXPECT_GT(cv.MINFHOP, 10);
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(std::isfinite(cv.PDISP) && std::isfinite(cv.FDISP));
}

}  // namespace
}  // namespace mvx::testing
