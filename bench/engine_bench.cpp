// The prediction engine alone, into a sink that discards the rows: one 24-hour
// summary table, and one single-time ten-mode search, over the nine amateur
// bands on the East Coast (USA) to Western Europe path.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "tests/support/prediction_path.h"

namespace mvx {
namespace {

// The delivered stations: East Coast (USA) to Western Europe.
PredictionInput deliveredPath() {
    PredictionInput in = testing::pathInput(4, 14);
    testing::setBands(in);
    return in;
}

void summaryTable(benchmark::State& state) {
    PredictionInput in = deliveredPath();
    for (int h = 0; h < 24; ++h) in.TIMES[h + 1] = static_cast<float>(h);
    in.NTIMES = 24;
    in.summary = true;
    in.MCHOICE = 1;
    in.LASTMODES = 1;
    in.DISPTYPE[1] = 1;
    NullRowSink sink;
    PredictionState st;
    for (auto _ : state) {
        runPrediction(in, st, sink);
        benchmark::DoNotOptimize(st.MUFO);
    }
    state.SetLabel("24 hours x 9 frequencies, one mode each");
}
BENCHMARK(summaryTable)->Unit(benchmark::kMicrosecond);

void singleTimeTenModes(benchmark::State& state) {
    PredictionInput in = deliveredPath();
    in.TIMES[1] = 12;
    in.NTIMES = 1;
    in.MCHOICE = 10;
    in.LASTMODES = 10;
    NullRowSink sink;
    PredictionState st;
    for (auto _ : state) {
        runPrediction(in, st, sink);
        benchmark::DoNotOptimize(st.MUFO);
    }
    state.SetLabel("12 UTC, 9 frequencies, up to 10 modes each");
}
BENCHMARK(singleTimeTenModes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mvx

BENCHMARK_MAIN();
