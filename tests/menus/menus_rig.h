#pragma once
// What the menu tests share: the App rig with a scratch folder as the current
// directory (the frequency file lives there), the start values the menus read,
// and a small dispatcher over the menu steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/steps.h"
#include "tests/support/app_rig.h"

namespace mvx::testing {

// Start values as the program has them after start-up (the parts the menus read).
inline void startValues(CurrentVariables& cv) {
    cv = CurrentVariables{};
    cv.SETUPFLAG = "N";
    cv.BACKTOMENU = "N";
    cv.DATEMONTH = 3;
    cv.LASTMON = 3;
    cv.NFREQ = -1;
    cv.FREQCHOICE = 3;
    cv.FREQDESC = "(ALL MF/HF AMATEUR)";
    cv.SOLARCHOICE = "S";
    cv.SSN = 100;
    cv.SFN = 145.45f;
    cv.HF2 = 325;
    cv.HF2NOM = 325;
    cv.HE = 115;
    cv.EFHTCHG = "N";
    cv.TXNOISECODE = 2;
    cv.RXNOISECODE = 2;
    cv.ANTTX = "I";
    cv.ANTRX = "I";
    cv.SAMEANT = "Y";
    cv.BW = 3000;
    cv.TXPWR = 1;
    // A 2000 km short path.
    cv.DISTKM = 2000;
    cv.PATHANG = 2000 / 111.11f;
}

class MenusTest : public ::testing::Test, public AppRig {
  protected:
    void SetUp() override { startValues(cv); }

    // A new case in a table: start values, a cleared screen, an empty script.
    void fresh() {
        startValues(cv);
        con.clear();
        io = PromptIO();
    }

    // Runs the menu steps from `s` until a step hands over outside the menus;
    // returns every step visited, the last one included.
    std::vector<Step> runChain(Step s) {
        std::vector<Step> seen{s};
        for (int guard = 0; guard < 20; ++guard) {
            switch (s) {
                case Step::StationVars:
                    s = stationVarsStep(app);
                    break;
                case Step::NoiseAndAntennas:
                    s = noiseAndAntennasStep(app);
                    break;
                case Step::PowerOnly:
                    s = powerOnlyStep(app);
                    break;
                case Step::SolarIndex:
                    s = solarIndexStep(app);
                    break;
                case Step::LayerHeights:
                    s = layerHeightsStep(app);
                    break;
                case Step::MinElevation:
                    s = minElevationStep(app);
                    break;
                case Step::Frequencies:
                    s = frequenciesStep(app);
                    break;
                case Step::Months:
                    s = monthsStep(app);
                    break;
                case Step::Times:
                    s = timesStep(app);
                    break;
                default:
                    return seen;
            }
            seen.push_back(s);
        }
        ADD_FAILURE() << "the chain does not end";
        return seen;
    }

    // One folder per test, its name made of the suite's and the test's.
    static std::string folderName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return "menus_" + name;
    }
    ScratchCwd dir_{folderName()};
};

}  // namespace mvx::testing
