// The second model's path: one map cell (its setup and one hour and
// frequency), the way a coverage map asks it, across a 2-degree grid.
#include <benchmark/benchmark.h>

#include "geometry/presets.h"
#include "p533/path_field.h"

namespace mvx {
namespace {

void p533Cell(benchmark::State& state) {
    const Preset& tx = presetNumber(4);
    p533::Circuit c;
    c.tx_lat_deg = tx.lat;
    c.tx_lon_east_deg = -tx.lon;  // presets are west positive
    c.month = 6;
    c.ssn = 100;
    c.tx_power_dbw = 20;  // 100 W
    int cell = 0;
    for (auto _ : state) {
        c.rx_lat_deg = -89 + 2 * ((cell / 180) % 90);
        c.rx_lon_east_deg = -179 + 2 * (cell % 180);
        ++cell;
        const p533::PathSetup path(c);
        benchmark::DoNotOptimize(path.at(14, 14.0));
    }
}
BENCHMARK(p533Cell)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mvx

BENCHMARK_MAIN();
