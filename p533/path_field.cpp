/*
 * Predicts the field strength, signal power and MUFs of one circuit at a given hour and frequency.
 * PathSetup's constructor fixes the geometry, and for paths over 7000 km also runs formComposite,
 * which tabulates the reference frequencies fM and fL for 24 hours. trace then picks the method by
 * distance: rayHop sums separate E and F2 modes below 9000 km, compositeAt reads the tables above
 * 7000 km, and in between the two fields are blended. Both methods write into one PathTrace, which
 * trace completes.
 */
#include "p533/path_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "geometry/geomagnetic.h"
#include "geometry/sun.h"
#include "p533/path_tables.h"

namespace mvx::p533 {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180;
constexpr double kEarthKm = 6371.0;
constexpr double kEHeightKm = 110.0;
constexpr double kCompositeHeightKm = 300.0;
constexpr double kAbsorptionSsnCap = 160;
constexpr double kLzDb = 9.14;   // excess system loss, ray-hop
constexpr double kLyDb = -0.17;  // its counterpart in the composite method
// Stands for no field in the dB figures, where the logarithm of a zero sum would be minus
// infinity.
constexpr double kNoField = -200;

// Rounding can push a sine slightly past 1, for which asin would return NaN.
double clamp1(double v) {
    return std::clamp(v, -1.0, 1.0);
}

// fmod keeps the sign of its argument, so negative results are lifted by a full turn: 190 becomes
// -170 and -190 becomes 170.
double wrapLon(double lon) {
    lon = std::fmod(lon + 180.0, 360.0);
    if (lon < 0) lon += 360;
    return lon - 180;
}

double wrapHour(double h) {
    h = std::fmod(h, 24.0);
    return h < 0 ? h + 24 : h;
}

struct LatLon {
    double lat = 0, lon = 0;  // degrees, EAST positive
};

// The haversine form keeps its precision for stations close together; the min guards asin for
// stations nearly opposite each other.
double distanceKm(LatLon a, LatLon b) {
    const double dlat = (b.lat - a.lat) * kRad, dlon = (b.lon - a.lon) * kRad;
    const double h =
        std::sin(dlat / 2) * std::sin(dlat / 2) +
        std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * kEarthKm * std::asin(std::sqrt(std::min(1.0, h)));
}

// The course at a, in degrees from north with east positive. It changes along a great circle,
// which is why formComposite asks for it again at mid-path.
double bearingDeg(LatLon a, LatLon b) {
    const double dlon = (b.lon - a.lon) * kRad;
    const double y = std::sin(dlon) * std::cos(b.lat * kRad);
    const double x = std::cos(a.lat * kRad) * std::sin(b.lat * kRad) -
                     std::sin(a.lat * kRad) * std::cos(b.lat * kRad) * std::cos(dlon);
    return std::atan2(y, x) / kRad;
}

// Follows the great circle from a start and a course. Distances beyond half the circumference work
// too, which the long path needs.
LatLon travel(LatLon from, double bearing_deg, double km) {
    const double d = km / kEarthKm, b = bearing_deg * kRad, lat = from.lat * kRad;
    const double lat2 =
        std::asin(clamp1(std::sin(lat) * std::cos(d) + std::cos(lat) * std::sin(d) * std::cos(b)));
    const double lon2 = from.lon * kRad + std::atan2(std::sin(b) * std::sin(d) * std::cos(lat),
                                                     std::cos(d) - std::sin(lat) * std::sin(lat2));
    return {lat2 / kRad, wrapLon(lon2 / kRad)};
}

// Elevation angle of a hop of length d reflected at height h.
double elevationRad(double hop_km, double height_km) {
    // psi is half the hop's angle at the earth's centre. At a height of 300 km a 3000 km hop
    // leaves at about 4.3 degrees, while a 4000 km hop gives about -0.7, below the horizon.
    const double psi = hop_km / (2 * kEarthKm);
    return std::atan(1 / std::tan(psi) - kEarthKm / (kEarthKm + height_km) / std::sin(psi));
}

// Angle of incidence at height h of a ray leaving the ground at elevation e.
double incidenceRad(double elevation_rad, double height_km) {
    return std::asin(clamp1(kEarthKm * std::cos(elevation_rad) / (kEarthKm + height_km)));
}

// The longest hop that leaves the ground at the lowest elevation.
double horizonHopKm(double min_elevation_rad, double height_km) {
    // In the triangle of earth's centre, ground point and reflection point the angles add up to
    // pi, which leaves pi/2 - elevation - i at the centre for half a hop.
    const double i = incidenceRad(min_elevation_rad, height_km);
    return 2 * kEarthKm * (kPi / 2 - min_elevation_rad - i);
}

// A hop is two equal straight legs meeting at the mirror height. The height itself is not passed
// because the elevation already contains it, so both must come from the same hop.
double slantKm(int hops, double hop_km, double elevation_rad) {
    const double psi = hop_km / (2 * kEarthKm);
    return hops * 2 * kEarthKm * std::sin(psi) / std::cos(elevation_rad + psi);
}

}  // namespace

F2Deciles f2DecilesAt(const Coefficients& month, double lat_deg, double lon_east_deg,
                      double hour_utc, double ssn) {
    // Linear between the table's 10-degree rows, held beyond 70 degrees.
    const double x = std::min(std::fabs(geomagneticLatDeg(lat_deg, lon_east_deg)) / 10, 7.0);
    // The limit of 6 keeps row r0 + 1 inside the eight rows; from 70 degrees on w is then 1. A
    // latitude of 64 gives x 6.4, r0 6 and w 0.4.
    const int r0 = std::min(static_cast<int>(x), 6);
    const double w = x - r0;
    const int column = (ssn < 50 ? 0 : ssn <= 100 ? 1 : 2) + (lat_deg < 0 ? 3 : 0);
    // The blocks are centred on 0, 4, ... 20 h, hence the two hours added: 23 h local time gives
    // 25 / 4, block 6, which wraps to block 0.
    const int block = static_cast<int>((wrapHour(hour_utc + lon_east_deg / 15) + 2) / 4) % 6;
    const auto row = [&](int first) {
        return (1 - w) * month.f2d(first + r0, column, block) +
               w * month.f2d(first + r0 + 1, column, block);
    };
    return {row(0), row(8)};
}

