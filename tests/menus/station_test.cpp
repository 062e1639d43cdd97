// The station variables: noise codes, antennas, bandwidth, S/N, power, and
// where each run of them ends.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/menus/menus_rig.h"
#include "text/numtext.h"

namespace mvx::testing {
namespace {

using StationTest = MenusTest;

bool visits(const std::vector<Step>& seen, Step s) {
    return std::find(seen.begin(), seen.end(), s) != seen.end();
}

struct EndPathCase {
    const char* name;
    float ssn;
    std::vector<std::string> answers;
    std::vector<Step> path;
};

TEST_F(StationTest, WhereARunOfChoice5Ends) {
    const EndPathCase cases[] = {
        {"keep all",
         100,
         {"", "", /*elevation*/ "", /*try again*/ ""},
         {Step::StationVars, Step::MinElevation, Step::MainMenu}},
        {"new bandwidth",
         100,
         {"", "n", /*bw*/ "", /*snr*/ "3", /*power*/ "2", /*solar*/ "", "50"},
         {Step::StationVars, Step::SolarIndex, Step::MainMenu}},
        {"negative SSN",
         -0.0048f,
         {"y", /*bw*/ "-5", "2400", /*snr*/ "", /*power*/ "", /*solar*/ "", ""},
         {Step::StationVars, Step::SolarIndex, Step::MainMenu}},
        {"new noise and antennas",
         100,
         {"N", /*tx noise*/ "1", /*rx noise*/ "3", /*tx antenna*/ "2", /*identical*/ "",
          /*keep bw*/ "", /*elevation*/ "", /*try again*/ ""},
         {Step::StationVars, Step::MinElevation, Step::MainMenu}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        cv.SSN = c.ssn;
        answer(c.answers);
        std::vector<Step> seen = runChain(Step::StationVars);
        EXPECT_EQ(seen, c.path);
        EXPECT_FALSE(visits(seen, Step::Frequencies));
        EXPECT_EQ(io.remaining(), 0u);
    }
    // What the last two runs set.
    EXPECT_EQ(cv.TXNOISE, "CITY");
    EXPECT_EQ(cv.RXNOISE, "RURAL");
    EXPECT_EQ(cv.ANTTX, "V");
    EXPECT_EQ(cv.ANTRX, "V");
}

TEST_F(StationTest, BandwidthSnrAndPower) {
    answer({"", "N", "-1", "0", "-12.5", "2"});
    EXPECT_EQ(stationVarsStep(app), Step::SolarIndex);
    EXPECT_EQ(cv.BW, 3000);
    EXPECT_EQ(cv.SNRREQ, -12.5f);
    EXPECT_EQ(cv.TXPWR, 2);
    EXPECT_NEAR(cv.TXPWRDBK, 3.0103f, 1e-4f);
    EXPECT_EQ(timesShown("Receiver Bandwidth in Hz >0  <Default = 3000 Hz>"), 2);
    EXPECT_NE(log().find("Transmitter Power in kw >0   <Default = 1  kw> 2"), std::string::npos);
}

TEST_F(StationTest, NoiseCodesAndIdenticalAntenna) {
    // Codes 7 and ENTER are residential; a lower-case n runs the receive screen.
    answer({"N", "7", "", "1", "n", "3", /*keep bw*/ ""});
    EXPECT_EQ(stationVarsStep(app), Step::MinElevation);
    EXPECT_EQ(cv.TXNOISECODE, 2);
    EXPECT_EQ(cv.TXNOISE, "RES");
    EXPECT_EQ(cv.RXNOISECODE, 2);
    EXPECT_EQ(cv.RXNOISE, "RES");
    EXPECT_EQ(cv.SAMEANT, "N");
    EXPECT_EQ(cv.ANTTX, "Y");
    EXPECT_EQ(cv.ANTRX, "D");
    EXPECT_EQ(timesShown("RECEIVE Antenna or Gain"), 1);
    EXPECT_EQ(cv.PASSDONE, 1);

    // ENTER at the identical question copies the transmit antenna and gain.
    fresh();
    answer({"N", "", "", "6", "-12", "", /*keep bw*/ ""});
    EXPECT_EQ(stationVarsStep(app), Step::MinElevation);
    EXPECT_EQ(cv.ANTTX, "G");
    EXPECT_EQ(cv.ANTRX, "G");
    EXPECT_EQ(cv.GAINRX, -12);
    EXPECT_EQ(cv.SAMEANT, "Y");
    EXPECT_EQ(timesShown("RECEIVE Antenna or Gain"), 0);
}

TEST_F(StationTest, NoiseMenuScreen) {
    answer({"N", "1"});
    EXPECT_THROW(stationVarsStep(app), EndOfInput);  // stop at the receiver's code
    EXPECT_EQ(rowWith("TX Location"), "TX Location Receiver Noise Code");
    EXPECT_EQ(rowWith("RESIDENTIAL"), "         RESIDENTIAL    ENTER 2");
    EXPECT_EQ(rowWith("<2=Residential>").substr(0, 50),
              "   Enter Noise Code  <2=Residential>             1");
}

TEST_F(StationTest, PowerOnly) {
    cv.TXPWR = 1.5f;
    answer({""});
    EXPECT_EQ(powerOnlyStep(app), Step::MainMenu);
    EXPECT_EQ(cv.TXPWR, 1.5f);
    EXPECT_NEAR(cv.TXPWRDBK, 1.760913f, 1e-5f);
    EXPECT_EQ(cv.POWERONLY, 0);
    EXPECT_EQ(io.readCount(), 1);
}

TEST_F(StationTest, StoredPowerOfZeroIsReportedAndTheOldDbkStays) {
    cv.TXPWR = 0;
    cv.TXPWRDBK = 1.5f;
    answer({"", ""});  // the power question, then ENTER at the report
    EXPECT_EQ(powerOnlyStep(app), Step::MainMenu);
    EXPECT_EQ(cv.TXPWRDBK, 1.5f);
    EXPECT_NE(log().find("ILLEGAL FUNCTION CALL"), std::string::npos);
    EXPECT_EQ(cv.POWERONLY, 0);
}

TEST_F(StationTest, GuidedSequenceOnlyNormalises) {
    cv.SETUPFLAG = "Y";
    cv.TXNOISECODE = 7;
    cv.RXNOISECODE = 3;
    cv.ANTTX = "Y";
    cv.GAINTX = 4;
    cv.ANTRX = "D";
    cv.TXPWR = 0;  // a settings file without a power
    cv.TXPWRDBK = 0;
    cv.MINELE = 3;
    answer({""});  // ENTER at the error report of the power conversion
    std::vector<Step> seen = runChain(Step::NoiseAndAntennas);
    EXPECT_EQ(seen, (std::vector<Step>{Step::NoiseAndAntennas, Step::SolarIndex, Step::LayerHeights,
                                       Step::MinElevation, Step::Frequencies, Step::Months,
                                       Step::Times, Step::Prediction}));
    EXPECT_EQ(io.remaining(), 0u);
    EXPECT_EQ(cv.TXNOISECODE, 2);
    EXPECT_EQ(cv.TXNOISE, "RES");
    EXPECT_EQ(cv.RXNOISE, "RURAL");
    EXPECT_EQ(cv.ANTRX, "Y");
    EXPECT_EQ(cv.GAINRX, 4);
    EXPECT_EQ(cv.PASSDONE, 1);
    EXPECT_EQ(cv.TXPWR, 0);
    EXPECT_EQ(cv.TXPWRDBK, 0);
    EXPECT_TRUE(std::isfinite(cv.PDISP) && std::isfinite(cv.FDISP));
    EXPECT_EQ(cv.NFREQ, 9);
    EXPECT_EQ(cv.NTIMES, 24);
    EXPECT_EQ(cv.MONTHS[1], cv.LASTMON);
}

}  // namespace
}  // namespace mvx::testing
