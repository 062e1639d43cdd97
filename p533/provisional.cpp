// Throwaway stand-ins until the real parts land; removed at merge.
#include <cmath>
#include <numbers>

#include "p533/coefficients.h"
#include "p533/ionosphere.h"
#include "p533/noise.h"
#include "p533/path_field.h"

namespace mvx::p533 {

struct PathSetup::Impl {
    Circuit circuit;
    double distance_km = 0;
};

PathSetup::PathSetup(const Circuit& circuit) {
    constexpr double kDeg = std::numbers::pi / 180.0;
    const double a = circuit.tx_lat_deg * kDeg, b = circuit.rx_lat_deg * kDeg;
    const double dl = (circuit.rx_lon_east_deg - circuit.tx_lon_east_deg) * kDeg;
    const double c = std::sin(a) * std::sin(b) + std::cos(a) * std::cos(b) * std::cos(dl);
    double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
    if (circuit.long_path) angle = 2 * std::numbers::pi - angle;
    auto impl = std::make_shared<Impl>();
    impl->circuit = circuit;
    impl->distance_km = angle * 6371.0;
    impl_ = std::move(impl);
}

const Circuit& PathSetup::circuit() const {
    return impl_->circuit;
}

double PathSetup::distance_km() const {
    return impl_->distance_km;
}

PathField PathSetup::at(double hour_utc, double freq_mhz) const {
    const Circuit& c = impl_->circuit;
    const double d = std::fmax(impl_->distance_km, 50.0);
    const double mid_lon = (c.tx_lon_east_deg + c.rx_lon_east_deg) / 2;
    const double mid_lat = (c.tx_lat_deg + c.rx_lat_deg) / 2;
    const LayerFigures l =
        layersAt(builtInCoefficients(c.month), c.month, mid_lat, mid_lon, hour_utc, c.ssn);
    PathField p;
    p.hops = static_cast<int>(std::ceil(d / 3500.0));
    p.mode = std::to_string(p.hops) + "F2";
    const double hop = d / p.hops / 6371.0;
    p.takeoff_deg = std::atan((std::cos(hop / 2) - 6371.0 / 6671.0) / std::sin(hop / 2)) * 180.0 /
                    std::numbers::pi;
    p.basic_muf_mhz = l.foF2_mhz * l.m3000f2 * std::fmin(1.0, 0.4 + d / p.hops / 5000.0);
    p.op_muf_mhz = 1.1 * p.basic_muf_mhz;
    p.op_muf10_mhz = 1.15 * p.op_muf_mhz;
    p.op_muf90_mhz = 0.85 * p.op_muf_mhz;
    const double gt = c.tx_antenna ? c.tx_antenna->gainDbi(p.takeoff_deg, freq_mhz) : 0.0;
    const double gr = c.rx_antenna ? c.rx_antenna->gainDbi(p.takeoff_deg, freq_mhz) : 0.0;
    const double absorption =
        p.hops * (l.foE_mhz > 1 ? 600.0 : 60.0) / ((freq_mhz + 1) * (freq_mhz + 1));
    const double ratio = freq_mhz / p.op_muf_mhz;
    const double above = ratio > 1 ? 130.0 * (ratio - 1) * (ratio - 1) : 0.0;
    p.field_dbuvm = 136.6 + (c.tx_power_dbw - 30) + gt - 20 * std::log10(d) - absorption - above;
    p.signal_dbw = p.field_dbuvm + gr - 20 * std::log10(freq_mhz) - 107.2;
    return p;
}

}  // namespace mvx::p533