namespace {

// The gyrofrequency at 300 km (MUFs) and 100 km (absorption) and the dip
// there, from the same field model as the maps' modified dip.
struct Magnetic {
    double fh300 = 0, fh100 = 0, dip_rad = 0;
};

Magnetic magneticAt(LatLon p) {
    const MagneticField high = magneticFieldAt(p.lat, p.lon, 300);
    const MagneticField low = magneticFieldAt(p.lat, p.lon, 100);
    return {high.gyro_mhz, low.gyro_mhz, low.dip_rad};
}

// ---- Basic MUF of the F2 layer from a control point's figures ----

struct F2Point {
    double foF2 = 0, m3000 = 0, foE = 0, fh300 = 0;
};

// Held at 2 or more, and set to 2 without an E layer, so that the inverse powers of x in the
// formulas below stay within bounds.
double ratioX(const F2Point& p) {
    return p.foE > 0 ? std::max(p.foF2 / p.foE, 2.0) : 2.0;
}

double factorB(const F2Point& p) {
    const double x = ratioX(p);
    return p.m3000 - 0.124 +
           (p.m3000 * p.m3000 - 4) * (0.0215 + 0.005 * std::sin(7.854 / x - 1.9635));
}

// dmax as its formula gives it; the hop ratios of the higher-order modes on
// paths longer than dmax take it so (it may pass 4000 km there).
double dmaxUnboundedKm(const F2Point& p) {
    const double x = ratioX(p), x2 = x * x;
    return 4780 + (12610 + 2140 / x2 - 49720 / (x2 * x2) + 688900 / (x2 * x2 * x2)) *
                      (1 / factorB(p) - 0.303);
}

double dmaxKm(const F2Point& p) {
    return std::min(dmaxUnboundedKm(p), 4000.0);
}

// z runs from 1 for a hop of no length to -1 at dmax, where the polynomial gives 0 and 1.
double factorC(double d, double dmax) {
    const double z = 1 - 2 * d / dmax;
    return 0.74 +
           z * (-0.591 + z * (-0.424 + z * (-0.090 + z * (0.088 + z * (0.181 + z * 0.096)))));
}

// F2(d)MUF at a point for a hop of length d (taken no longer than dmax).
double f2Muf(const F2Point& p, double hop_km, double dmax) {
    const double d = std::min(hop_km, dmax);
    const double b = factorB(p);
    // A hop of no length leaves foF2 + fh300 / 2. At 3000 km the ratio of the C factors is 1 and
    // the bracket becomes B; at dmax the gyrofrequency part is gone.
    return (1 + factorC(d, dmax) / factorC(3000, dmax) * (b - 1)) * p.foF2 +
           p.fh300 / 2 * (1 - d / dmax);
}

F2Point f2PointOf(const PathPoint& p) {
    return {p.layers.foF2_mhz, p.layers.m3000f2, p.layers.foE_mhz, p.fh300_mhz};
}

// ---- Absorption ----

double atNoon(double lat_deg, int month) {
    if (lat_deg < 0) month = (month + 5) % 12 + 1;  // the southern season
    const auto& curve = tables::kAtNoon[static_cast<std::size_t>(
        tables::kAtNoonCurve[static_cast<std::size_t>(month - 1)])];
    // The limit of 69.99 gives an x just under 28, so j is at most 27 and j + 1 at most 28. A
    // latitude of 41 gives x 16.4, which lies 0.4 of the way from entry 16 to 17.
    const double x = std::min(std::fabs(lat_deg), 69.99) / 2.5;
    const auto j = static_cast<std::size_t>(x);
    const double t = x - static_cast<double>(j);
    return curve[j] * (1 - t) + curve[j + 1] * t;
}

double diurnalExponent(double lat_deg, double dip_rad, int month) {
    // Shifts the month by half a year, so that January reads as 7 and December as 6.
    if (lat_deg < 0) month = (month + 5) % 12 + 1;
    const auto m = static_cast<std::size_t>(month - 1);
    double modip = std::fabs(std::atan(dip_rad / std::sqrt(std::cos(lat_deg * kRad)))) / kRad;
    modip = std::min(modip, 70.0);
    const double brk = tables::kExponentBreakDeg[m];
    const bool above = modip > brk;
    // Both sides of the break are stretched to run from -1 to 1 for their own polynomial. With a
    // break at 30, a modified dip of 50 would give 0 on the upper side.
    const double x = above ? -1 + 2 * (modip - brk) / (70 - brk) : -1 + 2 * modip / brk;
    const auto& c = tables::kExponent[m][above ? 1 : 0];
    double p = 0, xn = 1;
    // The coefficients stand lowest power first, so xn starts at 1 and gains a factor x a step.
    for (const double a : c) {
        p += a * xn;
        xn *= x;
    }
    return p;
}

// Absorption layer penetration factor against fv / foE, 1 well above.
double penetrationFactor(double t) {
    double phi;
    if (t < 0) {
        phi = 0;
    } else if (t <= 1) {
        const double x = (t - 0.475) / 0.475;
        phi = std::min(
            ((((((-0.093 * x + 0.04) * x + 0.127) * x - 0.027) * x + 0.044) * x + 0.159) * x +
             0.225),
            0.53);
    } else if (t <= 2.2) {
        const double x = (t - 1.65) / 0.55;
        phi = std::min(
            ((((((0.043 * x - 0.07) * x - 0.027) * x + 0.034) * x + 0.054) * x - 0.049) * x +
             0.375),
            0.53);
    } else if (t <= 10) {
        // Joins the polynomial before it at 0.36 for t = 2.2, then falls evenly to 0.34 at t = 10.
        phi = 0.34 + (10 - t) * 0.02 / 7.8;
    } else {
        phi = 0.34;
    }
    // Dividing by the value well above the layer makes the factor relative: the cap of 0.53
    // becomes about 1.56.
    return phi / 0.34;
}

double zenithFactor(double chi_deg, double p) {
    // 0.881 * 102 is just under 90 degrees, so the cosine does not turn negative after dark. The
    // floor of 0.02 also keeps the noon value, which rayHop divides by, away from zero.
    const double chi = std::min(chi_deg, 102.0) * kRad;
    return std::max(std::pow(std::max(std::cos(0.881 * chi), 0.0), p), 0.02);
}

double lhAt(const PathPoint& p, double hop_km, double midpath_local_h, int month) {
    const double gm = std::fabs(geomagneticLatDeg(p.lat_deg, p.lon_east_deg));
    if (gm < 42.5) return 0;
    // The bands count down towards the equator: 0 from 77.5 degrees up, then steps of 5 degrees. A
    // geomagnetic latitude of 60 gives 7 - 3 = 4.
    const int band = gm >= 77.5 ? 0 : 7 - static_cast<int>((gm - 42.5) / 5.0);
    const bool south = p.lat_deg < 0;
    const int m = south ? (month + 5) % 12 + 1 : month;
    const int season = (m == 12 || m <= 2) ? 0 : (m >= 6 && m <= 8) ? 2 : 1;
    // The three-hour slots start at 1 h local time, so 0.5 h wraps to 23.5 and falls in slot 7.
    // The clamp below holds the index should rounding yield exactly 24.
    const int slot = static_cast<int>(wrapHour(midpath_local_h - 1) / 3);
    return tables::kLh[hop_km <= 2500 ? 0 : 1][static_cast<std::size_t>(season)]
                      [static_cast<std::size_t>(std::clamp(band, 0, 7))]
                      [static_cast<std::size_t>(std::clamp(slot, 0, 7))];
}

double winterAnomaly(double lat_deg, int month) {
    const double a = std::fabs(lat_deg);
    const double peak =
        tables::kWinterAnomaly[static_cast<std::size_t>(month - 1)][lat_deg < 0 ? 1 : 0];
    if (a <= 30 || a >= 90) return 0;
    // A triangle in latitude: nothing up to 30 degrees, the month's peak at 60, nothing again at
    // 90. At 45 degrees half the peak remains.
    return a < 60 ? peak * (a - 30) / 30 : peak * (90 - a) / 30;
}

double gainOf(const AntennaPattern* a, double elevation_deg, double f) {
    return a ? a->gainDbi(elevation_deg, f) : 0.0;
}

// The largest gain between 0 and 8 degrees, as the long-path method takes it.
double lowGainOf(const AntennaPattern* a, double f) {
    if (!a) return 0;
    double g = a->gainDbi(0, f);
    for (int e = 1; e <= 8; ++e) g = std::max(g, a->gainDbi(e, f));
    return g;
}

// Ratio of the operational to the basic MUF of an F2 mode.
double operationalRatio(double eirp_dbw, int season, bool day) {
    static constexpr std::array<std::array<std::array<double, 2>, 3>, 2> kRop = {{
        {{{1.20, 1.30}, {1.15, 1.25}, {1.10, 1.20}}},
        {{{1.15, 1.25}, {1.20, 1.30}, {1.25, 1.35}}},
    }};
    return kRop[eirp_dbw > 30 ? 1 : 0][static_cast<std::size_t>(season)][day ? 0 : 1];
}

// The E modes' MUF deciles of a whole month: fixed ratios to the median.
constexpr double kEUpper = 1.05, kELower = 0.95;

double sunZenithDeg(const SubsolarPoint& sun, double lat, double lon) {
    return 90 - sunAltitudeDeg(sun, lat, lon);
}

// v holds one value for each whole UTC hour and is read as a closed day: 23.25 takes three
// quarters of v[23] and one quarter of v[0].
double interpolateDay(const std::array<double, 24>& v, double hour) {
    const double h = wrapHour(hour);
    const auto i = static_cast<std::size_t>(h) % 24;
    const double t = h - std::floor(h);
    return v[i] * (1 - t) + v[(i + 1) % 24] * t;
}

}  // namespace

