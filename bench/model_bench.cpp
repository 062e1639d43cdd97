// Per-call cost of the layer model and the control-point routine, the three
// calls the prediction walk makes for every quarter hop.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "geometry/numeric.h"
#include "model/hops.h"
#include "model/ionosphere.h"

namespace {

// A spread of control points, hours, months and sunspot numbers, so that every
// branch (summer, winter, polar cap, day and night foE) is taken.
struct Point {
    float lat, lon, ut, month, ssn;
};

std::array<Point, 64> makePoints() {
    std::array<Point, 64> p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const float k = static_cast<float>(i);
        p[i] = {-85 + 170 * (k / 63), static_cast<float>((i * 37) % 64) * (700.0f / 63) - 350,
                static_cast<float>((i * 7) % 25), static_cast<float>(1 + (i * 5) % 12),
                static_cast<float>((i * 13) % 300)};
    }
    return p;
}

const std::array<Point, 64> kPoints = makePoints();

void BM_FOFHCALC(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = kPoints[i++ & 63];
        benchmark::DoNotOptimize(mvx::FOFHCALC(p.lat, p.lon, p.ut, p.month, p.ssn, 325));
    }
}
BENCHMARK(BM_FOFHCALC);

void BM_FOECALC(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = kPoints[i++ & 63];
        benchmark::DoNotOptimize(mvx::FOECALC(p.lat, p.lon, p.ut, mvx::SOLDECL(p.month), p.ssn));
    }
}
BENCHMARK(BM_FOECALC);

void BM_XIYI(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = kPoints[i++ & 63];
        // frac steps by quarters along a four-hop path of 30-degree hops.
        const float frac = 0.25f * static_cast<float>(i & 15);
        benchmark::DoNotOptimize(mvx::XIYI(frac, 30, p.lat, p.lon, p.ut * 15, mvx::EPS));
    }
}
BENCHMARK(BM_XIYI);

}  // namespace

BENCHMARK_MAIN();
