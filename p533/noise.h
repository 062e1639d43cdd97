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
    // False where the galactic noise cannot reach the receiver (the
    // frequency at or below the receiver's foF2): it is then left out of
    // the total, though `galactic` still holds its figures.
    bool galactic_included = true;
};

// Galactic noise always counted.
NoiseFigures noiseAt(const Coefficients& month, double lat_deg, double lon_east_deg,
                     double hour_utc, double freq_mhz, ManMadeNoise environment);

// Galactic noise counted only above the receiver's foF2.
NoiseFigures noiseAt(const Coefficients& month, double lat_deg, double lon_east_deg,
                     double hour_utc, double freq_mhz, ManMadeNoise environment,
                     double receiver_foF2_mhz);

// The parts alone, for checks and for callers that need one of them.
// Atmospheric noise of one local-time block 0..5 (00-04 ... 20-24 local).
NoiseFactor atmosphericNoiseInBlock(const Coefficients& month, int block, double lat_deg,
                                    double lon_east_deg, double freq_mhz);
// The median of one block at 1 MHz (before the frequency dependence).
double atmosphericNoise1MHz(const Coefficients& month, int block, double lat_deg,
                            double lon_east_deg);
NoiseFactor atmosphericNoise(const Coefficients& month, double lat_deg, double lon_east_deg,
                             double hour_utc, double freq_mhz);
NoiseFactor galacticNoise(double freq_mhz);
NoiseFactor manMadeNoise(ManMadeNoise environment, double freq_mhz);
// The sum of independent noises, each log-normal about its median.
NoiseFactor combinedNoise(const NoiseFactor* parts, int count);

}  // namespace mvx::p533
