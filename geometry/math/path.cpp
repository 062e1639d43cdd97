/*
 * Fills the shared record with the great-circle figures between two stations. LOCCONVERT has to
 * run first, because the angle and bearing routines read the working positions it leaves. The
 * angle then comes from LACALC inside PATHDIST, or from pathAngleByAcos with finishPathDist called
 * later; both routes go through pathDistances. BEARING follows, since it relies on PATHCH as
 * normalised there.
 */
#include "geometry/math/path.h"

#include <cmath>

#include "geometry/math/numeric.h"
#include "main/numtext.h"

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

bool isLongPath(const CurrentVariables& cv) {
    return cv.PATHCH == "L";
}

}  // namespace

void pathDistances(CurrentVariables& cv) {
    if (isLongPath(cv)) {
        // The turn overwrites PATHANG, so each call needs a fresh short-path angle: 90 becomes
        // 270, and a second call would make it 90 again.
        cv.PATHANG = static_cast<float>(360.0 - cv.PATHANG);
        cv.PATHTXT = " (L PATH)";
    }
    cv.DISTKM = static_cast<float>(static_cast<double>(kKmPerDegree) * cv.PATHANG);
    // The roundings act on the stored single-precision length.
    cv.DISTKMR = static_cast<float>(floorInt(static_cast<double>(cv.DISTKM) + 0.5));
    // Worked from the unrounded kilometres, not DISTKMR: 90 degrees give 9999.9 km, about 6213.65
    // miles, stored as 6214.
    cv.DISTMI = static_cast<float>(floorInt(static_cast<double>(cv.DISTKM) / kKmPerMile + 0.5));
    // Any choice other than L is stored as S, because BEARING turns the course for everything that
    // is not S.
    if (!isLongPath(cv)) {
        cv.PATHTXT = " (S PATH)";
        cv.PATHCH.assign(1, 'S');
    }
}

void LACALC(float lat1, float lat2, float lon1, float lon2, float& angle) {
    float x = pathCosine(lat1, lat2, lon1, lon2);
    // Its own copy of the clamped arcsine, with the same 1E-7 margin.
    const float limit = 1.0f - 1E-7f;
    // Identical or opposite points give a cosine near 1 or -1; the clamp keeps the square root
    // below from reaching zero.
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

    // The divisor shrinks to zero for a start at a pole or for coincident or opposite points; eps
    // keeps the quotient finite.
    float q = static_cast<float>(cos1 * std::sin(static_cast<double>(d)));
    if (std::fabs(q) <= eps) q = eps;
    const float g = static_cast<float>((sin2 - sin1 * k) / q);

    float course;
    // g is the cosine of the course. Rounding can carry it past 1 or -1, so those ends are set
    // directly to due north and due south.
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

void LOCCONVERT(CurrentVariables& cv) {
    cv.TXLATD = cv.TXLATIN;
    cv.TXLOND = cv.TXLONIN;
    cv.RXLATD = cv.RXLATIN;
    cv.RXLOND = cv.RXLONIN;
    // Two stations at one place would give a path of length zero.
    const float dlat = cv.TXLATIN - cv.RXLATIN;
    const float dlon = cv.TXLONIN - cv.RXLONIN;
    if (std::fabs(dlat) < kCoincidenceDeg && std::fabs(dlon) < kCoincidenceDeg) {
        cv.RXLOND = cv.RXLOND + kCoincidenceDeg;
    }
    // Truncated after the nudge, so the two-decimal copies describe the same receiver position as
    // the working ones.
    cv.TXLAT = TRUNC2(cv.TXLATD);
    cv.TXLON = TRUNC2(cv.TXLOND);
    cv.RXLAT = TRUNC2(cv.RXLATD);
    cv.RXLON = TRUNC2(cv.RXLOND);
}

void PATHDIST(CurrentVariables& cv) {
    LACALC(cv.TXLATD, cv.RXLATD, cv.TXLOND, cv.RXLOND, cv.PATHANG);
    pathDistances(cv);
}

void BEARING(CurrentVariables& cv) {
    float b = 0;
    LATLON(cv.TXLATD, cv.TXLOND, cv.RXLATD, cv.RXLOND, EPS, b);
    if (cv.PATHCH != "S") {
        // Either branch gives the opposite direction: 90 becomes 270 and 270 becomes 90. Exactly
        // 180 becomes 360, not 0.
        b = static_cast<float>(b <= 180 ? std::fabs(180.0 + b) : std::fabs(180.0 - b));
    }
    cv.BRNGEXACT = b;
    cv.BRNG = static_cast<float>(roundHalfEven(b));
    // Derived from the rounded bearing, so the two whole-degree figures differ by exactly 180: 45
    // gives -135, then 225.
    cv.BACKBRNG = cv.BRNG - 180;
    if (cv.BACKBRNG < 0) cv.BACKBRNG += 360;
}

void runPathRoutines(CurrentVariables& cv) {
    LOCCONVERT(cv);
    PATHDIST(cv);
    BEARING(cv);
}

void pathAngleByAcos(CurrentVariables& cv) {
    const float x = pathCosine(cv.TXLATD, cv.RXLATD, cv.TXLOND, cv.RXLOND);
    cv.PATHANG = static_cast<float>(static_cast<double>(ACOS1(x)) * kRad);
}

float hopFlagFor(float dist_km) {
    // A path of exactly 2290 km still counts as one hop.
    return dist_km > kSingleHopLimitKm ? 2.0f : 0.0f;
}

void finishPathDist(CurrentVariables& cv) {
    pathDistances(cv);
    // Judged on the length after the long-path turn, hence after pathDistances.
    cv.HOPFLAG = hopFlagFor(cv.DISTKM);
    BEARING(cv);
}

}  // namespace mvx