// What the methods need besides hour and frequency. The constructor fills it once; rayHop and
// compositeAt are const and write only to the PathTrace handed to them. The composite figures keep
// their zeros unless the path is longer than 7000 km.
struct PathSetup::Impl {
    Circuit circuit;
    LayerSource layers;
    DaySource day;
    LatLon tx, rx;
    double bearing = 0;  // from the transmitter along the path taken
    double distance = 0;

    // The composite mode method, formed once for all 24 hours (paths over 7000 km).
    bool composite = false;
    int hops_m = 0, hops_l = 0;
    double elevation_m = 0, slant_m = 0, e0 = 0, gap = 0, fh = 0;
    std::array<double, 24> fm{}, fl{}, fbm_low{};

    LatLon pointAt(double km) const { return travel(tx, bearing, km); }

    // Gathers what the methods need at one spot on the path: the layers at that hour, the
    // gyrofrequencies at two heights and the sun's zenith angle. The dip is kept in degrees here,
    // and rayHop turns it back into radians.
    PathPoint makePoint(std::string name, double km, double hour, const SubsolarPoint& sun) const {
        PathPoint p;
        p.name = std::move(name);
        p.from_tx_km = km;
        const LatLon at = pointAt(km);
        p.lat_deg = at.lat;
        p.lon_east_deg = at.lon;
        p.layers = layers(at.lat, at.lon, hour);
        const Magnetic m = magneticAt(at);
        p.fh300_mhz = m.fh300;
        p.fh100_mhz = m.fh100;
        p.dip100_deg = m.dip_rad / kRad;
        p.zenith_deg = sunZenithDeg(sun, at.lat, at.lon);
        return p;
    }

