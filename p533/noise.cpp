#include "p533/noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mvx::p533 {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// The normal distribution's 10 % point: decile deviation / sigma.
constexpr double kDecileSigmas = 1.282;

double toPower(double db) {
    return std::pow(10.0, db / 10.0);
}

// One side (upper or lower) of the combined distribution: the median and
// the deviation from the sum's mean and variance, each part log-normal with
// its sigma taken from that side's decile.
struct Side {
    double median_db;
    double dev_db;
};
Side combineSide(const NoiseFactor* parts, int count, bool upper) {
    const double c = 10.0 / std::log(10.0);
    double alpha = 0, beta = 0, gamma = 0;
    bool wide = false;
    for (int i = 0; i < count; ++i) {
        const double dev = upper ? parts[i].upper_dev_db : parts[i].lower_dev_db;
        wide = wide || dev > 12.0;
        const double sigma = dev / kDecileSigmas;
        const double mean = std::exp(parts[i].median_db / c + sigma * sigma / (2 * c * c));
        alpha += mean;
        beta += mean * mean * (std::exp(sigma * sigma / (c * c)) - 1.0);
        gamma += std::exp(parts[i].median_db / c);
    }
    // With a very wide part the variance overstates the spread; the ratio of
    // the mean to the sum of medians gives it instead.
    const double sigma_t = wide ? c * std::sqrt(2.0 * std::log(alpha / gamma))
                                : c * std::sqrt(std::log(1.0 + beta / (alpha * alpha)));
    return {c * (std::log(alpha) - sigma_t * sigma_t / (2 * c * c)), kDecileSigmas * sigma_t};
}

// Evaluates a polynomial given highest power first.
template <class Coef>
double horner(Coef coef, int first, int count, double x) {
    double y = coef(first);
    for (int i = first + 1; i < first + count; ++i) {
        y = y * x + coef(i);
    }
    return y;
}

double wrapHour(double h) {
    return std::fmod(std::fmod(h, 24.0) + 24.0, 24.0);
}

}  // namespace

double atmosphericNoise1MHz(const Coefficients& month, int block, double lat_deg,
                            double lon_east_deg) {
    // Double Fourier series: half the east longitude 0..180 degrees, then
    // the colatitude from the south pole 0..180 degrees.
    const double east = std::fmod(std::fmod(lon_east_deg, 360.0) + 360.0, 360.0);
    const double q = east * kDegToRad / 2.0;
    const double theta = (lat_deg + 90.0) * kDegToRad;
    double lon_terms[15];
    for (int k = 0; k < 15; ++k) {
        lon_terms[k] = std::sin((k + 1) * q);
    }
    double sum = 0;
    for (int j = 0; j < 29; ++j) {
        double z = month.fakp(j, 15, block);
        for (int k = 0; k < 15; ++k) {
            z += lon_terms[k] * month.fakp(j, k, block);
        }
        sum += std::sin((j + 1) * theta) * z;
    }
    return sum + month.fakabp(0, block) + month.fakabp(1, block) * theta;
}

NoiseFactor atmosphericNoiseInBlock(const Coefficients& month, int block, double lat_deg,
                                    double lon_east_deg, double freq_mhz) {
    const double fam1 = atmosphericNoise1MHz(month, block, lat_deg, lon_east_deg);
    // The southern hemisphere has its own frequency and variability curves.
    const int curve = block + (lat_deg < 0 ? 6 : 0);
    auto famc = [&](int i) { return month.fam(i, curve); };
    auto frequencyTerms = [&](double u) {
        return std::pair{horner(famc, 0, 7, u), horner(famc, 7, 7, u)};
    };
    // The curves are drawn against u, a stretched log frequency; the 1 MHz
    // value (u = -0.75) fixes which curve of the family applies.
    const auto [pz1, px1] = frequencyTerms(-0.75);
    const double cz = fam1 * (2.0 - pz1) - px1;
    const double u = (8.0 * std::pow(2.0, std::log10(freq_mhz)) - 11.0) / 4.0;
    const auto [pz, px] = frequencyTerms(u);

    NoiseFactor f;
    f.median_db = cz * pz + px;
    // The decile curves stop at 20 MHz.
    const double x = std::log10(std::min(freq_mhz, 20.0));
    auto figure = [&](int which) {
        return horner([&](int i) { return month.dud(i, curve, which); }, 0, 5, x);
    };
    f.upper_dev_db = figure(0);
    f.lower_dev_db = figure(1);
    return f;
}

