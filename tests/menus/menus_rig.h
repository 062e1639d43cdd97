#pragma once
// What the menu tests share: an App over a scripted console, a fixed date, a
// scratch folder as the current directory (the frequency file lives there),
// and a small dispatcher over the menu steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "main/app.h"
#include "menus/steps.h"
#include "platform/scripted_io.h"

namespace mvx::testing {

class FixedClock : public Clock {
  public:
    Date today() const override { return Date{3, 21, 1996}; }
};

class NoShell : public Shell {
  public:
    void run() override {}
};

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

class MenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("mvx_menus_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        startValues(cv);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

    // A new case in a table: start values, a cleared screen, an empty script.
    void fresh() {
        startValues(cv);
        con.clear();
        io = ScriptedIO();
    }
    void answer(std::initializer_list<const char*> lines) {
        for (const char* l : lines) io.add(l);
    }
    void answer(const std::vector<std::string>& lines) {
        for (const auto& l : lines) io.add(l);
    }
    std::string log() const { return io.transcript(); }
    int timesShown(const std::string& text) const {
        int n = 0;
        for (auto p = log().find(text); p != std::string::npos; p = log().find(text, p + 1)) ++n;
        return n;
    }
    std::string row(int r) const { return con.screen().rowTrimmed(r); }
    // The first screen row that starts with `prefix` (after its leading blanks
    // are kept), or "" when none does.
    std::string rowWith(const std::string& text) const {
        for (int r = 1; r <= 25; ++r)
            if (con.screen().rowText(r).find(text) != std::string::npos) return row(r);
        return "";
    }
    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

    std::filesystem::path dir_, old_;
    ScriptedIO io;
    Console con{io};
    Printer prn;
    FixedClock clock;
    NoShell shell;
    CurrentVariables cv;
    App app{cv, con, prn, clock, shell};
};

}  // namespace mvx::testing
