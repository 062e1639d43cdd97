#include "p533/predict.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "geometry/geomagnetic.h"
#include "p533/coefficients.h"
#include "p533/ionosphere.h"
#include "p533/noise.h"

namespace mvx::p533 {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kEarthRadiusKm = 6371.0;

// Within the hour the signal's deciles lie this far above and below its
// hourly median, whatever the path.
constexpr double kHourUpperDb = 5;
constexpr double kHourLowerDb = 8;

// Day to day, the signal's decile deviations by the ratio of the operating
// frequency to the path's basic MUF (the upper bound of each class below),
// for paths within and beyond 60 degrees geomagnetic latitude.
constexpr std::array<double, 9> kRatioBounds = {0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 3.0, 4.0};
constexpr double kLowerDayDb[2][10] = {{8, 12, 13, 10, 8, 8, 8, 7, 6, 5},
                                       {11, 16, 17, 13, 11, 11, 11, 9, 8, 7}};
constexpr double kUpperDayDb[2][10] = {{6, 8, 12, 13, 12, 9, 9, 8, 7, 7},
                                       {9, 11, 12, 13, 12, 9, 9, 8, 7, 7}};

// The deviations' class of a frequency over a basic MUF; no MUF at all is
// the farthest class.
std::size_t ratioClass(double freq_mhz, double basic_muf_mhz) {
    if (!(basic_muf_mhz > 0)) return kRatioBounds.size();
    const double ratio = freq_mhz / basic_muf_mhz;
    std::size_t k = 0;
    while (k < kRatioBounds.size() && ratio > kRatioBounds[k]) ++k;
    return k;
}

using Vec = std::array<double, 3>;

double dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec unitAt(double lat_deg, double lon_east_deg) {
    const double lat = lat_deg * kDeg, lon = lon_east_deg * kDeg;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// Median noise power in the bandwidth, dBW, from a noise factor in dB
// above kT0b.
double noisePowerDbw(double fa_db, double bandwidth_hz) {
    return fa_db + 10.0 * std::log10(bandwidth_hz) - 204.0;
}

// The probability that the S/N reaches the required one, percent, from its
// median and decile deviations.
double reliabilityPct(double snr_db, double required_db, double upper_dev_db, double lower_dev_db) {
    if (!std::isfinite(snr_db)) return 0;
    if (snr_db >= required_db) {
        if (!(lower_dev_db > 0)) return 100;
        return std::min(130.0 - 80.0 / (1.0 + (snr_db - required_db) / lower_dev_db), 100.0);
    }
    if (!(upper_dev_db > 0)) return 0;
    return std::max(80.0 / (1.0 + (required_db - snr_db) / upper_dev_db) - 30.0, 0.0);
}

}  // namespace

// Along the great circle the sine of
// the geomagnetic latitude is A cos s + B sin s (s the arc from the
// transmitter), so its largest size on the stretch is found exactly: at the
// stretch's ends or where the curve turns inside it.
bool highLatitudePath(const Circuit& c, double distance_km) {
    const double lat1 = c.tx_lat_deg * kDeg, lon1 = c.tx_lon_east_deg * kDeg;
    const double lat2 = c.rx_lat_deg * kDeg;
    const double dlon = c.rx_lon_east_deg * kDeg - lon1;
    double bearing = std::atan2(
        std::sin(dlon) * std::cos(lat2),
        std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon));
    if (c.long_path) bearing += std::numbers::pi;
    const Vec a = unitAt(c.tx_lat_deg, c.tx_lon_east_deg);
    const Vec north = {-std::sin(lat1) * std::cos(lon1), -std::sin(lat1) * std::sin(lon1),
                       std::cos(lat1)};
    const Vec east = {-std::sin(lon1), std::cos(lon1), 0.0};
    Vec b{};
    for (std::size_t k = 0; k < 3; ++k)
        b[k] = std::cos(bearing) * north[k] + std::sin(bearing) * east[k];
    const Vec pole = unitAt(kDipolePoleLatDeg, kDipolePoleLonEastDeg);
    const double pa = dot(pole, a), pb = dot(pole, b);
    const auto sine = [&](double arc) { return pa * std::cos(arc) + pb * std::sin(arc); };
    const double limit = std::sin(60.0 * kDeg);

    constexpr double kEndKm = 1000;
    const double arc = distance_km / kEarthRadiusKm;
    if (distance_km <= 2 * kEndKm) return std::abs(sine(arc / 2)) >= limit;
    const double from = kEndKm / kEarthRadiusKm, to = arc - from;
    if (std::abs(sine(from)) >= limit || std::abs(sine(to)) >= limit) return true;
    // The turning points, every half turn from the first.
    const double turn = std::atan2(pb, pa);
    const double size = std::hypot(pa, pb);
    for (double t = turn - 2 * std::numbers::pi; t <= to; t += std::numbers::pi)
        if (t >= from && size >= limit) return true;
    return false;
}

std::vector<Figures> predictCircuit(const Circuit& circuit, std::span<const double> hours_utc,
                                    std::span<const double> freqs_mhz) {
    std::vector<Figures> out;
    out.reserve(hours_utc.size() * freqs_mhz.size());
    if (hours_utc.empty() || freqs_mhz.empty()) return out;
    const PathSetup path(circuit);
    const Coefficients& maps = builtInCoefficients(circuit.month);
    const bool high = highLatitudePath(circuit, path.distance_km());
    const double bandwidth = circuit.bandwidth_hz > 0 ? circuit.bandwidth_hz : 1.0;
    for (const double hour : hours_utc) {
        const double rx_foF2_mhz = layersAt(maps, circuit.month, circuit.rx_lat_deg,
                                            circuit.rx_lon_east_deg, hour, circuit.ssn)
                                       .foF2_mhz;
        for (const double freq : freqs_mhz) {
            Figures f;
            f.freq_mhz = freq;
            f.hour_utc = hour;
            f.path = path.at(hour, freq);
            // Galactic noise reaches the receiver only above its own foF2.
            const NoiseFigures noise = noiseAt(maps, circuit.rx_lat_deg, circuit.rx_lon_east_deg,
                                               hour, freq, circuit.noise, rx_foF2_mhz);
            f.noise_dbw = noisePowerDbw(noise.total.median_db, bandwidth);
            f.snr_db = f.path.signal_dbw - f.noise_dbw;
            // The S/N's deciles: the signal's within-the-hour and day-to-day
            // deviations with the noise's opposite ones, as independent
            // spreads (their root sum of squares).
            const std::size_t k = ratioClass(freq, f.path.basic_muf_mhz);
            const double sig_up = std::hypot(kHourUpperDb, kUpperDayDb[high][k]);
            const double sig_low = std::hypot(kHourLowerDb, kLowerDayDb[high][k]);
            const double up = std::hypot(sig_up, noise.total.lower_dev_db);
            const double low = std::hypot(sig_low, noise.total.upper_dev_db);
            f.snr_upper_db = f.snr_db + up;
            f.snr_lower_db = f.snr_db - low;
            f.reliability_pct = reliabilityPct(f.snr_db, circuit.required_snr_db, up, low);
            out.push_back(std::move(f));
        }
    }
    return out;
}

}  // namespace mvx::p533