    void formComposite();
    void rayHop(PathTrace& t, double hour, double f, const SubsolarPoint& sun) const;
    void compositeAt(PathTrace& t, double hour, double f) const;
};

namespace {

SubsolarPoint sunOf(int month, double hour) {
    // The middle of the month in a common year, the same sun as the foE
    // formula's: the method's figures are monthly medians.
    return subsolarPoint(2001, month, 15, wrapHour(hour));
}

// The sun of every month's whole hours, formed once.
const SubsolarPoint& sunAtWholeHour(int month, int hour) {
    static const auto table = [] {
        std::array<std::array<SubsolarPoint, 24>, 12> t{};
        for (int m = 1; m <= 12; ++m)
            for (int h = 0; h < 24; ++h)
                t[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(h)] = sunOf(m, h);
        return t;
    }();
    return table[static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(hour)];
}

}  // namespace

// Needs the circuit, the sources, the transmitter, the bearing and the distance in place. It forms
// two hop patterns: hops_m with hops up to 4000 km for the upper frequency, hops_l with hops up to
// 3000 km for the lower.
void PathSetup::Impl::formComposite() {
    composite = true;
    const double min_el = circuit.min_elevation_deg * kRad;
    const double d = distance;
    // The small subtraction keeps a path of exactly 9000 km at 3 hops when the division rounds
    // slightly upwards.
    hops_l = static_cast<int>(std::ceil(d / 3000 - 1e-9));
    const double dl = d / hops_l;
    const double el_l = elevationRad(dl, kCompositeHeightKm);
    const double i90 = incidenceRad(el_l, 90);
    // Ground distance from a hop's end to the spot below the ray's 90 km crossing. A hop crosses
    // that height twice, once near either end.
    const double dh90 = kEarthKm * (kPi / 2 - el_l - i90);

    hops_m = static_cast<int>(std::ceil(d / 4000 - 1e-9));
    elevation_m = elevationRad(d / hops_m, kCompositeHeightKm);
    // More hops are shorter and therefore steeper, so the loop ends. A 4000 km hop would leave at
    // about -0.7 degrees and fails a limit of 3.
    while (elevation_m < min_el) {
        ++hops_m;
        elevation_m = elevationRad(d / hops_m, kCompositeHeightKm);
    }
    const double dm = d / hops_m;
    slant_m = slantKm(hops_m, dm, elevation_m);
    e0 = 139.6 - 20 * std::log10(slant_m);
    // The field gathers again towards the far side of the earth, where the sine nears 0 and the
    // cap of 15 dB takes hold. At 10000 km the gain is about 2 dB.
    gap = std::min(10 * std::log10(d / (kEarthKm * std::fabs(std::sin(d / kEarthKm)))), 15.0);

    // The upper reference frequency fM from the day's basic MUFs at T + dM/2 and R - dM/2.
    const double fd =
        ((((((-2.40074637494790e-24 * dm + 25.8520201885984e-21) * dm - 92.4986988833091e-18) * dm +
            102.342990689362e-15) *
               dm +
           22.0776941764705e-12) *
              dm +
          87.4376851991085e-9) *
             dm +
         29.1996868566837e-6) *
        dm;
    const std::array<LatLon, 2> ends = {pointAt(dm / 2), pointAt(d - dm / 2)};
    std::array<std::array<double, 24>, 2> fbm{};
    std::array<double, 2> fh300{};
    for (std::size_t e = 0; e < 2; ++e) {
        fh300[e] = magneticAt(ends[e]).fh300;
        F2Day f2;
        // The day source gives both F2 figures for 24 hours in one call; without one the hours are
        // asked for singly from the layer source.
        if (day) {
            f2 = day(ends[e].lat, ends[e].lon);
        } else {
            for (std::size_t h = 0; h < 24; ++h) {
                const LayerFigures l = layers(ends[e].lat, ends[e].lon, static_cast<double>(h));
                f2.foF2_mhz[h] = l.foF2_mhz;
                f2.m3000f2[h] = l.m3000f2;
            }
        }
        for (std::size_t h = 0; h < 24; ++h) {
            const double f4 = 1.1 * f2.foF2_mhz[h] * f2.m3000f2[h];
            const double fz = f2.foF2_mhz[h] + 0.5 * fh300[e];
            // fd grows from 0 for a hop of no length to about 0.97 at 4000 km, and so moves the
            // MUF from the vertical figure fz towards the 4000 km figure f4.
            fbm[e][h] = fz + (f4 - fz) * fd;
        }
    }
    fh = (fh300[0] + fh300[1]) / 2;
    // W, X, Y between their east-west and north-south values by the azimuth at mid-path.
    const LatLon mid = pointAt(d / 2);
    const double mid_bearing = bearingDeg(mid, pointAt(std::min(d / 2 + 1, d)));
    // Opposite courses count alike after folding: -135 and 45 degrees both give ns = 0.5, halfway
    // between the two sets of values.
    const double folded = std::fmod(std::fabs(mid_bearing), 180.0);
    const double ns = std::fabs(90 - folded) / 90;  // 1 north-south, 0 east-west
    const double w = 0.1 * (1 - ns) + 0.2 * ns, x = 1.2 * (1 - ns) + 0.2 * ns,
                 y = 0.6 * (1 - ns) + 0.4 * ns;
    std::array<std::array<double, 24>, 2> kf{};
    for (std::size_t e = 0; e < 2; ++e) {
        // Local noon expressed in UTC: 30 degrees east gives 10 h.
        const double noon = interpolateDay(fbm[e], 12 - ends[e].lon / 15);
        const double low = *std::min_element(fbm[e].begin(), fbm[e].end());
        for (std::size_t h = 0; h < 24; ++h) {
            // At noon the cube-root term is zero and k is 1.2 + w + y * (low / noon)^2. When the
            // MUF is below its noon value that term turns positive and raises k.
            const double k = 1.2 + w * fbm[e][h] / noon + x * (std::cbrt(noon / fbm[e][h]) - 1) +
                             y * (low / noon) * (low / noon);
            kf[e][h] = k * fbm[e][h];
        }
    }
    for (std::size_t h = 0; h < 24; ++h) {
        // The end with the lower value limits the path. fbm_low keeps the MUFs without the factor
        // k, because trace reports them as the basic MUF of the longest paths.
        fm[h] = std::min(kf[0][h], kf[1][h]);
        fbm_low[h] = std::min(fbm[0][h], fbm[1][h]);
    }

    // The lower reference frequency fL from the sun at the 90 km penetration points.
    // Each point's sines and cosines once: cos chi = sin lat sin dec + cos lat cos dec cos(lon -
    // sun).
    struct Trig {
        double sin_lat, cos_lat, sin_lon, cos_lon;
    };
    std::vector<Trig> pen;
    const auto trigOf = [](LatLon p) {
        return Trig{std::sin(p.lat * kRad), std::cos(p.lat * kRad), std::sin(p.lon * kRad),
                    std::cos(p.lon * kRad)};
    };
    // Two points a hop, where the ray goes up and comes down through 90 km. They do not depend on
    // the hour, so their sines and cosines are formed ahead of the hour loop.
    for (int i = 0; i < hops_l; ++i) {
        pen.push_back(trigOf(pointAt(i * dl + dh90)));
        pen.push_back(trigOf(pointAt((i + 1) * dl - dh90)));
    }
    const double aw = winterAnomaly(mid.lat, circuit.month);
    const double fln = std::sqrt(d / 3000);
    const double ssn = circuit.ssn;
    for (int h = 0; h < 24; ++h) {
        const SubsolarPoint& sun = sunAtWholeHour(circuit.month, h);
        const double sd = std::sin(sun.lat_deg * kRad), cd = std::cos(sun.lat_deg * kRad);
        const double ss = std::sin(sun.lon_east_deg * kRad), cs = std::cos(sun.lon_east_deg * kRad);
        double sum = 0;
        for (const Trig& p : pen) {
            const double cos_chi =
                p.sin_lat * sd + p.cos_lat * cd * (p.cos_lon * cs + p.sin_lon * ss);
            // Points with the sun below the horizon add nothing. With the whole path dark the sum
            // is 0 and day drops to -fh, which is why fln is needed as a floor.
            if (cos_chi > 0) sum += std::sqrt(cos_chi);
        }
        const double day =
            5.3 * std::sqrt((1 + 0.009 * ssn) * sum / (std::cos(i90) * std::log(9.5e6 / slant_m))) -
            fh;
        fl[static_cast<std::size_t>(h)] = std::max(day * (aw + 1), fln);
    }
    // After sunset the lower frequency falls no faster than a factor 0.7945 an hour.
    for (int now = 0; now < 24; ++now) {
        // Looks for the hour at which fl comes down through 2 * fln. The indexes wrap, so an
        // evening late in the UTC day carries on into its first hours.
        const auto prev = static_cast<std::size_t>((now + 23) % 24);
        if (fl[prev] >= 2 * fln && fl[static_cast<std::size_t>(now)] <= 2 * fln) {
            for (int k = 0; k < 4; ++k) {
                const auto i = static_cast<std::size_t>((now + k) % 24),
                           j = static_cast<std::size_t>((now + k + 23) % 24);
                // fl[j] may have been raised in the pass before, so the decay chains: the four
                // hours keep at least 0.79, 0.63, 0.50 and 0.40 of the value before the crossing.
                fl[i] = std::max(fl[j] * 0.7945, fl[i]);
            }
            // Only the first crossing found is treated.
            break;
        }
    }
}

