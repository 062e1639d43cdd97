// Main-menu choice 13: the table of antenna gain against elevation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menus/model_steps.h"
#include "screen_rig.h"

namespace mvx::model_tests {
namespace {

// The number printed from column c up to the next column of the table.
float numberAt(const Rig& rig, int r, int c, int next) {
    // The third argument of Rig::at is a length, so the two column numbers are turned into a
    // width. std::stof skips leading blanks and stops at the padding behind the number; a blank
    // field makes it throw, which fails the test.
    return std::stof(rig.at(r, c, next - c));
}

// dBi at 14 MHz, rounded to 0.01, and the table row that shows each angle.
const struct {
    // An angle of 5*i stands on row 4 + i, so 45 degrees is row 4 + 9 = 13; the end angles 1 and
    // 89 take the rows of 0 and 90. The y and d values are expected for codes Y and D, the l and c
    // values for codes L and C at 14 MHz.
    int row;
    float angle;
    float y, d, l, c;
} kRows[] = {
    {4, 1, 4.89f, -9.37f, -4.28f, 11.72f},      {5, 5, 6.82f, -2.40f, 2.68f, 18.68f},
    {8, 20, 10.19f, 3.28f, 8.11f, 24.11f},      {13, 45, 7.78f, 5.20f, 8.79f, 24.79f},
    {22, 89, -21.94f, -9.37f, -21.85f, -5.85f},
};
// Half of the last printed digit, since the expected values are rounded to 0.01, plus a little
// room for single-precision error.
constexpr double kTol = 0.005 + 1e-5;

// Checks a row against itself, so it works for any pair of antennas. The gains in dB add up in
// column 55, and column 10 holds the same sum as a power ratio: 4.89 - 9.37 = -4.48 dB is a ratio
// of about 0.356.
void expectSumColumns(const Rig& rig, int r) {
    const float tx = numberAt(rig, r, 25, 40), rx = numberAt(rig, r, 40, 55);
    EXPECT_NEAR(numberAt(rig, r, 55, 70), tx + rx, 1e-4) << r;
    const float ratio = numberAt(rig, r, 10, 25);
    // The tolerance scales with the ratio because the ratios run from below 0.001 to above 2000;
    // one fixed tolerance would be too loose at one end or too strict at the other.
    EXPECT_NEAR(ratio, std::pow(10.0, (tx + rx) / 10.0), 1e-5 * ratio) << r;
}

TEST(GainTable, FixedPatternsAskNoFrequency) {
    Rig rig;
    rig.cv.ANTTX = "Y";
    rig.cv.ANTRX = "D";
    // The only scripted answer is the ENTER that leaves the table.
    rig.answer({""});
    const CurrentVariables before = rig.cv;
    EXPECT_EQ(gainTableStep(rig.app), Step::MainMenu);
    EXPECT_TRUE(rig.cv == before);

    EXPECT_EQ(rig.row(1),
              "        *** Elevation Angle vs. Transmit and Receive ANT Gain Variation ***");
    EXPECT_EQ(rig.row(2),
              "Ang(deg)  Tx+Rx (num)    Tx (dB)        Rx (dB)       Tx+Rx (dB)     ANT Codes");
    EXPECT_EQ(rig.row(3), "");
    // 19 rows, angles 0 to 90 by 5 with 1 and 89 at the ends.
    for (int i = 0; i <= 18; ++i) {
        const int r = 4 + i;
        const int angle = i == 0 ? 1 : i == 18 ? 89 : 5 * i;
        // The field is always 8 wide: two blanks, the digits, one blank and padding. For 45 that
        // is 2 + 2 + 1 + 3, for 5 it is 2 + 1 + 1 + 4.
        EXPECT_EQ(rig.at(r, 1, 8), "  " + std::to_string(angle) + " " +
                                       std::string(5 - std::to_string(angle).size(), ' '))
            << r;
        EXPECT_EQ(rig.at(r, 70, 11), "Tx=Y Rx=D  ") << r;
        expectSumColumns(rig, r);
    }
    for (const auto& w : kRows) {
        EXPECT_NEAR(numberAt(rig, w.row, 25, 40), w.y, kTol) << w.angle;
        EXPECT_NEAR(numberAt(rig, w.row, 40, 55), w.d, kTol) << w.angle;
    }
    EXPECT_EQ(rig.row(23), "                               Hit Enter to Continue");
    ASSERT_EQ(rig.io.prompts.size(), 1u);
    EXPECT_EQ(rig.io.prompts[0].row, 23);
    EXPECT_EQ(rig.io.prompts[0].col, 60);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.row(r).find("Freq (MHz)"), std::string::npos);
}

TEST(GainTable, FrequencyForLogPeriodicAndCurtain) {
    Rig rig;
    rig.cv.ANTTX = "L";
    rig.cv.ANTRX = "C";
    // The first answer is the frequency, the empty one leaves the table.
    rig.answer({"14", ""});
    const CurrentVariables before = rig.cv;
    EXPECT_EQ(gainTableStep(rig.app), Step::MainMenu);
    EXPECT_TRUE(rig.cv == before);  // FREQ(1) included

    ASSERT_EQ(rig.io.prompts.size(), 2u);
    const auto& q = rig.io.prompts[0];
    EXPECT_EQ(at(q.rows, 1, 1, 78),
              "Enter Frequency (1.8-30 Mhz) For Log Periodic/Rhombic or Curtain Array Antenna");
    EXPECT_EQ(at(q.rows, 2, 1, 61), std::string(34, ' ') + "<Return Default = 1.8>     ");
    EXPECT_EQ(q.row, 2);
    EXPECT_EQ(q.col, 62);

    EXPECT_EQ(rig.row(1).substr(8, 10), "*** Elevat");  // the question was cleared away
    for (const auto& w : kRows) {
        EXPECT_NEAR(numberAt(rig, w.row, 25, 40), w.l, kTol) << w.angle;
        EXPECT_NEAR(numberAt(rig, w.row, 40, 55), w.c, kTol) << w.angle;
        EXPECT_EQ(rig.at(w.row, 70, 9), "Tx=L Rx=C");
        expectSumColumns(rig, w.row);
    }
    // With a frequency in use, row 23 shows it and the closing prompt moves down to row 24.
    EXPECT_EQ(rig.row(23), std::string(34, ' ') + "Freq (MHz) = 14");
    EXPECT_EQ(rig.io.prompts[1].row, 24);
    EXPECT_EQ(rig.io.prompts[1].col, 60);
}

TEST(GainTable, FrequencyOutsideTheBandBecomesOnePointEight) {
    // Both limits belong to the band: 1.8 and 30 are kept, while an empty, lower, higher or
    // negative entry gives 1.8. The shown text includes the blank printed in front of the number.
    const struct {
        const char* answer;
        const char* shown;
    } cases[] = {{"", " 1.8"},    {"1.79", " 1.8"}, {"31", " 1.8"},
                 {"-14", " 1.8"}, {"1.8", " 1.8"},  {"30", " 30"}};
    for (const auto& c : cases) {
        Rig rig;
        rig.cv.ANTTX = "V";
        rig.cv.ANTRX = "C";  // either end is enough
        rig.answer({c.answer, ""});
        gainTableStep(rig.app);
        EXPECT_EQ(rig.row(23), std::string(34, ' ') + "Freq (MHz) =" + c.shown) << c.answer;
        // The frequency typed for the table must not reach the record's own list.
        EXPECT_EQ(rig.cv.FREQ[1], 7);
    }
    // At 1.8 MHz the curtain peaks near 35 degrees at 23 dBi.
    Rig rig;
    rig.cv.ANTTX = "C";
    rig.cv.ANTRX = "I";
    rig.answer({"", ""});
    gainTableStep(rig.app);
    EXPECT_NEAR(numberAt(rig, 11, 25, 40), 22.99, 0.01);  // 35 degrees
}

TEST(GainTable, UserGainAndUnknownCodes) {
    Rig rig;
    rig.cv.ANTTX = "G";
    rig.cv.GAINTX = -40;
    rig.cv.ANTRX = "X";  // typed by the user, never evaluated yet
    // A gain of 20 is set so that the test can tell it apart from the 0 dB expected for the
    // unknown code.
    rig.cv.GAINRX = 20;
    rig.answer({""});
    const CurrentVariables before = rig.cv;
    gainTableStep(rig.app);
    EXPECT_TRUE(rig.cv == before);  // the record keeps "X"
    for (int r = 4; r <= 22; ++r) {
        EXPECT_EQ(numberAt(rig, r, 25, 40), -40) << r;
        EXPECT_EQ(numberAt(rig, r, 40, 55), 0) << r;
        // -40 dB plus 0 dB is a ratio of 10 to the power -4, printed without a zero before the
        // point.
        EXPECT_EQ(rig.at(r, 10, 8), " .0001  ") << r;
        // The table shows the code the gain came from.
        EXPECT_EQ(rig.at(r, 70, 9), "Tx=G Rx=I") << r;
    }
}

}  // namespace
}  // namespace mvx::model_tests
