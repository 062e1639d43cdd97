#pragma once
// The path: control points, MUFs, E-layer screening and the median field
// strength (the ray-hop method up to 7000 km, the composite mode method
// beyond 9000 km and the interpolation between).
#include <memory>
#include <string>

#include "p533/circuit.h"

namespace mvx::p533 {

// What the path gives at one hour and frequency.
struct PathField {
    std::string mode;          // the strongest mode: "1F2", "2E", ...; "" when none
    int hops = 0;              // its hops
    double takeoff_deg = 0;    // its elevation angle
    double basic_muf_mhz = 0;  // the path's basic MUF
    double op_muf_mhz = 0;     // operational MUF (median)
    double op_muf10_mhz = 0;   // exceeded on 10 % of days
    double op_muf90_mhz = 0;   // exceeded on 90 % of days
    double field_dbuvm = 0;    // median resultant field strength Ew, dB(uV/m)
    double signal_dbw = 0;     // median available receiver power, dBW
};

// A path prepared once for its geometry and month (the control points and
// their ionospheres at every hour), then asked for any hour and frequency.
class PathSetup {
  public:
    explicit PathSetup(const Circuit& circuit);
    PathField at(double hour_utc, double freq_mhz) const;

    const Circuit& circuit() const;
    double distance_km() const;  // along the path taken (the long one when asked)

    struct Impl;  // the control points and whatever else is formed once

  private:
    std::shared_ptr<const Impl> impl_;
};

}  // namespace mvx::p533
