#pragma once
// Radio noise at the receiver: atmospheric, galactic and man-made, and their
// combination, as noise factors in dB above kT0b with their deciles.
#include "p533/coefficients.h"

namespace mvx::p533 {

// Man-made noise environments. The stations' noise codes map onto these:
// 1 city -> City, 2 residential -> Residential, 3 rural -> Rural.
enum class ManMadeNoise { City, Residential, Rural, QuietRural };

struct NoiseFactor {
    double median_db = 0;     // Fa, dB above kT0b
    double upper_dev_db = 0;  // upper decile minus median (>= 0)
    double lower_dev_db = 0;  // median minus lower decile (>= 0)
};

struct NoiseFigures {
    NoiseFactor atmospheric, galactic, man_made;
    NoiseFactor total;  // the combined distribution
};

NoiseFigures noiseAt(const Coefficients& month, double lat_deg, double lon_east_deg,
                     double hour_utc, double freq_mhz, ManMadeNoise environment);

}  // namespace mvx::p533