void PathSetup::Impl::compositeAt(PathTrace& t, double hour, double f) const {
    t.hops_m = hops_m;
    t.hops_l = hops_l;
    t.elevation_m_deg = elevation_m / kRad;
    t.slant_m_km = slant_m;
    t.e0 = e0;
    t.gap_db = gap;
    t.fh_mhz = fh;
    t.fm_mhz = interpolateDay(fm, hour);
    t.fl_mhz = interpolateDay(fl, hour);
    const double a = (t.fm_mhz + fh) * (t.fm_mhz + fh), b = (t.fl_mhz + fh) * (t.fl_mhz + fh),
                 c = (f + fh) * (f + fh);
    // shape is 1 both at f = fm and at f = fl, so the e0 part vanishes there. It is smallest in
    // between, where f + fh is the geometric mean of the two sums, and outside the pair it passes
    // 1 and lowers the field.
    const double shape = a / (a + b) * (b / c + c / a);
    const double pt = circuit.tx_power_dbw - 30;  // dB(1 kW)
    t.el_dbuvm = e0 * (1 - shape) - 30 + pt + lowGainOf(circuit.tx_antenna, f) + gap - kLyDb;
}

// Works in a fixed order: control points, F2 MUFs, loss figures, modes, then the field and the
// path's MUFs. Modes are added E first, then F2, with the lowest order leading in both, and the
// search for e0mode and f0mode relies on that.
void PathSetup::Impl::rayHop(PathTrace& t, double hour, double f, const SubsolarPoint& sun) const {
    const double d = distance;
    const double min_el = circuit.min_elevation_deg * kRad;
    const int month = circuit.month;
    auto& pts = t.points;
    // At most five points; room for all of them first, so that `mid` and the
    // other references into the list stay valid as it grows.
    pts.reserve(5);
    pts.push_back(makePoint("M", d / 2, hour, sun));
    const PathPoint& mid = pts[0];
    // Places in pts, left empty when the path is too short to need the point.
    std::optional<std::size_t> t1k, r1k, td0, rd0;
    if (d > 2000) {
        t1k = pts.size();
        pts.push_back(makePoint("T+1000", 1000, hour, sun));
        r1k = pts.size();
        pts.push_back(makePoint("R-1000", d - 1000, hour, sun));
    }

    // F2 modes: the lowest order the horizon allows, and five above it.
    const F2Point mf = f2PointOf(pts[0]);
    t.dmax_km = dmaxKm(mf);
    const double dmax = t.dmax_km;
    // The mirror height follows from M(3000)F2: a factor of 3 gives about 321 km.
    double hr_f2 = std::min(1490 / mf.m3000 - 176, 500.0);
    const double f2_horizon = std::min(horizonHopKm(min_el, hr_f2), 4000.0);
    // The fewest hops that stay within the horizon: 6000 km with a horizon of 3500 km needs 2.
    const int n0 = static_cast<int>(std::ceil(d / f2_horizon - 1e-9));
    const double d0 = d / n0;
    // Entry i belongs to n0 + i hops; the mode loop further down reads it by n - n0.
    std::vector<double> f2_muf;
    if (d <= dmax) {
        for (int n = n0; n < n0 + 6; ++n) f2_muf.push_back(f2Muf(mf, d / n, dmax));
    } else {
        td0 = pts.size();
        pts.push_back(makePoint("T+d0/2", d0 / 2, hour, sun));
        rd0 = pts.size();
        pts.push_back(makePoint("R-d0/2", d - d0 / 2, hour, sun));
        const F2Point a = f2PointOf(pts[*td0]), b = f2PointOf(pts[*rd0]);
        // Beyond dmax the weaker of the two end points sets the MUF of the lowest order.
        const double lowest = std::min(f2Muf(a, d0, dmaxKm(a)), f2Muf(b, d0, dmaxKm(b)));
        const double da = dmaxUnboundedKm(a), db = dmaxUnboundedKm(b);
        // The MUF for n0 hops serves as the base of a ratio. For n = n0 both ratios are 1 and the
        // mode gets lowest itself; higher orders scale it by the smaller of the two ends' ratios.
        const double base_a = f2Muf(a, d0, da), base_b = f2Muf(b, d0, db);
        for (int n = n0; n < n0 + 6; ++n)
            f2_muf.push_back(lowest *
                             std::min(f2Muf(a, d / n, da) / base_a, f2Muf(b, d / n, db) / base_b));
        // The reflection height where the layer is lowest.
        const F2Point& low = a.foF2 <= b.foF2 ? a : b;
        // Replaces the mid-path height for the elevations and slant lengths of the F2 modes. n0 is
        // not worked out again and stays as mid-path gave it.
        hr_f2 = std::min(1490 / low.m3000 - 176, 500.0);
    }

    // The points over which absorption and the other losses are averaged.
    std::vector<std::size_t> loss_points;
    if (d <= 2000) {
        loss_points = {0};
    } else if (d <= 4000 || !td0) {
        // 0 is mid-path, which is the first point put in the list.
        loss_points = {*t1k, 0, *r1k};
    } else {
        loss_points = {*t1k, *td0, 0, *rd0, *r1k};
    }
    const double mid_local = wrapHour(hour + mid.lon_east_deg / 15);
    const double ssn = std::min(circuit.ssn, kAbsorptionSsnCap);
    const double pt = circuit.tx_power_dbw - 30;  // dB(1 kW)

    // What each loss point gives every mode alike, formed once.
    struct LossPoint {
        double sun_factor = 0;  // ATnoon F(chi) / F(chi_noon)
        double foE = 0;
        double fl = 0;
        double lh_short = 0, lh_long = 0;  // hops up to 2500 km, longer
    };
    std::array<LossPoint, 5> lp{};
    for (std::size_t i = 0; i < loss_points.size(); ++i) {
        const PathPoint& p = pts[loss_points[i]];
        const double pexp = diurnalExponent(p.lat_deg, p.dip100_deg * kRad, month);
        // The sun's zenith angle at local noon is the latitude minus the sun's declination, and
        // sun.lat_deg is where the sun stands overhead.
        const double noon_chi = std::fabs(p.lat_deg - sun.lat_deg);
        lp[i].sun_factor = atNoon(p.lat_deg, month) * zenithFactor(p.zenith_deg, pexp) /
                           zenithFactor(noon_chi, pexp);
        lp[i].foE = p.layers.foE_mhz;
        lp[i].fl = std::fabs(p.fh100_mhz * std::sin(p.dip100_deg * kRad));
        // The table has one half for hops up to 2500 km and one for longer hops; 2500 and 2501
        // pick one from each.
        lp[i].lh_short = lhAt(p, 2500, mid_local, month);
        lp[i].lh_long = lhAt(p, 2501, mid_local, month);
    }

    // Adds one mode with its losses to the trace. A mode with used = false is still recorded in
    // full, but the sums and the choice of the strongest mode pass over it.
    const auto addMode = [&](bool e_layer, int n, double height, double basic_muf, double screening,
                             bool used) {
        ModeTrace m;
        m.hops = n;
        m.name = std::to_string(n) + (e_layer ? "E" : "F2");
        m.hop_km = d / n;
        m.height_km = height;
        const double el = elevationRad(m.hop_km, height);
        m.elevation_deg = el / kRad;
        m.basic_muf_mhz = basic_muf;
        m.screening_mhz = screening;
        m.used = used;
        m.slant_km = slantKm(n, m.hop_km, el);
        const double i110 = incidenceRad(el, kEHeightKm);
        // The equivalent vertical frequency, which can be set against foE: at an angle of
        // incidence of 60 degrees it is half of f.
        const double fv = f * std::cos(i110);
        double at = 0, fl = 0, lh = 0;
        for (std::size_t i = 0; i < loss_points.size(); ++i) {
            const LossPoint& p = lp[i];
            // Without an E layer the factor takes the value that it has well above the layer.
            const double phi = p.foE > 0 ? penetrationFactor(fv / p.foE) : 1.0;
            at += p.sun_factor * phi;
            fl += p.fl;
            lh += m.hop_km <= 2500 ? p.lh_short : p.lh_long;
        }
        const double k = static_cast<double>(loss_points.size());
        m.absorption_term = at / k;
        m.fl_mhz = fl / k;
        m.lh_db = lh / k;
        // The averaged term stands for one hop, hence the factor n. Absorption falls roughly with
        // the square of the frequency and rises for flat rays, whose cosine is small.
        m.li_db = n * (1 + 0.0067 * ssn) * m.absorption_term /
                  ((f + m.fl_mhz) * (f + m.fl_mhz) * std::cos(i110));
        // No ratio can be formed without a MUF, so the mode gets the same figures that cap the
        // losses below.
        if (basic_muf <= 0) {
            m.lm_db = e_layer ? 58 : (d <= 3000 ? 60 : 80);
        } else if (f > basic_muf) {
            // The loss starts with a step just above the MUF. At 1.25 times the MUF an E mode
            // loses 28 dB, an F2 mode 23 dB up to 3000 km and 25.5 dB beyond.
            const double r = f / basic_muf - 1;
            if (e_layer)
                m.lm_db = std::min(46 * std::sqrt(r) + 5, 58.0);
            else if (d <= 3000)
                m.lm_db = std::min(36 * std::sqrt(r) + 5, 60.0);
            else
                m.lm_db = std::min(70 * r + 8, 80.0);
        }
        // Counts the ground reflections between hops, so a single hop has none.
        m.lg_db = 2.0 * (n - 1);
        m.lz_db = kLzDb;
        m.lb_db = 32.45 + 20 * std::log10(f) + 20 * std::log10(m.slant_km) + m.li_db + m.lm_db +
                  m.lg_db + m.lh_db + m.lz_db;
        // The 20 * log10(f) cancels the one inside lb_db, so the field depends on frequency only
        // through the other losses and the antenna.
        m.ew_dbuvm = 136.6 + pt + gainOf(circuit.tx_antenna, m.elevation_deg, f) +
                     20 * std::log10(f) - m.lb_db;
        m.power_dbw = m.ew_dbuvm + gainOf(circuit.rx_antenna, m.elevation_deg, f) -
                      20 * std::log10(f) - 107.2;
        t.modes.push_back(std::move(m));
    };

    // E modes up to 4000 km: the lowest order the horizon allows and two above it.
    if (d <= 4000) {
        const double e_horizon = std::min(horizonHopKm(min_el, kEHeightKm), 2000.0);
        const int ne = static_cast<int>(std::ceil(d / e_horizon - 1e-9));
        // The weaker of the two points limits the E modes, while the screening further down takes
        // the stronger one.
        const double foe = d <= 2000 ? mid.layers.foE_mhz
                                     : std::min(pts[*t1k].layers.foE_mhz, pts[*r1k].layers.foE_mhz);
        for (int n = ne; n < ne + 3; ++n) {
            const double i110 = incidenceRad(elevationRad(d / n, kEHeightKm), kEHeightKm);
            // E modes have no screening frequency and are always counted.
            addMode(true, n, kEHeightKm, foe / std::cos(i110), 0, true);
        }
    }
    // F2 modes, each screened where the E layer reflects its frequency first.
    const double screen_foe = d <= 2000 ? mid.layers.foE_mhz
                              : d <= 4000
                                  ? std::max(pts[*t1k].layers.foE_mhz, pts[*r1k].layers.foE_mhz)
                                  : 0;
    for (int n = n0; n < n0 + 6; ++n) {
        double fs = 0;
        if (screen_foe > 0) {
            const double i110 = incidenceRad(elevationRad(d / n, hr_f2), kEHeightKm);
            // The E layer's MUF at this ray's angle, with 5 % added. Up to that frequency the ray
            // would be turned back before it reaches the F2 layer. Beyond 4000 km fs stays 0 and
            // no mode is screened.
            fs = 1.05 * screen_foe / std::cos(i110);
        }
        addMode(false, n, hr_f2, f2_muf[static_cast<std::size_t>(n - n0)], fs, fs < f);
    }

    // Modes add as powers: two of equal strength come out 3 dB above one.
    double sum = 0;
    for (const ModeTrace& m : t.modes)
        if (m.used) sum += std::pow(10.0, m.ew_dbuvm / 10);
    t.es_dbuvm = sum > 0 ? 10 * std::log10(sum) : kNoField;

    // The MUFs: of the lowest-order modes of each layer.
    PathField& out = t.field;
    const ModeTrace* e0mode = nullptr;
    const ModeTrace* f0mode = nullptr;
    for (const ModeTrace& m : t.modes) {
        // The last letter of the name tells the layer, and the first match has the fewest hops.
        // f0mode is always found, since six F2 modes were added; e0mode stays null beyond 4000 km.
        if (!e0mode && m.name.back() == 'E') e0mode = &m;
        if (!f0mode && m.name.back() == '2') f0mode = &m;
    }
    const bool day = mid.zenith_deg < 90;
    const int mm = mid.lat_deg < 0 ? (month + 5) % 12 + 1 : month;
    const int season = (mm >= 11 || mm <= 2) ? 0 : (mm >= 5 && mm <= 8) ? 2 : 1;
    const double eirp = circuit.tx_power_dbw + gainOf(circuit.tx_antenna, f0mode->elevation_deg, f);
    const double f2op = f0mode->basic_muf_mhz * operationalRatio(eirp, season, day);
    out.basic_muf_mhz = f0mode->basic_muf_mhz;
    out.op_muf_mhz = f2op;
    // The month's deciles scale the basic MUF; mid-path's hold for every F2 mode.
    const F2Deciles dec =
        f2DecilesAt(builtInCoefficients(month), mid.lat_deg, mid.lon_east_deg, hour, circuit.ssn);
    out.op_muf10_mhz = f0mode->basic_muf_mhz * dec.upper;
    out.op_muf90_mhz = f0mode->basic_muf_mhz * dec.lower;
    // The path's MUF is the larger of the two layers'. The E mode's basic MUF also serves as its
    // operational one.
    if (e0mode) {
        out.basic_muf_mhz = std::max(out.basic_muf_mhz, e0mode->basic_muf_mhz);
        out.op_muf_mhz = std::max(out.op_muf_mhz, e0mode->basic_muf_mhz);
        out.op_muf10_mhz = std::max(out.op_muf10_mhz, e0mode->basic_muf_mhz * kEUpper);
        out.op_muf90_mhz = std::max(out.op_muf90_mhz, e0mode->basic_muf_mhz * kELower);
    }
    // The strongest mode names the path's.
    const ModeTrace* best = nullptr;
    double power_sum = 0;
    for (const ModeTrace& m : t.modes) {
        if (!m.used) continue;
        // Summed apart from es_dbuvm because the receiving antenna's gain differs with the mode's
        // elevation.
        power_sum += std::pow(10.0, m.power_dbw / 10);
        if (!best || m.power_dbw > best->power_dbw) best = &m;
    }
    out.field_dbuvm = t.es_dbuvm;
    if (best) {
        out.mode = best->name;
        out.hops = best->hops;
        out.takeoff_deg = best->elevation_deg;
        out.signal_dbw = 10 * std::log10(power_sum);
    } else {
        out.signal_dbw = kNoField;
    }
}

