// The path on the built-in maps: apart from the rest so that a program that
// gives its own ionosphere does not carry the maps.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "p533/path_field.h"

namespace mvx::p533 {
namespace {

constexpr double kRad = std::numbers::pi / 180;

// sin and cos of j (15 h - 180) degrees, h = 0..23, j = 1..8: the maps' time
// harmonics at the whole hours, formed once.
struct Harmonics {
    std::array<std::array<double, 9>, 24> sin{}, cos{};
};
const Harmonics& harmonics() {
    static const Harmonics table = [] {
        Harmonics t;
        for (std::size_t h = 0; h < 24; ++h)
            for (std::size_t j = 1; j < 9; ++j) {
                const double a =
                    static_cast<double>(j) * (15.0 * static_cast<double>(h) - 180.0) * kRad;
                t.sin[h][j] = std::sin(a);
                t.cos[h][j] = std::cos(a);
            }
        return t;
    }();
    return table;
}

// One map at one point through the day: the geographic functions and each
// time term's sum are formed once, then the Fourier series at the 24 hours.
// The same series as layersAt evaluates hour by hour.
template <class Coef>
std::array<double, 24> mapDay(Coef coef, std::span<const int, 10> orders, double modip, double lat,
                              double lon, double ssn) {
    double geo[80];
    int count = 0;
    const double sx = std::sin(modip), cl = std::cos(lat);
    double sp = 1;
    for (int n = 0; n <= orders[0]; ++n) {
        geo[count++] = sp;
        sp *= sx;
    }
    double cp = 1;
    for (std::size_t m = 1; m < 9 && orders[m] > orders[m - 1]; ++m) {
        cp *= cl;
        const double c = std::cos(static_cast<double>(m) * lon) * cp;
        const double s = std::sin(static_cast<double>(m) * lon) * cp;
        double p = 1;
        for (int n = 0; n < (orders[m] - orders[m - 1]) / 2; ++n) {
            geo[count++] = p * c;
            geo[count++] = p * s;
            p *= sx;
        }
    }
    const int terms = std::min(2 * orders[9] + 1, 17);
    const double w = std::clamp(ssn, 0.0, kMaxSsn) / 100;
    // Both activity levels' term sums, blended (the blend is linear).
    double a[17];
    for (int t = 0; t < terms; ++t) {
        double low = 0, high = 0;
        for (int g = 0; g < count; ++g) {
            low += coef(t, g, 0) * geo[g];
            high += coef(t, g, 1) * geo[g];
        }
        a[t] = low * (1 - w) + high * w;
    }
    const Harmonics& hs = harmonics();
    std::array<double, 24> out{};
    for (std::size_t h = 0; h < 24; ++h) {
        double v = a[0];
        for (int t = 1; t < terms; ++t) {
            const auto j = static_cast<std::size_t>((t + 1) / 2);
            v += a[t] * (t % 2 == 1 ? hs.sin[h][j] : hs.cos[h][j]);
        }
        out[h] = v;
    }
    return out;
}

}  // namespace

F2Day f2DayAt(const Coefficients& month, double lat_deg, double lon_east_deg, double ssn) {
    const double modip = modifiedDipRad(lat_deg, lon_east_deg);
    const double lat = lat_deg * kRad, lon = lon_east_deg * kRad;
    F2Day d;
    d.foF2_mhz = mapDay([&](int t, int g, int a) { return month.foF2(t, g, a); },
                        month.foF2Orders(), modip, lat, lon, ssn);
    d.m3000f2 = mapDay([&](int t, int g, int a) { return month.m3000F2(t, g, a); },
                       month.m3000F2Orders(), modip, lat, lon, ssn);
    return d;
}

PathSetup::PathSetup(const Circuit& circuit)
    : PathSetup(
          circuit,
          [month = &builtInCoefficients(circuit.month), number = circuit.month, ssn = circuit.ssn](
              double lat, double lon, double hour) {
              return layersAt(*month, number, lat, lon, hour, ssn);
          },
          [month = &builtInCoefficients(circuit.month), ssn = circuit.ssn](double lat, double lon) {
              return f2DayAt(*month, lat, lon, ssn);
          }) {}

}  // namespace mvx::p533
