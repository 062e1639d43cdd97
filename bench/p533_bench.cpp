// The two models side by side on a coverage map of the delivered station
// (East Coast (USA), June, SSN 100, 14 UTC, 14 MHz): every cell of a 2-degree
// grid on one core, so the time per cell of each model compares directly.
#include <benchmark/benchmark.h>

#include "hf/map_compute.h"
#include "platform/worker_pool.h"
#include "tests/predict/map_fixture.h"

namespace mvx::predict {
namespace {

// Argument: the model (0 mvx, 1 p533).
void mapCells(benchmark::State& state) {
    const PredictionInput base = maptest::deliveredBase({14}, {14});
    MapSetup setup = maptest::deliveredSetup(Figure::Snr);
    setup.model = state.range(0) ? Model::P533 : Model::Mvx;
    const MapGrid grid = MapGrid::withStep(2);
    ThreadPool one(1);
    for (auto _ : state) {
        Result<MapValues> v = computeMap(base, setup, grid, one);
        benchmark::DoNotOptimize(v->value.data());
    }
    state.counters["per_cell"] = benchmark::Counter(
        static_cast<double>(grid.cells()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(modelName(setup.model)) + ", " + std::to_string(grid.cells()) +
                   " cells, one worker");
}
BENCHMARK(mapCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mvx::predict

BENCHMARK_MAIN();