// The order matters: the bearing and distance, including the long-path change, must be final
// before formComposite places its points.
PathSetup::PathSetup(const Circuit& circuit, LayerSource layers, DaySource day) {
    auto impl = std::make_shared<Impl>();
    impl->circuit = circuit;
    impl->layers = std::move(layers);
    impl->day = std::move(day);
    impl->tx = {circuit.tx_lat_deg, wrapLon(circuit.tx_lon_east_deg)};
    impl->rx = {circuit.rx_lat_deg, wrapLon(circuit.rx_lon_east_deg)};
    const double short_km = distanceKm(impl->tx, impl->rx);
    // Stations at the same spot have no bearing, so 0 is taken.
    impl->bearing = short_km > 0 ? bearingDeg(impl->tx, impl->rx) : 0;
    impl->distance = short_km;
    if (circuit.long_path) {
        // The other way round the great circle of about 40030 km: a short path of 10000 km becomes
        // about 30030 km. The bearing may pass 180 here, which does no harm since travel only
        // takes its sine and cosine.
        impl->distance = 2 * kPi * kEarthKm - short_km;
        impl->bearing += 180;
    }
    // A path too short to take apart is taken as a short hop.
    impl->distance = std::max(impl->distance, 1.0);
    // The limit must match the one in trace, which reads the composite figures for any path over
    // 7000 km.
    if (impl->distance > 7000) impl->formComposite();
    impl_ = std::move(impl);
}

