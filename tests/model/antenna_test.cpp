// Antenna gain against elevation for every code.
#include "model/antenna.h"

#include <gtest/gtest.h>

#include <string>

namespace mvx {
namespace {

// dBi at 14 MHz, rounded to 0.01.
const struct {
    float elev_deg;
    float v, d, y, l, c;
} kGainTable[] = {
    {1, -3.15f, -9.37f, 4.89f, -4.28f, 11.72f},      {5, -1.21f, -2.40f, 6.82f, 2.68f, 18.68f},
    {20, 2.16f, 3.28f, 10.19f, 8.11f, 24.11f},       {45, -0.25f, 5.20f, 7.78f, 8.79f, 24.79f},
    {89, -29.98f, -9.37f, -21.94f, -21.85f, -5.85f},
};

float gain(const char* code, float elev, float freq = 14, float user = 0) {
    std::string c = code;
    return ANTGAIN(c, user, elev, freq);
}

TEST(Antgain, TableAtFourteenMegahertz) {
    constexpr double kTol = 0.005 + 1e-5;  // rounded to hundredths
    for (const auto& row : kGainTable) {
        SCOPED_TRACE(row.elev_deg);
        EXPECT_NEAR(gain("V", row.elev_deg), row.v, kTol);
        EXPECT_NEAR(gain("D", row.elev_deg), row.d, kTol);
        EXPECT_NEAR(gain("Y", row.elev_deg), row.y, kTol);
        EXPECT_NEAR(gain("L", row.elev_deg), row.l, kTol);
        EXPECT_NEAR(gain("C", row.elev_deg), row.c, kTol);
    }
}

float peak(const char* code, float freq, float* at = nullptr) {
    float best = -1e9f;
    for (int i = 1; i < 9000; ++i) {
        const float g = gain(code, i / 100.0f, freq);
        if (g > best) {
            best = g;
            if (at) *at = i / 100.0f;
        }
    }
    return best;
}

TEST(Antgain, PeaksOfThePatterns) {
    float at = 0;
    EXPECT_NEAR(peak("L", 1.8f), 6.99, 0.005);
    EXPECT_NEAR(peak("L", 30), 12.00, 0.005);
    EXPECT_NEAR(peak("C", 30), 28.00, 0.005);
    EXPECT_NEAR(peak("L", 14, &at), logPeriodicNominalDbi(14) + 0.003, 0.001);
    EXPECT_NEAR(at, 35.3, 0.1);
    EXPECT_NEAR(peak("D", 14, &at), 5.2, 1e-4);
    EXPECT_NEAR(at, 45, 0.01);
    EXPECT_NEAR(peak("V", 14, &at), 2.15 + 0.03, 0.01);
    EXPECT_NEAR(at, 18.2, 0.05);
    EXPECT_NEAR(peak("Y", 14, &at), 10 + 0.22, 0.01);
    EXPECT_NEAR(at, 18.2, 0.05);
}

TEST(Antgain, NominalGainOfTheFrequencyDependentKinds) {
    EXPECT_NEAR(logPeriodicNominalDbi(1.8f), 6.9867, 1e-4);  // "7 dBi" in round figures
    EXPECT_NEAR(logPeriodicNominalDbi(30), 12, 1e-5);
    // "C" is "L" plus 16 dB at every angle and frequency.
    for (float f : {1.8f, 14.0f, 30.0f})
        for (float e : {1.0f, 35.0f, 89.0f})
            EXPECT_NEAR(gain("C", e, f) - gain("L", e, f), 16, 1e-4);
}

TEST(Antgain, UserGainIsotropicAndUnknownCodes) {
    for (float e : {0.5f, 45.0f, 90.0f}) {
        EXPECT_EQ(gain("G", e, 14, -40), -40);
        EXPECT_EQ(gain("G", e, 14, 12.5f), 12.5f);
        EXPECT_EQ(gain("I", e, 14, 12.5f), 0);
    }
    // An unknown code gives 0 dBi; the normalising step makes it "I".
    for (const char* unknown : {"X", "", "v", "YAGI", "DD", "I "}) {
        EXPECT_EQ(ANTGAIN(unknown, 30, 20, 14), 0) << unknown;
        EXPECT_FALSE(isAntennaCode(unknown)) << unknown;
        std::string code = unknown;
        normaliseAntennaCode(code);
        EXPECT_EQ(code, "I") << unknown;
    }
    // Known codes are left alone.
    for (const char* known : {"V", "D", "Y", "L", "C", "G", "I"}) {
        EXPECT_TRUE(isAntennaCode(known)) << known;
        std::string code = known;
        normaliseAntennaCode(code);
        EXPECT_EQ(code, known);
    }
}

TEST(Antgain, NoPowerAtTheHorizonIsHeldAtTheFloor) {
    // sin 0 = 0 for the dipole and the log periodic: a finite floor, not -inf.
    for (const char* code : {"D", "L", "C"}) {
        EXPECT_EQ(gain(code, 0), kAntGainFloorDbi) << code;
        EXPECT_EQ(gain(code, -5), kAntGainFloorDbi) << code;
    }
    // Just inside the sky the pattern is small but real.
    EXPECT_GT(gain("D", 0.5f), -20);
}

}  // namespace
}  // namespace mvx
