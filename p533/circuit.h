#pragma once
// One circuit, as the method takes it: the stations, the month and solar
// activity, the transmitter and receiver figures.
#include "p533/noise.h"

namespace mvx::p533 {

// Antenna gain towards an elevation angle at a frequency, dBi. A null
// pattern is an isotropic antenna (0 dBi).
class AntennaPattern {
  public:
    virtual ~AntennaPattern() = default;
    virtual double gainDbi(double elevation_deg, double freq_mhz) const = 0;
};

struct Circuit {
    double tx_lat_deg = 0, tx_lon_east_deg = 0;  // north, EAST positive
    double rx_lat_deg = 0, rx_lon_east_deg = 0;
    bool long_path = false;
    int month = 1;             // 1..12
    double ssn = 0;            // 12-month smoothed sunspot number
    double tx_power_dbw = 30;  // 1 kW
    const AntennaPattern* tx_antenna = nullptr;
    const AntennaPattern* rx_antenna = nullptr;
    ManMadeNoise noise = ManMadeNoise::Residential;
    double bandwidth_hz = 3000;
    double required_snr_db = 0;
    double min_elevation_deg = 3;
};

}  // namespace mvx::p533
