/*
 * Works out foF2, M(3000)F2 and foE for one place, month and hour. layersAt first turns the place
 * into a modified dip through the magnetic field model, then sums the two F2 maps at low and high
 * solar activity with mapValue and draws a straight line between them. foE needs no map: foEAt
 * builds it from the sun's position, the latitude and the sunspot number. The Coefficients passed
 * in must belong to the month given as month_number, since nothing here compares the two.
 */
#include "p533/ionosphere.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/sun.h"

namespace mvx::p533 {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kEarthRadiusKm = 6371.0;

// The field model's Gauss coefficients (gauss), g[m][n] and h[m][n], n 1..6.
constexpr double kG[7][7] = {{0.0, 0.304112, 0.024035, -0.031518, -0.041794, 0.016256, -0.019523},
                             {0.0, 0.021474, -0.051253, 0.062130, -0.045298, -0.034407, -0.004853},
                             {0.0, 0.0, -0.013381, -0.024898, -0.021795, -0.019447, 0.003212},
                             {0.0, 0.0, 0.0, -0.006496, 0.007008, -0.000608, 0.021413},
                             {0.0, 0.0, 0.0, 0.0, -0.002044, 0.002775, 0.001051},
                             {0.0, 0.0, 0.0, 0.0, 0.0, 0.000697, 0.000227},
                             {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.001115}};
constexpr double kH[7][7] = {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                             {0.0, -0.057989, 0.033124, 0.014870, -0.011825, -0.000796, -0.005758},
                             {0.0, 0.0, -0.001579, -0.004075, 0.010006, -0.002000, -0.008735},
                             {0.0, 0.0, 0.0, 0.000210, 0.000430, 0.004597, -0.003406},
                             {0.0, 0.0, 0.0, 0.0, 0.001385, 0.002421, -0.000118},
                             {0.0, 0.0, 0.0, 0.0, 0.0, -0.001218, -0.001116},
                             {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -0.000325}};

// One map's value: the Fourier series in universal time whose terms are
// each a sum of the geographic functions sin^n X cos^m lat {cos, sin}(m lon).
template <class Coef>
double mapValue(Coef coef, std::span<const int, 10> orders, int terms, int activity,
                double modip_rad, double lat_rad, double lon_rad, double hour_utc) {
    // The geographic functions, in the maps' order.
    double geo[80];
    // k runs through the geographic index in the order the coefficients are stored, so the loops
    // below must not be reordered. The foF2 map's 76 functions are the larger set and fit the 80
    // places.
    int k = 0;
    const double sin_x = std::sin(modip_rad);
    const double cos_lat = std::cos(lat_rad);
    double sin_pow = 1.0;
    // orders[0] is a last index and not a count, hence the <=: a value of 11 gives the twelve
    // powers 0 to 11.
    for (int n = 0; n <= orders[0]; ++n) {
        geo[k++] = sin_pow;
        sin_pow *= sin_x;
    }
    double cos_pow = 1.0;
    // The series ends at the first longitude order whose last index does not grow. Slot 9 is left
    // out because it holds the number of time harmonics.
    for (int m = 1;
         m < 9 && orders[static_cast<std::size_t>(m)] > orders[static_cast<std::size_t>(m - 1)];
         ++m) {
        cos_pow *= cos_lat;
        const double c = std::cos(m * lon_rad) * cos_pow;
        const double s = std::sin(m * lon_rad) * cos_pow;
        // A cosine and a sine share one power of sin_x, so going from last index 11 to 35 adds 24
        // functions in 12 pairs.
        const int pairs =
            (orders[static_cast<std::size_t>(m)] - orders[static_cast<std::size_t>(m - 1)]) / 2;
        double p = 1.0;
        for (int n = 0; n < pairs; ++n) {
            geo[k++] = p * c;
            geo[k++] = p * s;
            p *= sin_x;
        }
    }
    const int geo_count = k;
    // Time runs from local midnight at 180 degrees.
    const double t = (15.0 * hour_utc - 180.0) * kDegToRad;
    double value = 0;
    for (int term = 0; term < terms; ++term) {
        double a = 0;
        for (int g = 0; g < geo_count; ++g) {
            a += coef(term, g, activity) * geo[g];
        }
        if (term == 0) {
            value += a;
        } else {
            // Terms 1 and 2 are the sine and cosine of t, terms 3 and 4 those of 2t, and so on.
            const int j = (term + 1) / 2;
            value += a * (term % 2 == 1 ? std::sin(j * t) : std::cos(j * t));
        }
    }
    return value;
}

}  // namespace

