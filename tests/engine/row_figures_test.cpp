// Figures of one propagating mode: S-meter bands, hop text, the reliability
// clamps and the order in which rounded and unrounded values feed each other.
#include "engine/row_figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/antenna.h"
#include "model/field_strength.h"
#include "model/noise.h"
#include "platform/errors.h"

namespace mvx {
namespace {

TEST(SMeter, EveryBandOnBothEdges) {
    const struct {
        float dbuv;
        const char* text;
    } cases[] = {
        {-100, "0"}, {-17, "0"}, {-16, "1"},  {-11, "1"},   {-10, "2"},     {-5, "2"},
        {-4, "3"},   {1, "3"},   {2, "4"},    {7, "4"},     {8, "5"},       {13, "5"},
        {14, "6"},   {19, "6"},  {20, "7"},   {25, "7"},    {26, "8"},      {31, "8"},
        {32, "9"},   {37, "9"},  {38, "9+1"}, {49, "9+12"}, {137, "9+100"},
    };
    for (const auto& c : cases) EXPECT_EQ(smeterText(c.dbuv), c.text) << "dBuV " << c.dbuv;
}

TEST(HopText, RunsAreCompressedInPathOrder) {
    const struct {
        const char* seq;
        const char* text;
    } cases[] = {
        {"F", "F"}, {"FF", "2F"},     {"FFE", "2FE"},          {"EFE", "EFE"}, {"EEEE", "4E"},
        {"E", "E"}, {"FEEF", "F2EF"}, {"FFFFFFFFFFFF", "12F"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HOPTEXT(c.seq), c.text) << c.seq;
}

TEST(SignalReliability, HalfAtTheRequiredRatioAndClampedFarFromIt) {
    EXPECT_FLOAT_EQ(signalReliability(10, 10), 0.5f);
    EXPECT_NEAR(signalReliability(20, 10), 0.933f, 0.001f);
    EXPECT_NEAR(signalReliability(0, 10), 0.000977f, 0.00001f);
    // 70 dB short: the natural exponent stops at -38 instead of underflowing.
    const float floor = static_cast<float>(std::exp(-38.0));
    EXPECT_FLOAT_EQ(signalReliability(-60, 10), floor);
    EXPECT_FLOAT_EQ(signalReliability(-1000, 10), floor);
    EXPECT_GT(signalReliability(-1000, 10), 0);
    // Far above: the power of ten stops at 10^-7.
    EXPECT_FLOAT_EQ(signalReliability(80, 10), signalReliability(1000, 10));
    EXPECT_FLOAT_EQ(signalReliability(1000, 10), 1.0f);
}

// A one-F-hop walk of 2000 km with gain-free antennas, so that the signal is
// the unabsorbed power less ABSLOSS and every figure can be steered by it.
class RowFiguresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cv.FREQ[1] = 7.0f;
        cv.NFREQ = 1;
        cv.ROWNUMBER = 1;
        cv.ELEV = 11.8f;
        cv.HOPANG = 18.0002f;
        cv.NFH = 1;
        cv.NEH = 0;
        cv.NTOTH = 1;
        cv.HF2 = 300;
        cv.HE = 115;
        cv.DISTKM = 2000;
        cv.TXPWRDBK = 0;
        cv.ANTTX = "G";
        cv.ANTRX = "G";
        cv.GAINTX = 0;
        cv.GAINRX = 0;
        cv.BW = 3000;
        cv.SNRREQ = 10;
        cv.RXNOISECODE = 2;
        cv.PATHSCORE = 30;
        cv.HOPSEQ = "F";
        cv.MUFO = 12.5f;
        cv.EMUF = 3.25f;
        ufs = HFP_UFS(cv.ELEV, cv.HOPANG, cv.NFH, cv.NEH, cv.NTOTH, cv.HF2, cv.HE, cv.DISTKM,
                      cv.TXPWRDBK);
    }
    // ABSLOSS that leaves exactly sig_dbw of signal power (exact in single
    // precision for the levels used here).
    void signalOf(float sig_dbw) { cv.ABSLOSS = ufs.UFSDBW - sig_dbw; }