NoiseFactor atmosphericNoise(const Coefficients& month, double lat_deg, double lon_east_deg,
                             double hour_utc, double freq_mhz) {
    // Local mean time at the receiver picks the block; between block centres
    // the noise power goes linearly to the neighbouring block's.
    const double lmt = wrapHour(hour_utc + lon_east_deg / 15.0);
    const int block = std::min(5, static_cast<int>(lmt / 4.0));
    const double centre = 4.0 * block + 2.0;
    const int other = (lmt >= centre ? block + 1 : block + 5) % 6;
    const double w = std::abs(lmt - centre) / 4.0;
    const NoiseFactor a = atmosphericNoiseInBlock(month, block, lat_deg, lon_east_deg, freq_mhz);
    if (w == 0.0) {
        return a;
    }
    const NoiseFactor b = atmosphericNoiseInBlock(month, other, lat_deg, lon_east_deg, freq_mhz);
    NoiseFactor f;
    f.median_db = 10.0 * std::log10((1.0 - w) * toPower(a.median_db) + w * toPower(b.median_db));
    f.upper_dev_db = (1.0 - w) * a.upper_dev_db + w * b.upper_dev_db;
    f.lower_dev_db = (1.0 - w) * a.lower_dev_db + w * b.lower_dev_db;
    return f;
}

NoiseFactor galacticNoise(double freq_mhz) {
    return {52.0 - 23.0 * std::log10(freq_mhz), 2.0, 2.0};
}

NoiseFactor manMadeNoise(ManMadeNoise environment, double freq_mhz) {
    struct Row {
        double c, d, upper, lower;
    };
    // Quiet rural has no deciles of its own; it takes rural's.
    static constexpr Row kRows[] = {{76.8, 27.7, 11.0, 6.7},
                                    {72.5, 27.7, 10.6, 5.3},
                                    {67.2, 27.7, 9.2, 4.6},
                                    {53.6, 28.6, 9.2, 4.6}};
    const Row& r = kRows[static_cast<int>(environment)];
    return {r.c - r.d * std::log10(freq_mhz), r.upper, r.lower};
}

NoiseFactor combinedNoise(const NoiseFactor* parts, int count) {
    const Side up = combineSide(parts, count, true);
    const Side low = combineSide(parts, count, false);
    // Each side gives its own median; the lower (the quieter) is kept.
    return {std::min(up.median_db, low.median_db), up.dev_db, low.dev_db};
}

NoiseFigures noiseAt(const Coefficients& month, double lat_deg, double lon_east_deg,
                     double hour_utc, double freq_mhz, ManMadeNoise environment) {
    NoiseFigures n;
    n.atmospheric = atmosphericNoise(month, lat_deg, lon_east_deg, hour_utc, freq_mhz);
    n.galactic = galacticNoise(freq_mhz);
    n.man_made = manMadeNoise(environment, freq_mhz);
    const NoiseFactor parts[] = {n.atmospheric, n.galactic, n.man_made};
    n.total = combinedNoise(parts, 3);
    return n;
}

NoiseFigures noiseAt(const Coefficients& month, double lat_deg, double lon_east_deg,
                     double hour_utc, double freq_mhz, ManMadeNoise environment,
                     double receiver_foF2_mhz) {
    NoiseFigures n = noiseAt(month, lat_deg, lon_east_deg, hour_utc, freq_mhz, environment);
    if (freq_mhz <= receiver_foF2_mhz) {
        n.galactic_included = false;
        const NoiseFactor parts[] = {n.atmospheric, n.man_made};
        n.total = combinedNoise(parts, 2);
    }
    return n;
}

}  // namespace mvx::p533
