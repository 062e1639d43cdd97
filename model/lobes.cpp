/*
 * Computes the elevation angles at which an antenna over ground has its lobes and nulls, and how
 * far one hop reaches at each. lobesAndNulls steps through the segments and passes each angle to
 * lobeHopDistance twice, once per layer height. Rows carry no text: the segment number in a row is
 * what lobeLabel takes.
 */
#include "model/lobes.h"

#include <cmath>

#include "base/run_error.h"
#include "geometry/numeric.h"

namespace mvx {

namespace {

constexpr float kHeightFactor = 0.366f;  // 90 / 0.366 = 245.9 ft, a quarter wave at 1 MHz
constexpr float kQuarterWaveTerm = 90;
constexpr float kInvEarthRadius = 0.000157f;    // 1/km
constexpr float kKmPerHalfHopDegree = 222.26f;  // 2 * 111.13
constexpr float kKmPerMile = 1.609344f;

}  // namespace

const std::array<LobeLabel, 12> kLobeLabels = {{
    {"1ST PEAK", "1ST NULL"},
    {"1ST NULL", "1ST PEAK"},
    {"2ND PEAK", "2ND NULL"},
    {"2ND NULL", "2ND PEAK"},
    {"3RD PEAK", "3RD NULL"},
    {"3RD NULL", "3RD PEAK"},
    {"4TH PEAK", "4TH NULL"},
    {"4TH NULL", "4TH PEAK"},
    {"5TH PEAK", "5TH NULL"},
    {"5TH NULL", "5TH PEAK"},
    {"6TH PEAK", "6TH NULL"},
    {"6TH NULL", "6TH PEAK"},
}};

const LobeLabel& lobeLabel(int s) {
    // Tested before the cast, since s = 0 would otherwise become a huge unsigned index.
    if (s < 1 || s > 12) throw RuntimeError(err::kSubscriptOutOfRange);
    return kLobeLabels[static_cast<std::size_t>(s - 1)];
}

HopDistance lobeHopDistance(float theta_rad, float h_km) {
    const float a = ACOS1(static_cast<float>(std::cos(static_cast<double>(theta_rad)) /
                                             (static_cast<double>(h_km) * kInvEarthRadius + 1)));
    const float angle_deg = static_cast<float>(static_cast<double>(a) / kDegToRad);
    HopDistance d;
    d.km = static_cast<float>(
        (static_cast<double>(angle_deg) - static_cast<double>(theta_rad) / kDegToRad) *
        kKmPerHalfHopDegree);
    d.miles = static_cast<float>(static_cast<double>(d.km) / kKmPerMile);
    return d;
}

LobeTable lobesAndNulls(float height_ft, float freq_mhz, int nlobes, float he_km, float hf2_km) {
    float hw = kHeightFactor * height_ft;
    if (hw == 0) hw = EPS;
    LobeTable t;
    const int segments = 2 * nlobes;
    // For 50 ft at 14 MHz hw is 18.3 and x runs 0.351, 0.703, 1.054: two rows, then exhausted. The
    // second bound keeps segment numbers within the label table.
    for (int s = 1; s <= segments && s <= static_cast<int>(kLobeLabels.size()); ++s) {
        LobeRow row;
        row.segment = s;
        // s quarter waves over the height: the sine of the segment's angle.
        row.x = static_cast<float>(static_cast<double>(kQuarterWaveTerm) * s /
                                   (static_cast<double>(freq_mhz) * hw));
        // Negated so that a NaN x ends the table too.
        if (!(row.x < 1)) {
            t.exhausted = true;
            break;
        }
        row.theta_rad = ASIN1(row.x);
        row.deg = static_cast<float>(static_cast<double>(row.theta_rad) / kDegToRad);
        row.ehop_mi = lobeHopDistance(row.theta_rad, he_km).miles;
        row.fhop_mi = lobeHopDistance(row.theta_rad, hf2_km).miles;
        t.rows.push_back(row);
    }
    return t;
}

}  // namespace mvx
