/*
 * Estimates noise density at a receiver from frequency and site class. NOISEPWR picks one of nine
 * straight lines in log10(f / 3), by class and frequency band, and hands the level to
 * noiseWithFloor for the receiver's own share. Neither function keeps state between calls.
 */
#include "model/noise.h"

#include <cmath>
#include <limits>

#include "base/rounding.h"
#include "geometry/numeric.h"

namespace mvx {

namespace {

constexpr float kReceiverFloorDbwHz = -174;
constexpr float kReferenceMhz = 3;

}  // namespace

float NOISEPWR(float freq_mhz, float code) {
    const float min_positive = std::numeric_limits<float>::min();
    const float f = freq_mhz > 0 ? freq_mhz : min_positive;  // keeps the logarithm finite
    const float whole_code = static_cast<float>(roundHalfEven(code));

    int band = 1;
    // The later test overrides this one: exactly 10 MHz stays in band 1, exactly 20 MHz is already
    // band 3.
    if (f > 10) band = 2;
    if (f >= 20) band = 3;
    const float x = static_cast<float>(logTen(static_cast<double>(f) / kReferenceMhz));
    const double xd = x;

    // Literals are single precision, as stored; the products are formed wider.
    double m;
    if (whole_code == kNoiseResidential) {
        m = band == 1   ? -148.5f - 29.4f * xd
            : band == 2 ? 6.6f * xd - 167.5f
                        : -142.2f - 24.0f * xd;
    } else if (whole_code == kNoiseRural) {
        m = band == 1   ? -165.6f - 34.3f * xd
            : band == 2 ? 24.9f * xd - 196.5f
                        : -155.4f - 25.0f * xd;
    } else {
        m = band == 1 ? -136.5f - 27.1f * xd : band == 2 ? -150.2f - xd : -132.5f - 22.5f * xd;
    }
    return noiseWithFloor(static_cast<float>(m));
}

// Rural at 14 MHz: x = 0.669 gives -179.8, which is 5.8 dB under the floor, so the result is -174
// + 1 = -173.
float noiseWithFloor(float manmade) {
    // A stepped stand-in for adding the two noise powers.
    const float hi = manmade > kReceiverFloorDbwHz ? manmade : kReceiverFloorDbwHz;
    const float lo = manmade > kReceiverFloorDbwHz ? kReceiverFloorDbwHz : manmade;
    const float d = hi - lo;
    if (d <= 0.1f) return hi + 3;
    if (d <= 3) return hi + 1.8f;
    if (d <= 6) return hi + 1;
    return hi;
}

}  // namespace mvx
