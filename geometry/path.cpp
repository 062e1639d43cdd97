#include "geometry/path.h"

#include <cmath>

#include "base/rounding.h"
#include "geometry/numeric.h"

namespace mvx {

namespace {

constexpr double kDeg = kDegToRad;
constexpr double kRad = kRadToDeg;
constexpr double kQuarter = kRightAngle;

// Cosine of the great-circle angle. Each product is stored in single precision
// before it is used, so both path routines see the same digits.
float pathCosine(float lat1, float lat2, float lon1, float lon2) {
    const float a = static_cast<float>(std::sin(kDeg * lat1) * std::sin(kDeg * lat2));
    const float b = static_cast<float>(std::cos(kDeg * lat1) * std::cos(kDeg * lat2));
    const float c = static_cast<float>(std::cos((static_cast<double>(lon1) - lon2) * kDeg));
    return static_cast<float>(static_cast<double>(b) * c + a);
}

}  // namespace

PathLength pathDistances(float pathang_deg, bool long_path) {
    PathLength p;
    p.PATHANG = long_path ? static_cast<float>(360.0 - pathang_deg) : pathang_deg;
    p.DISTKM = static_cast<float>(static_cast<double>(kKmPerDegree) * p.PATHANG);
    // The roundings act on the stored single-precision length.
    p.DISTKMR = static_cast<float>(floorInt(static_cast<double>(p.DISTKM) + 0.5));
    p.DISTMI = static_cast<float>(floorInt(static_cast<double>(p.DISTKM) / kKmPerMile + 0.5));
    return p;
}

void LACALC(float lat1, float lat2, float lon1, float lon2, float& angle) {
    float x = pathCosine(lat1, lat2, lon1, lon2);
    // Its own copy of the clamped arcsine, with the same 1E-7 margin.
    const float limit = 1.0f - 1E-7f;
    if (std::fabs(x) >= limit) x = x < 0 ? -limit : limit;
    const double xd = x;
    angle = static_cast<float>((kQuarter - std::atan(xd / std::sqrt(1.0 - xd * xd))) * kRad);
}

void LATLON(float lat1, float lon1, float lat2, float lon2, float eps, float& bearing) {
    const float limit = 1.0f - eps;
    const float phi1 = static_cast<float>(lat1 / kRad);
    const float phi2 = static_cast<float>(lat2 / kRad);
    const float delta = static_cast<float>((static_cast<double>(lon1) - lon2) * kDeg);

    // Trigonometry in double on the stored angles.
    const double sin1 = std::sin(static_cast<double>(phi1));
    const double cos1 = std::cos(static_cast<double>(phi1));
    const double sin2 = std::sin(static_cast<double>(phi2));
    const double cos2 = std::cos(static_cast<double>(phi2));
    const float k =
        static_cast<float>(sin1 * sin2 + cos1 * cos2 * std::cos(static_cast<double>(delta)));
    // The clamp acts on the square, so K keeps its sign.
    float s = static_cast<float>(static_cast<double>(k) * k);
    if (std::fabs(s) >= limit) s = limit;
    const float d =
        static_cast<float>(kQuarter - std::atan(k / std::sqrt(1.0 - static_cast<double>(s))));

    float q = static_cast<float>(cos1 * std::sin(static_cast<double>(d)));
    if (std::fabs(q) <= eps) q = eps;
    const float g = static_cast<float>((sin2 - sin1 * k) / q);

    float course;
    if (g >= 1) {
        course = 0;
    } else if (g <= -1) {
        course = static_cast<float>(180.0 / kRad);
    } else {
        float t = static_cast<float>(static_cast<double>(g) * g);
        if (std::fabs(t) >= limit) t = limit;
        course =
            static_cast<float>(kQuarter - std::atan(g / std::sqrt(1.0 - static_cast<double>(t))));
    }

    bearing = static_cast<float>(course * kRad);
    // A receiver west of the transmitter lies on the far side of north.
    if (std::sin(static_cast<double>(delta)) < 0) bearing = static_cast<float>(360.0 - bearing);
}

Positions LOCCONVERT(float txlat, float txlon, float rxlat, float rxlon) {
    Positions p;
    p.TXLATD = txlat;
    p.TXLOND = txlon;
    p.RXLATD = rxlat;
    p.RXLOND = rxlon;
    // Two stations at one place would give a path of length zero.
    const float dlat = txlat - rxlat;
    const float dlon = txlon - rxlon;
    if (std::fabs(dlat) < kCoincidenceDeg && std::fabs(dlon) < kCoincidenceDeg) {
        p.RXLOND = p.RXLOND + kCoincidenceDeg;
    }
    p.TXLAT = TRUNC2(p.TXLATD);
    p.TXLON = TRUNC2(p.TXLOND);
    p.RXLAT = TRUNC2(p.RXLATD);
    p.RXLON = TRUNC2(p.RXLOND);
    return p;
}

float PATHANGLE(const Positions& p) {
    float angle = 0;
    LACALC(p.TXLATD, p.RXLATD, p.TXLOND, p.RXLOND, angle);
    return angle;
}

Bearings BEARING(const Positions& p, bool long_path) {
    float b = 0;
    LATLON(p.TXLATD, p.TXLOND, p.RXLATD, p.RXLOND, EPS, b);
    if (long_path) {
        b = static_cast<float>(b <= 180 ? std::fabs(180.0 + b) : std::fabs(180.0 - b));
    }
    Bearings r;
    r.BRNGEXACT = b;
    r.BRNG = static_cast<float>(roundHalfEven(b));
    r.BACKBRNG = r.BRNG - 180;
    if (r.BACKBRNG < 0) r.BACKBRNG += 360;
    return r;
}

float pathAngleByAcos(const Positions& p) {
    const float x = pathCosine(p.TXLATD, p.RXLATD, p.TXLOND, p.RXLOND);
    return static_cast<float>(static_cast<double>(ACOS1(x)) * kRad);
}

float hopFlagFor(float dist_km) {
    return dist_km > kSingleHopLimitKm ? 2.0f : 0.0f;
}

}  // namespace mvx
