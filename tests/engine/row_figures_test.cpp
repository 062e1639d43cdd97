// Figures of one propagating mode: S-meter bands, hop text, the reliability
// clamps and the order in which rounded and unrounded values feed each other.
#include "engine/row_figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/run_error.h"
#include "model/antenna.h"
#include "model/field_strength.h"
#include "model/noise.h"

namespace mvx {
namespace {

TEST(SMeter, EveryBandOnBothEdges) {
    const struct {
        float dbuv;
        int units;
        float excess;  // -1: not above S9
    } cases[] = {
        {-100, 0, -1}, {-17, 0, -1}, {-16, 1, -1}, {-11, 1, -1}, {-10, 2, -1},  {-5, 2, -1},
        {-4, 3, -1},   {1, 3, -1},   {2, 4, -1},   {7, 4, -1},   {8, 5, -1},    {13, 5, -1},
        {14, 6, -1},   {19, 6, -1},  {20, 7, -1},  {25, 7, -1},  {26, 8, -1},   {31, 8, -1},
        {32, 9, -1},   {37, 9, -1},  {38, 9, 1},   {49, 9, 12},  {137, 9, 100},
    };
    for (const auto& c : cases) {
        const SMeterReading r = smeterReading(c.dbuv);
        EXPECT_EQ(r.units, c.units) << "dBuV " << c.dbuv;
        EXPECT_EQ(r.overS9, c.excess >= 0) << "dBuV " << c.dbuv;
        if (r.overS9) {
            EXPECT_EQ(r.excessDb, c.excess) << "dBuV " << c.dbuv;
        }
    }
    // A level that is no number is above every edge.
    EXPECT_TRUE(smeterReading(std::nanf("")).overS9);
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
        in.FREQ[1] = 7.0f;
        in.NFREQ = 1;
        st.ROWNUMBER = 1;
        st.ELEV = 11.8f;
        st.HOPANG = 18.0002f;
        st.NFH = 1;
        st.NEH = 0;
        st.NTOTH = 1;
        in.HF2 = 300;
        in.HE = 115;
        in.DISTKM = 2000;
        in.TXPWRDBK = 0;
        in.ANTTX = "G";
        in.ANTRX = "G";
        in.GAINTX = 0;
        in.GAINRX = 0;
        in.BW = 3000;
        in.SNRREQ = 10;
        in.RXNOISECODE = 2;
        st.PATHSCORE = 30;
        st.HOPSEQ = "F";
        st.MUFO = 12.5f;
        st.EMUF = 3.25f;
        ufs = HFP_UFS(st.ELEV, st.HOPANG, st.NFH, st.NEH, st.NTOTH, in.HF2, in.HE, in.DISTKM,
                      in.TXPWRDBK);
    }
    // ABSLOSS that leaves exactly sig_dbw of signal power (exact in single
    // precision for the levels used here).
    void signalOf(float sig_dbw) { st.ABSLOSS = ufs.UFSDBW - sig_dbw; }

