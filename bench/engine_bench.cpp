// The prediction engine alone, into a sink that discards the rows: one 24-hour
// summary table, and one single-time ten-mode search, over the nine amateur
// bands on the East Coast (USA) to Western Europe path.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/math/path.h"
#include "geometry/presets.h"
#include "model/hops.h"
#include "reports/engine.h"

namespace mvx {
namespace {

constexpr float kBands[] = {1.8f, 3.5f, 7.0f, 10.1f, 14.0f, 18.1f, 21.0f, 24.9f, 28.0f};

CurrentVariables deliveredPath() {
    CurrentVariables cv;
    const Preset& tx = presetNumber(4);   // East Coast (USA)
    const Preset& rx = presetNumber(14);  // Western Europe
    cv.TXLATIN = tx.lat;
    cv.TXLONIN = tx.lon;
    cv.RXLATIN = rx.lat;
    cv.RXLONIN = rx.lon;
    cv.PATHCH = "S";
    LOCCONVERT(cv);
    PATHDIST(cv);
    BEARING(cv);
    cv.SSN = 100;
    cv.HF2 = cv.SSN / 2 + 275;
    cv.HE = 115;
    cv.MINELE = 3;
    const FhopSearchResult fs = FHOPSEARCH(cv.MINELE, cv.PATHANG, cv.HF2, "Y");
    cv.MINELE2 = fs.MINELE2;
    cv.MINFHOP = fs.MINFHOP;
    cv.FHOPANG = fs.FHOPANG;
    cv.ANTTX = "D";
    cv.ANTRX = "D";
    cv.BW = 3000;
    cv.TXPWR = 0.1f;
    cv.TXPWRDBK = static_cast<float>(10 * std::log(0.1) / std::log(10.0));
    cv.SNRREQ = 10;
    cv.RXNOISECODE = 2;
    for (int i = 1; i <= 9; ++i) cv.FREQ[i] = kBands[i - 1];
    cv.NFREQ = 9;
    cv.MONTHS[1] = 6;
    cv.NMONTHS = 1;
    cv.FILE24 = "N";
    cv.DISPANS = "C";
    cv.SUMMARYSEEN = 1;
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
