#pragma once
// Lobes and nulls of a horizontal and a vertical antenna over perfectly
// conducting ground, with the ground distance of one E hop and one F hop at
// each angle.
#include <array>
#include <string_view>
#include <vector>

namespace mvx {

// Segment labels, indexed by segment 1..12 (index 0 is segment 1). Constant
// data: nothing needs loading at start-up.
struct LobeLabel {
    std::string_view horiz;  // "HORIZ Ant" column
    std::string_view vert;   // "VERT Ant" column
};
extern const std::array<LobeLabel, 12> kLobeLabels;
// Label pair of segment s (1..12); throws RuntimeError 9 outside that range.
const LobeLabel& lobeLabel(int s);

// Ground distance of one hop whose ray leaves the ground at theta_rad
// (radians) and is reflected at height h_km: a = ACOS1(cos(theta) /
// (h * 0.000157 + 1)), km = (a / 0.017453 - theta / 0.017453) * 222.26.
struct HopDistance {
    float km = 0;
    float miles = 0;  // km / 1.609344
};
HopDistance lobeHopDistance(float theta_rad, float h_km);

// One segment of the table.
struct LobeRow {
    int segment = 0;      // s, 1..12
    float x = 0;          // 90 s / (f hw): sine of the elevation angle
    float theta_rad = 0;  // ASIN1(x)
    float deg = 0;        // theta / 0.017453
    float ehop_mi = 0;    // one E hop at HE, statute miles
    float fhop_mi = 0;    // one F hop at HF2, statute miles
};

struct LobeTable {
    std::vector<LobeRow> rows;
    // True when the list stopped early because a segment would need a sine of
    // 1 or more ("NO MORE LOBES/NULLS").
    bool exhausted = false;
};

// Inputs: height_ft, antenna height in feet (above 0); freq_mhz (1.8..30);
// nlobes, lobes wanted (1..6, giving up to 2*nlobes segments); he_km and
// hf2_km, the E and F2 layer heights. hw = 0.366 * height_ft, replaced by EPS
// when 0. Segments stop at the first x >= 1.
LobeTable lobesAndNulls(float height_ft, float freq_mhz, int nlobes, float he_km, float hf2_km);

}  // namespace mvx