    PredictionInput in;
    PredictionState st;
    UfsResult ufs;
};

TEST_F(RowFiguresTest, SignalRoundsHalvesToEvenBeforeTheLevelAndMeter) {
    const struct {
        float sig;
        float dbws, dbuv;
        int units;
        float over;
    } cases[] = {
        {-114.5f, -114, 23, 7, 0},  {-115.5f, -116, 21, 7, 0}, {-154.5f, -154, -17, 0, 0},
        {-153.5f, -154, -17, 0, 0}, {-99.5f, -100, 37, 9, 0},  {-98.5f, -98, 39, 9, 2},
    };
    for (const auto& c : cases) {
        signalOf(c.sig);
        ASSERT_EQ(st.ABSLOSS, ufs.UFSDBW - c.sig);
        const PredictionRow row = ROWFIGURES(in, st, 1);
        EXPECT_EQ(row.SIGDBW, c.dbws) << c.sig;
        EXPECT_EQ(row.DBUV, c.dbuv) << c.sig;
        const SMeterReading meter = smeterReading(row.DBUV);
        EXPECT_EQ(meter.units, c.units) << c.sig;
        EXPECT_EQ(meter.excessDb, meter.overS9 ? c.over : 0) << c.sig;
        EXPECT_EQ(row.sigDbw, c.sig);
    }
}

TEST_F(RowFiguresTest, NoiseSnrAndReliabilitiesUseTheUnroundedValues) {
    signalOf(-100.3f);
    PredictionRow row = ROWFIGURES(in, st, 1);
    const float noise = static_cast<float>(NOISEPWR(7.0f, 2) + 10 * std::log10(3000.0));
    EXPECT_FLOAT_EQ(row.noiseDbw, noise);
    EXPECT_EQ(row.NOISEBW, std::nearbyint(noise));
    EXPECT_FLOAT_EQ(row.snrDb, -100.3f - noise);
    EXPECT_EQ(row.SNR, std::nearbyint(-100.3f - noise));

    // Required S/N equal to the unrounded S/N: exactly half.
    in.SNRREQ = row.snrDb;
    row = ROWFIGURES(in, st, 1);
    EXPECT_EQ(row.sigRelFrac, 0.5f);
    EXPECT_EQ(row.SIGREL, 50);
    EXPECT_EQ(row.PATHREL, 100);
    EXPECT_EQ(row.TOTREL, 50);

    in.SNRREQ = row.snrDb + 80;  // hopeless
    EXPECT_EQ(ROWFIGURES(in, st, 1).SIGREL, 0);
    in.SNRREQ = row.snrDb - 80;  // certain
    EXPECT_EQ(ROWFIGURES(in, st, 1).SIGREL, 100);
}

TEST_F(RowFiguresTest, PathReliabilityFromTheLowestScore) {
    in.SNRREQ = -1000;  // signal reliability 1, so the total equals the path figure
    const struct {
        float score;
        float path;
    } cases[] = {{30, 100}, {15, 50}, {0.75f, 2}, {0.5f, 2}, {-3, 0}, {4.5f, 15}};
    for (const auto& c : cases) {
        st.PATHSCORE = c.score;
        const PredictionRow row = ROWFIGURES(in, st, 1);
        EXPECT_EQ(row.PATHREL, c.path) << c.score;
        EXPECT_EQ(row.TOTREL, c.path) << c.score;
        EXPECT_GE(row.pathRelFrac, 0);
    }
}

TEST_F(RowFiguresTest, DelayGainAngleAndRowIdentity) {
    in.ANTTX = "D";
    in.ANTRX = "Y";
    st.ROWNUMBER = 2;
    const PredictionRow row = ROWFIGURES(in, st, 1);
    EXPECT_FLOAT_EQ(row.GAINSUM, ANTGAIN("D", 0, 11.8f, 7) + ANTGAIN("Y", 0, 11.8f, 7));
    EXPECT_FLOAT_EQ(row.MSDEL, (ufs.PATHKMF + ufs.PATHKME) / 300);
    EXPECT_NEAR(row.MSDEL, 7.1f, 0.01f);  // 2130.6 km of ray path
    EXPECT_EQ(row.ELE, 12);
    EXPECT_EQ(row.FREQ, 7.0f);
    EXPECT_EQ(row.ROWNUMBER, 2);
    EXPECT_EQ(row.freqIndex, 1);
    EXPECT_EQ(row.HOPTEXT, "F");

    // The gains add to the signal, and each user gain goes with its own end.
    signalOf(-110);
    in.ANTTX = "G";
    in.GAINTX = 6;
    in.ANTRX = "D";
    in.GAINRX = -2;
    const PredictionRow gained = ROWFIGURES(in, st, 1);
    EXPECT_FLOAT_EQ(gained.GAINSUM, 6 + ANTGAIN("D", 0, 11.8f, 7));
    EXPECT_NEAR(gained.sigDbw, -110 + gained.GAINSUM, 1e-4);
    EXPECT_NEAR(gained.snrDb, gained.sigDbw - gained.noiseDbw, 1e-4);
    // The field strength carries the same absorption and gains on the
    // unabsorbed field (139.34 dB above the power level), not on the signal.
    EXPECT_NEAR(gained.fieldDbuvm, ufs.UFSDBUV - st.ABSLOSS + gained.GAINSUM, 1e-4);
    EXPECT_NEAR(gained.fieldDbuvm, gained.sigDbw + 139.34f, 1e-3);

    st.ELEV = 12.5f;
    EXPECT_EQ(ROWFIGURES(in, st, 1).ELE, 12);
    st.ELEV = 13.5f;
    EXPECT_EQ(ROWFIGURES(in, st, 1).ELE, 14);
}

TEST_F(RowFiguresTest, AnUnknownAntennaCodeBecomesIsotropic) {
    in.ANTTX = "X";
    in.ANTRX = "D";
    st.ANTTX = "X";
    const PredictionRow row = ROWFIGURES(in, st, 1);
    EXPECT_EQ(row.GAINSUM, ANTGAIN("D", 0, 11.8f, 7));
    EXPECT_EQ(st.ANTTX, "I");
    EXPECT_EQ(st.ANTRX, "D");
    EXPECT_EQ(in.ANTTX, "X");  // the input stays what it was
}

TEST_F(RowFiguresTest, MufoIsTheEMufWhenTheLastHopIsE) {
    const struct {
        const char* seq;
        float mufo;
    } cases[] = {{"F", 12.5f}, {"FE", 3.25f}, {"E", 3.25f}, {"EF", 12.5f}};
    for (const auto& c : cases) {
        st.MUFO = 12.5f;
        st.HOPSEQ = c.seq;
        const PredictionRow row = ROWFIGURES(in, st, 1);
        EXPECT_EQ(row.MUFO, c.mufo) << c.seq;
        EXPECT_EQ(st.MUFO, c.mufo) << c.seq;  // the sink is told it with the row
    }
}

TEST_F(RowFiguresTest, NoBandwidthIsAnIllegalFunctionCallNotANumberlessRow) {
    for (float bw : {0.0f, -5.0f}) {
        in.BW = bw;
        try {
            ROWFIGURES(in, st, 1);
            ADD_FAILURE() << "no error for BW " << bw;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), err::kIllegalFunctionCall);
        }
    }
}

}  // namespace
}  // namespace mvx