MagneticField magneticFieldAt(double lat_deg, double lon_east_deg, double height_km) {
    const double lat = lat_deg * kDegToRad;
    const double lon = lon_east_deg * kDegToRad;
    const double s = std::sin(lat);
    const double c = std::cos(lat);
    // Gauss-normalised associated Legendre functions of sin(lat) and their
    // derivatives in lat.
    double p[7][7] = {};
    // dp is taken along the colatitude: for m = 0, n = 1, p is sin(lat) and dp is -cos(lat). The
    // recurrences below must keep to one sign; fx itself enters the result only as a square.
    double dp[7][7] = {};
    p[0][0] = 1.0;
    const double ratio = kEarthRadiusKm / (kEarthRadiusKm + height_km);
    double fx = 0, fy = 0, fz = 0;
    for (int n = 1; n <= 6; ++n) {
        double sum_z = 0, sum_x = 0, sum_y = 0;
        for (int m = 0; m <= n; ++m) {
            if (m == n) {
                p[m][n] = c * p[m - 1][n - 1];
                dp[m][n] = c * dp[m - 1][n - 1] + s * p[m - 1][n - 1];
            } else if (n == 1) {
                // Kept apart from the general case because degree n - 2 would index before the
                // array.
                p[m][n] = s * p[m][n - 1];
                dp[m][n] = s * dp[m][n - 1] - c * p[m][n - 1];
            } else {
                // k is zero for m = n - 1, where there is no function of degree n - 2; n = 2, m =
                // 0 gives 1/3.
                const double k =
                    static_cast<double>((n - 1) * (n - 1) - m * m) / ((2 * n - 1) * (2 * n - 3));
                p[m][n] = s * p[m][n - 1] - k * p[m][n - 2];
                dp[m][n] = s * dp[m][n - 1] - c * p[m][n - 1] - k * dp[m][n - 2];
            }
            const double cm = std::cos(m * lon);
            const double sm = std::sin(m * lon);
            sum_z += p[m][n] * (kG[m][n] * cm + kH[m][n] * sm);
            sum_x += dp[m][n] * (kG[m][n] * cm + kH[m][n] * sm);
            sum_y += m * p[m][n] * (kG[m][n] * sm - kH[m][n] * cm);
        }
        // Higher degrees fade faster with height: at 300 km ratio is about 0.955, which gives 0.87
        // for n = 1 and 0.69 for n = 6.
        const double r = std::pow(ratio, n + 2);
        fz += r * (n + 1) * sum_z;
        fx -= r * sum_x;
        fy += r * sum_y;
    }
    // A degree of longitude covers less ground away from the equator, by cos(lat), hence the
    // division.
    const double horizontal_y = fy / c;
    MagneticField f;
    f.dip_rad = std::atan(fz / std::sqrt(fx * fx + horizontal_y * horizontal_y));
    f.gyro_mhz = 2.8 * std::sqrt(fx * fx + horizontal_y * horizontal_y + fz * fz);
    return f;
}

double modifiedDipRad(double lat_deg, double lon_east_deg) {
    // Keep off the poles, where cos(lat) and the field's east part vanish.
    const double lat = std::clamp(lat_deg, -89.99, 89.99);
    const double dip = magneticFieldAt(lat, lon_east_deg, 300.0).dip_rad;
    // The dip enters as an angle in radians, not as its tangent. At the equator the cosine is 1;
    // towards the poles it shrinks and drives the result to 90 degrees either way.
    return std::atan(dip / std::sqrt(std::cos(lat * kDegToRad)));
}

double solarZenithDeg(int month_number, double lat_deg, double lon_east_deg, double hour_utc) {
    // A common year stands for every year: the mid-month sun moves by well
    // under half a degree between the years of a leap cycle.
    const SubsolarPoint sun = subsolarPoint(2001, month_number, 15, std::fmod(hour_utc, 24.0));
    return 90.0 - sunAltitudeDeg(sun, lat_deg, lon_east_deg);
}