    CurrentVariables cv;
    UfsResult ufs;
};

TEST_F(RowFiguresTest, SignalRoundsHalvesToEvenBeforeTheLevelAndMeter) {
    const struct {
        float sig;
        float dbws, dbuv;
        const char* meter;
    } cases[] = {
        {-114.5f, -114, 23, "7"},  {-115.5f, -116, 21, "7"}, {-154.5f, -154, -17, "0"},
        {-153.5f, -154, -17, "0"}, {-99.5f, -100, 37, "9"},  {-98.5f, -98, 39, "9+2"},
    };
    for (const auto& c : cases) {
        signalOf(c.sig);
        ASSERT_EQ(cv.ABSLOSS, ufs.UFSDBW - c.sig);
        const PredictionRow row = ROWFIGURES(cv, 1);
        EXPECT_EQ(row.SIGDBW, c.dbws) << c.sig;
        EXPECT_EQ(row.DBUV, c.dbuv) << c.sig;
        EXPECT_EQ(row.SMETER, c.meter) << c.sig;
        EXPECT_EQ(row.sigDbw, c.sig);
    }
}

TEST_F(RowFiguresTest, NoiseSnrAndReliabilitiesUseTheUnroundedValues) {
    signalOf(-100.3f);
    PredictionRow row = ROWFIGURES(cv, 1);
    const float noise = static_cast<float>(NOISEPWR(7.0f, 2) + 10 * std::log10(3000.0));
    EXPECT_FLOAT_EQ(row.noiseDbw, noise);
    EXPECT_EQ(row.NOISEBW, std::nearbyint(noise));
    EXPECT_FLOAT_EQ(row.snrDb, -100.3f - noise);
    EXPECT_EQ(row.SNR, std::nearbyint(-100.3f - noise));

    // Required S/N equal to the unrounded S/N: exactly half.
    cv.SNRREQ = row.snrDb;
    row = ROWFIGURES(cv, 1);
    EXPECT_EQ(row.sigRelFrac, 0.5f);
    EXPECT_EQ(row.SIGREL, 50);
    EXPECT_EQ(row.PATHREL, 100);
    EXPECT_EQ(row.TOTREL, 50);

    cv.SNRREQ = row.snrDb + 80;  // hopeless
    EXPECT_EQ(ROWFIGURES(cv, 1).SIGREL, 0);
    cv.SNRREQ = row.snrDb - 80;  // certain
    EXPECT_EQ(ROWFIGURES(cv, 1).SIGREL, 100);
}

TEST_F(RowFiguresTest, PathReliabilityFromTheLowestScore) {
    cv.SNRREQ = -1000;  // signal reliability 1, so the total equals the path figure
    const struct {
        float score;
        float path;
    } cases[] = {{30, 100}, {15, 50}, {0.75f, 2}, {0.5f, 2}, {-3, 0}, {4.5f, 15}};
    for (const auto& c : cases) {
        cv.PATHSCORE = c.score;
        const PredictionRow row = ROWFIGURES(cv, 1);
        EXPECT_EQ(row.PATHREL, c.path) << c.score;
        EXPECT_EQ(row.TOTREL, c.path) << c.score;
        EXPECT_GE(row.pathRelFrac, 0);
    }
}

TEST_F(RowFiguresTest, DelayGainAngleAndRowIdentity) {
    cv.ANTTX = "D";
    cv.ANTRX = "Y";
    cv.ROWNUMBER = 2;
    const PredictionRow row = ROWFIGURES(cv, 1);
    std::string d = "D", y = "Y";
    EXPECT_FLOAT_EQ(row.GAINSUM, ANTGAIN(d, 0, 11.8f, 7) + ANTGAIN(y, 0, 11.8f, 7));
    EXPECT_FLOAT_EQ(row.MSDEL, (ufs.PATHKMF + ufs.PATHKME) / 300);
    EXPECT_NEAR(row.MSDEL, 7.1f, 0.01f);  // 2130.6 km of ray path
    EXPECT_EQ(row.ELE, 12);
    EXPECT_EQ(row.FREQ, 7.0f);
    EXPECT_EQ(row.ROWNUMBER, 2);
    EXPECT_EQ(row.freqIndex, 1);
    EXPECT_EQ(row.HOPTEXT, "F");

    // The gains add to the signal, and each user gain goes with its own end.
    signalOf(-110);
    cv.ANTTX = "G";
    cv.GAINTX = 6;
    cv.ANTRX = "D";
    cv.GAINRX = -2;
    const PredictionRow gained = ROWFIGURES(cv, 1);
    EXPECT_FLOAT_EQ(gained.GAINSUM, 6 + ANTGAIN(d, 0, 11.8f, 7));
    EXPECT_NEAR(gained.sigDbw, -110 + gained.GAINSUM, 1e-4);
    EXPECT_NEAR(gained.snrDb, gained.sigDbw - gained.noiseDbw, 1e-4);

    cv.ELEV = 12.5f;
    EXPECT_EQ(ROWFIGURES(cv, 1).ELE, 12);
    cv.ELEV = 13.5f;
    EXPECT_EQ(ROWFIGURES(cv, 1).ELE, 14);
}

TEST_F(RowFiguresTest, AnUnknownAntennaCodeBecomesIsotropic) {
    cv.ANTTX = "X";
    EXPECT_EQ(ROWFIGURES(cv, 1).GAINSUM, 0);
    EXPECT_EQ(cv.ANTTX, "I");
}

TEST_F(RowFiguresTest, MufoIsTheEMufWhenTheLastHopIsE) {
    const struct {
        const char* seq;
        float mufo;
    } cases[] = {{"F", 12.5f}, {"FE", 3.25f}, {"E", 3.25f}, {"EF", 12.5f}};
    for (const auto& c : cases) {
        cv.MUFO = 12.5f;
        cv.HOPSEQ = c.seq;
        const PredictionRow row = ROWFIGURES(cv, 1);
        EXPECT_EQ(row.MUFO, c.mufo) << c.seq;
        EXPECT_EQ(cv.MUFO, c.mufo) << c.seq;  // the summary cell reads it from the record
    }
}

TEST_F(RowFiguresTest, NoBandwidthIsAnIllegalFunctionCallNotANumberlessRow) {
    for (float bw : {0.0f, -5.0f}) {
        cv.BW = bw;
        try {
            ROWFIGURES(cv, 1);
            ADD_FAILURE() << "no error for BW " << bw;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), err::kIllegalFunctionCall);
        }
    }
}

}  // namespace
}  // namespace mvx
