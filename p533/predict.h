#pragma once
// The whole method for one circuit: field strength, noise, S/N with its
// deciles and the circuit reliability at every hour and frequency asked.
#include <span>
#include <vector>

#include "p533/path_field.h"

namespace mvx::p533 {

struct Figures {
    double freq_mhz = 0;
    double hour_utc = 0;
    PathField path;
    double noise_dbw = 0;        // median noise power in the bandwidth
    double snr_db = 0;           // median S/N
    double snr_upper_db = 0;     // its upper decile
    double snr_lower_db = 0;     // its lower decile
    double reliability_pct = 0;  // basic circuit reliability
};

// Whether the path reaches 60 degrees geomagnetic latitude, north or south,
// anywhere between the points 1000 km from either end (a path too short for
// that stretch: at its midpoint); the signal's day-to-day deciles are then
// those of high latitudes. distance_km along the path taken.
bool highLatitudePath(const Circuit& circuit, double distance_km);

// hour-major, frequency-minor: figures[h * freqs.size() + f].
std::vector<Figures> predictCircuit(const Circuit& circuit, std::span<const double> hours_utc,
                                    std::span<const double> freqs_mhz);

}  // namespace mvx::p533
