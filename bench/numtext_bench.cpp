// Cost of the number text forms and masks against the printf-based forms they
// replaced (tests/text/numtext_reference.h), on the kind of values the summary
// tables print.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "tests/text/numtext_reference.h"
#include "text/numtext.h"

namespace {

// Whole hours and counts, frequencies, percentages, negative dB figures,
// angles and distances, and a few that take the exponent form.
constexpr std::array<float, 32> kValues = {
    0.0f,   1.0f,    7.0f,  12.0f, 23.0f,    100.0f, 2.0f,     14.1f,    7.05f,   21.2f,  3.5f,
    28.3f,  10.15f,  18.1f, 87.5f, 45.0f,    99.9f,  12.5f,    -123.4f,  -97.25f, -3.1f,  -142.7f,
    30.25f, 1234.5f, 5.6f,  0.45f, 2.25e-8f, 1.5e9f, 6.371e6f, 3.14159f, -0.003f, 63.75f,
};

constexpr std::array<std::string_view, 4> kMasks = {"##.#", "###.##", "##.##", "####.#"};

void BM_NumText_Reference(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mvx::reference::numText(kValues[i++ & 31]));
}
BENCHMARK(BM_NumText_Reference);

void BM_NumText(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mvx::fileNum(kValues[i++ & 31]));
}
BENCHMARK(BM_NumText);

void BM_PlainNum_Reference(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mvx::reference::plainNum(kValues[i++ & 31]));
}
BENCHMARK(BM_PlainNum_Reference);

void BM_PlainNum(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mvx::plainNum(kValues[i++ & 31]));
}
BENCHMARK(BM_PlainNum);

void BM_NumTextDouble_Reference(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mvx::reference::numTextDouble(kValues[i & 31] / 3.0));
        ++i;
    }
}
BENCHMARK(BM_NumTextDouble_Reference);

void BM_NumTextDouble(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mvx::fileNumDouble(kValues[i & 31] / 3.0));
        ++i;
    }
}
BENCHMARK(BM_NumTextDouble);

void BM_MaskText_Reference(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mvx::reference::maskText(kValues[i & 31], kMasks[(i >> 5) & 3]));
        ++i;
    }
}
BENCHMARK(BM_MaskText_Reference);

void BM_MaskText(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mvx::maskText(kValues[i & 31], kMasks[(i >> 5) & 3]));
        ++i;
    }
}
BENCHMARK(BM_MaskText);

}  // namespace

BENCHMARK_MAIN();