double foEAt(int month_number, double lat_deg, double lon_east_deg, double hour_utc, double ssn) {
    const double r12 = std::clamp(ssn, 0.0, kMaxSsn);
    const double phi12 = 63.7 + 0.728 * r12 + 0.00089 * r12 * r12;
    const double a = 1.0 + 0.0094 * (phi12 - 66.0);

    // The second fmod brings negative hours into range as well: -3 becomes 21.
    const double hour = std::fmod(std::fmod(hour_utc, 24.0) + 24.0, 24.0);
    const SubsolarPoint sun = subsolarPoint(2001, month_number, 15, hour);
    const double lat = lat_deg * kDegToRad;
    const double decl = sun.lat_deg * kDegToRad;
    const bool low_lat = std::abs(lat_deg) < 32.0;

    const double m = low_lat ? -1.93 + 1.92 * std::cos(lat) : 0.11 - 0.49 * std::cos(lat);
    // Held at 80 degrees so that the cosine stays positive for the power below, whose exponent m
    // can be negative. In polar winter the difference can pass 90 degrees.
    const double n = std::abs(lat - decl) < 80.0 * kDegToRad ? lat - decl : 80.0 * kDegToRad;
    const double b = std::pow(std::cos(n), m);
    const double c = low_lat ? 23.0 + 116.0 * std::cos(lat) : 92.0 + 35.0 * std::cos(lat);

    const double p = std::abs(lat_deg) <= 12.0 ? 1.31 : 1.2;
    const double chi = 90.0 - sunAltitudeDeg(sun, lat_deg, lon_east_deg);
    double d = 0;
    if (chi <= 73.0) {
        d = std::pow(std::cos(chi * kDegToRad), p);
    } else if (chi < 90.0) {
        // The correction grows from about 0.41 degrees at a zenith angle of 80 to about 4.1 near
        // 90. There the cosine is then close to 0.072, where the night branch takes over.
        const double dchi = 6.27e-13 * std::pow(chi - 50.0, 8.0);
        d = std::pow(std::cos((chi - dchi) * kDegToRad), p);
    } else {
        const double night = std::pow(0.072, p) * std::exp(25.2 - 0.28 * chi);
        // Hours since the (geometric) sunset, in apparent solar time.
        const double cos_ha = -std::tan(lat) * std::tan(decl);
        if (cos_ha >= 1.0) {
            // Polar night: no sunset to count from.
            d = night;
        } else {
            // A cos_ha below -1 means the sun does not set; the max then puts sunset at 24 h,
            // local midnight.
            const double sunset = 12.0 + std::acos(std::max(cos_ha, -1.0)) / kDegToRad / 15.0;
            const double solar_time = hour + lon_east_deg / 15.0 + sun.equation_of_time_min / 60.0;
            const double h = std::fmod(std::fmod(solar_time - sunset, 24.0) + 24.0, 24.0);
            // The decay by hours since sunset applies until it falls under the value for the
            // zenith angle alone.
            d = std::max(std::pow(0.072, p) * std::exp(-1.4 * h), night);
        }
    }
    const double fo_e = std::pow(a * b * c * d, 0.25);
    // a * b * c * d is the fourth power of foE, and so is the floor before its root. With a
    // sunspot number of 0 the floor is about 0.38 MHz.
    const double floor_e = std::pow(0.004 * std::pow(1.0 + 0.021 * phi12, 2.0), 0.25);
    return std::max(fo_e, floor_e);
}

LayerFigures layersAt(const Coefficients& month, int month_number, double lat_deg,
                      double lon_east_deg, double hour_utc, double ssn) {
    const double modip = modifiedDipRad(lat_deg, lon_east_deg);
    const double lat = lat_deg * kDegToRad;
    const double lon = lon_east_deg * kDegToRad;
    const double r12 = std::clamp(ssn, 0.0, kMaxSsn);
    const double hour = std::fmod(std::fmod(hour_utc, 24.0) + 24.0, 24.0);
    auto fo = [&](int activity) {
        return mapValue([&](int t, int g, int a) { return month.foF2(t, g, a); },
                        month.foF2Orders(), 2 * month.foF2Orders()[9] + 1, activity, modip, lat,
                        lon, hour);
    };
    auto m3 = [&](int activity) {
        return mapValue([&](int t, int g, int a) { return month.m3000F2(t, g, a); },
                        month.m3000F2Orders(), 2 * month.m3000F2Orders()[9] + 1, activity, modip,
                        lat, lon, hour);
    };
    LayerFigures f;
    // A number of 50 weighs both maps equally. Above 100 w passes 1 and the same line is carried
    // on beyond the upper map, as far as kMaxSsn lets it.
    const double w = r12 / 100.0;
    f.foF2_mhz = fo(0) * (1.0 - w) + fo(1) * w;
    f.m3000f2 = m3(0) * (1.0 - w) + m3(1) * w;
    f.foE_mhz = foEAt(month_number, lat_deg, lon_east_deg, hour, ssn);
    return f;
}

}  // namespace mvx::p533
