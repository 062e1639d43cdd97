#pragma once
// The path: control points, MUFs, E-layer screening and the median field
// strength (the ray-hop method up to 7000 km, the composite mode method
// beyond 9000 km and the interpolation between).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "p533/circuit.h"
#include "p533/ionosphere.h"

namespace mvx::p533 {

// What the path gives at one hour and frequency.
struct PathField {
    std::string mode;          // the strongest mode: "1F2", "2E", ...; "" when none
    int hops = 0;              // its hops
    double takeoff_deg = 0;    // its elevation angle
    double basic_muf_mhz = 0;  // the path's basic MUF
    double op_muf_mhz = 0;     // operational MUF (median)
    double op_muf10_mhz = 0;   // the basic MUF exceeded on 10 % of days
    double op_muf90_mhz = 0;   // the basic MUF exceeded on 90 % of days
    double field_dbuvm = 0;    // median resultant field strength Ew, dB(uV/m)
    double signal_dbw = 0;     // median available receiver power, dBW
};

// The month's F2 deciles as ratios to the median at a point and UTC hour.
struct F2Deciles {
    double upper = 1, lower = 1;
};
F2Deciles f2DecilesAt(const Coefficients& month, double lat_deg, double lon_east_deg,
                      double hour_utc, double ssn);

// The ionosphere at a point and UTC hour (lat north, lon EAST, degrees).
using LayerSource =
    std::function<LayerFigures(double lat_deg, double lon_east_deg, double hour_utc)>;

// foF2 and M(3000)F2 at one point at the 24 whole UTC hours 0..23, for the
// composite method's day-long view of its two control points.
struct F2Day {
    std::array<double, 24> foF2_mhz{}, m3000f2{};
};
using DaySource = std::function<F2Day(double lat_deg, double lon_east_deg)>;

// The built-in maps' foF2 and M(3000)F2 at a point through the day.
F2Day f2DayAt(const Coefficients& month, double lat_deg, double lon_east_deg, double ssn);

// Every intermediate figure of one hour and frequency, for checking by hand.
struct PathPoint {
    std::string name;  // "M", "T+1000", "R-d0/2" ...
    double from_tx_km = 0;
    double lat_deg = 0, lon_east_deg = 0;
    LayerFigures layers;  // at the hour asked
    double fh300_mhz = 0, fh100_mhz = 0, dip100_deg = 0;
    double zenith_deg = 0;  // the sun's zenith angle at the hour
};

struct ModeTrace {
    std::string name;  // "1E", "2F2" ...
    int hops = 0;
    double hop_km = 0, height_km = 0, elevation_deg = 0;
    double basic_muf_mhz = 0;
    double screening_mhz = 0;    // E-layer screening frequency (F2 modes; 0: none)
    bool used = false;           // enters the sum (not screened, within the modes considered)
    double slant_km = 0;         // virtual slant range p'
    double absorption_term = 0;  // mean of ATnoon phi_n F(chi)/F(chi_noon) over the points
    double fl_mhz = 0;           // mean longitudinal gyrofrequency, 100 km
    double li_db = 0, lm_db = 0, lg_db = 0, lh_db = 0, lz_db = 0, lb_db = 0;
    double ew_dbuvm = 0, power_dbw = 0;
};

struct PathTrace {
    double distance_km = 0;
    double dmax_km = 0;  // 0 where the ray-hop method is not used
    std::vector<PathPoint> points;
    std::vector<ModeTrace> modes;
    double es_dbuvm = 0;  // ray-hop resultant (paths up to 9000 km)
    // The composite mode method (paths over 7000 km).
    int hops_m = 0, hops_l = 0;
    double elevation_m_deg = 0, slant_m_km = 0, e0 = 0, gap_db = 0, fh_mhz = 0;
    double fm_mhz = 0, fl_mhz = 0, el_dbuvm = 0;
    PathField field;
};

// A path prepared once for its geometry and month (the control points and
// their ionospheres at every hour), then asked for any hour and frequency.
class PathSetup {
  public:
    // On the built-in monthly maps.
    explicit PathSetup(const Circuit& circuit);
    // On any ionosphere (tests give the control points' figures by hand);
    // `day` where a whole day at a point comes cheaper than 24 hours asked
    // one by one (the same figures as `layers` at those hours).
    PathSetup(const Circuit& circuit, LayerSource layers, DaySource day = {});
    PathField at(double hour_utc, double freq_mhz) const;
    PathTrace trace(double hour_utc, double freq_mhz) const;

    const Circuit& circuit() const;
    double distance_km() const;  // along the path taken (the long one when asked)

    struct Impl;  // the control points and whatever else is formed once

  private:
    std::shared_ptr<const Impl> impl_;
};

}  // namespace mvx::p533
