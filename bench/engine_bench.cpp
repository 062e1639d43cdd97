// The prediction engine alone, into a sink that discards the rows: one 24-hour
// summary table, and one single-time ten-mode search, over the nine amateur
// bands on the East Coast (USA) to Western Europe path.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "tests/support/prediction_path.h"

namespace mvx {
namespace {

// The delivered stations: East Coast (USA) to Western Europe.
CurrentVariables deliveredPath() {
    CurrentVariables cv;
    testing::setPath(cv, 4, 14);
    testing::setBands(cv);
    return cv;
}

void summaryTable(benchmark::State& state) {
    CurrentVariables cv = deliveredPath();
    for (int h = 0; h < 24; ++h) cv.TIMES[h + 1] = static_cast<float>(h);
    cv.NTIMES = 24;
    cv.TIMECHOICE = 28;
    cv.DISPTYPE[1] = 1;
    cv.DISPTYPE[2] = 0;
    NullRowSink sink;
    for (auto _ : state) {
        cv.SETUPFLAG = "Y";
        RUNPREDICTION(cv, sink);
        benchmark::DoNotOptimize(cv.MUFO);
    }
    state.SetLabel("24 hours x 9 frequencies, one mode each");
}
BENCHMARK(summaryTable)->Unit(benchmark::kMicrosecond);

void singleTimeTenModes(benchmark::State& state) {
    CurrentVariables cv = deliveredPath();
    cv.TIMES[1] = 12;
    cv.NTIMES = 1;
    cv.TIMECHOICE = 1;
    cv.MCHOICE = 10;
    cv.LASTMODES = 10;
    cv.HOPFLAG = 0;
    NullRowSink sink;
    for (auto _ : state) {
        cv.SETUPFLAG = "N";
        RUNPREDICTION(cv, sink);
        benchmark::DoNotOptimize(cv.MUFO);
    }
    state.SetLabel("12 UTC, 9 frequencies, up to 10 modes each");
}
BENCHMARK(singleTimeTenModes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mvx

BENCHMARK_MAIN();