PathTrace PathSetup::trace(double hour_utc, double freq_mhz) const {
    const Impl& m = *impl_;
    PathTrace t;
    t.distance_km = m.distance;
    const double d = m.distance;
    const double hour = wrapHour(hour_utc);
    // Whole hours take the sun from the prepared table. Rounding can give 24, which the remainder
    // turns into 0.
    const double whole = std::round(hour);
    const SubsolarPoint sun = std::fabs(hour - whole) < 1e-9
                                  ? sunAtWholeHour(m.circuit.month, static_cast<int>(whole) % 24)
                                  : sunOf(m.circuit.month, hour);
    // At exactly 7000 km only rayHop runs, and from 9000 km only compositeAt.
    if (d < 9000) m.rayHop(t, hour, freq_mhz, sun);
    if (d > 7000) m.compositeAt(t, hour, freq_mhz);
    if (d <= 7000) return t;

    PathField& out = t.field;
    const double grx = lowGainOf(m.circuit.rx_antenna, freq_mhz);
    if (d >= 9000) {
        out = PathField{};
        out.mode = std::to_string(m.hops_m) + "F2";
        out.hops = m.hops_m;
        out.takeoff_deg = m.elevation_m / kRad;
        // The basic MUF here is the lower of the two ends' values without the factor k, while the
        // operational MUF is fM, which includes it.
        out.basic_muf_mhz = interpolateDay(m.fbm_low, hour);
        out.op_muf_mhz = t.fm_mhz;
        const LatLon mid = m.pointAt(d / 2);
        const F2Deciles dec = f2DecilesAt(builtInCoefficients(m.circuit.month), mid.lat, mid.lon,
                                          hour, m.circuit.ssn);
        out.op_muf10_mhz = out.basic_muf_mhz * dec.upper;
        out.op_muf90_mhz = out.basic_muf_mhz * dec.lower;
        out.field_dbuvm = t.el_dbuvm;
    } else {
        // Between 7000 and 9000 km: the two methods' fields blended on a 1/100 dB scale.
        const double xs = std::pow(10.0, t.es_dbuvm / 100), xl = std::pow(10.0, t.el_dbuvm / 100);
        // At 7000 km this is the ray-hop field, at 9000 km the composite one. At 8000 km, fields
        // of 0 and 20 dB give a mean of 1.292 and so about 11.1 dB. The mode name, hops and MUFs
        // stay as rayHop set them.
        out.field_dbuvm = 100 * std::log10(xs + (d - 7000) / 2000 * (xl - xs));
    }
    // A composite or blended field has no single mode whose elevation could be used, so the
    // largest low-angle gain is taken. This replaces the signal power that rayHop wrote.
    out.signal_dbw = out.field_dbuvm + grx - 20 * std::log10(freq_mhz) - 107.2;
    return t;
}

PathField PathSetup::at(double hour_utc, double freq_mhz) const {
    return trace(hour_utc, freq_mhz).field;
}

const Circuit& PathSetup::circuit() const {
    return impl_->circuit;
}

double PathSetup::distance_km() const {
    return impl_->distance;
}

}  // namespace mvx::p533
