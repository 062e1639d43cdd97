// Receiver noise by class and frequency, and its combination with the floor.
#include "model/noise.h"

#include <gtest/gtest.h>

namespace mvx {
namespace {

TEST(Noisepwr, ReferenceCases) {
    const struct {
        float freq_mhz;
        float code;
        float noise_dbw_hz;
        double tol;
    } cases[] = {
        // 3 MHz: x = 0, every class well above the floor, so unchanged.
        {3, kNoiseCity, -136.5f, 1e-4},
        {3, kNoiseResidential, -148.5f, 1e-4},
        {3, kNoiseRural, -165.6f, 1e-4},
        // Band edges: exactly 10 MHz is band 1, just above it band 2.
        {10, kNoiseResidential, -163.87f, 0.005},
        {10.0001f, kNoiseResidential, -164.05f, 0.005},
        // Rural near the floor: -183.53 -> floor; 14 MHz within 3..6 dB; 20 MHz band 3, within 3
        // dB.
        {10, kNoiseRural, -174, 0},
        {14, kNoiseRural, -173, 0},
        {20, kNoiseRural, -172.2f, 1e-4},
        // Just below 20 MHz is still band 2 (rural band 2 is below the floor there: -174 + 1.8).
        {19.999f, kNoiseRural, -172.2f, 0.005},
        // City at 30 MHz: -132.5 - 22.5.
        {30, kNoiseCity, -155.0f, 1e-4},
        // Codes are rounded half to even first; unknown codes behave like city.
        {3, 1.5f, -148.5f, 1e-4},
        {3, 2.5f, -148.5f, 1e-4},
        {3, 3.4f, -165.6f, 1e-4},
        {3, 0, -136.5f, 1e-4},
        {3, 7, -136.5f, 1e-4},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(NOISEPWR(c.freq_mhz, c.code), c.noise_dbw_hz, c.tol)
            << c.freq_mhz << " MHz, code " << c.code;
    }
}

TEST(Noisepwr, CurvesMeetAtTheBandEdgesWithinAFifthOfADecibel) {
    for (float code : {kNoiseCity, kNoiseResidential, kNoiseRural}) {
        for (float edge : {10.0f, 20.0f}) {
            const float below = NOISEPWR(edge - 0.0001f, code);
            const float above = NOISEPWR(edge + 0.0001f, code);
            EXPECT_NEAR(below, above, 0.2) << code << " at " << edge;
        }
    }
}

TEST(NoiseWithFloor, SteppedCombination) {
    const struct {
        float manmade;
        float noise;
    } cases[] = {
        {-174, -171},          // equal: +3
        {-173.95f, -170.95f},  // within 0.1: +3
        {-180, -174 + 1.0f},   // 6 dB below: floor + 1
        {-177, -172.2f},       // 3 dB below: floor + 1.8
        {-172, -170.2f},       // 2 dB above: + 1.8
        {-170, -169},          // 4 dB above: + 1
        {-167, -167},          // 7 dB above: unchanged
        {-190, -174},          // far below: the floor
    };
    for (const auto& c : cases) EXPECT_NEAR(noiseWithFloor(c.manmade), c.noise, 1e-4) << c.manmade;
}

}  // namespace
}  // namespace mvx
