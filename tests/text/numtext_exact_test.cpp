// The fast number text forms give the same bytes as the exact printf-based
// forms (numtext_reference.h) over a spread of bit patterns and every kind of
// edge: exact ties, powers of ten, carries into a new power of ten, subnormals
// and the ends of the range. The DISABLED_ tests walk every float, and every
// float in the masks' range; run them with --gtest_also_run_disabled_tests
// after touching the digit code (some 20 and 10 minutes on 8 threads).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/text/numtext_reference.h"
#include "text/numtext.h"

namespace mvx {
namespace {

// Runs check(i) for i in [0, count) on several threads; gives the first few
// mismatches found as "value: got | expected" lines.
std::string runParallel(std::uint64_t count,
                        const std::function<std::string(std::uint64_t)>& check) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::mutex lock;
    std::string failures;
    std::atomic<int> failed{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (std::uint64_t i = t; i < count && failed.load() < 5; i += threads) {
                std::string bad = check(i);
                if (bad.empty()) continue;
                std::lock_guard<std::mutex> g(lock);
                if (failed++ < 5) failures += bad + "\n";
            }
        });
    }
    for (std::thread& th : pool) th.join();
    return failures;
}

std::string describe(double v, const std::string& got, const std::string& want) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g (bits %016llx): ", v,
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
    return buf + got + " | " + want;
}

// Checks the three float forms of one value against the reference.
std::string checkFloat(float v) {
    if (!std::isfinite(v)) return {};
    const std::string want = reference::numText(v);
    const std::string got = fileNum(v);
    if (got != want) return describe(v, got, want);
    const std::string want_built = reference::withLead(want);
    if (builtNum(v) != want_built) return describe(v, builtNum(v), want_built);
    if (plainNum(v) != want_built + " ") return describe(v, plainNum(v), want_built + " ");
    return {};
}

std::string checkDouble(double v) {
    if (!std::isfinite(v)) return {};
    const std::string want = reference::numTextDouble(v);
    const std::string got = fileNumDouble(v);
    return got == want ? std::string() : describe(v, got, want);
}

std::string checkMask(double v, std::string_view mask) {
    if (!std::isfinite(v)) return {};
    const std::string want = reference::maskText(v, mask);
    const std::string got = maskText(v, mask);
    return got == want ? std::string() : describe(v, got, want) + " under " + std::string(mask);
}

// The values around x: x itself and `ulps` neighbours on each side, both signs.
template <typename F>
void addAround(std::vector<F>& out, F x, int ulps) {
    F lo = x;
    F hi = x;
    for (int i = 0; i < ulps; ++i) {
        lo = std::nextafter(lo, F(0));
        hi = std::nextafter(hi, std::numeric_limits<F>::infinity());
    }
    for (F y = lo; y <= hi && std::isfinite(y);
         y = std::nextafter(y, std::numeric_limits<F>::infinity())) {
        out.push_back(y);
        out.push_back(-y);
    }
}

// Floats where 7 digits sit exactly halfway: m x 2^k with m odd and
// m x 5^-k an 8-digit number (so it ends in 5); every `step`-th one, with neighbours.
std::vector<float> floatEdges(int tie_step) {
    std::vector<float> v;
    for (int k = 0; k >= -24; --k) {
        const double scale = std::pow(5.0, -k);
        const auto first = static_cast<std::uint64_t>(std::ceil(1e7 / scale)) | 1;
        const auto last =
            std::min<std::uint64_t>(static_cast<std::uint64_t>(1e8 / scale), 1u << 24);
        for (std::uint64_t m = first; m < last; m += 2 * static_cast<std::uint64_t>(tie_step))
            addAround(v, std::ldexp(static_cast<float>(m), k), 1);
    }
    // Powers of ten, and the carry from 9.9999995 x 10^j into 10^(j+1).
    for (int j = -45; j <= 38; ++j) {
        const double p = std::pow(10.0, j);
        addAround(v, static_cast<float>(p), 4);
        addAround(v, static_cast<float>(p * 9.9999995), 4);
        addAround(v, static_cast<float>(p * 9.999999), 2);
        addAround(v, static_cast<float>(p * 1.0000005), 2);
    }
    for (std::uint32_t b = 0; b < 20000; ++b) v.push_back(std::bit_cast<float>(b));  // subnormals
    addAround(v, std::numeric_limits<float>::min(), 20);
    addAround(v, std::numeric_limits<float>::max(), 20);
    for (float x : {1e28f, 9.999999e27f, 1e-38f, 9.9999995f, 16777216.0f, 0.5f, 14.1f, 7.05f})
        addAround(v, x, 50);
    return v;
}

TEST(NumTextExact, StridedBitPatterns) {
    // About 3 million patterns spread over all signs and exponents.
    constexpr std::uint64_t kStride = 1531;
    const std::string failures =
        runParallel((std::uint64_t{1} << 32) / kStride, [](std::uint64_t i) {
            return checkFloat(
                std::bit_cast<float>(static_cast<std::uint32_t>(i * kStride + i % 7)));
        });
    EXPECT_EQ(failures, "");
}

TEST(NumTextExact, TiesPowersOfTenAndRangeEnds) {
    const std::vector<float> values = floatEdges(97);
    const std::string failures =
        runParallel(values.size(), [&](std::uint64_t i) { return checkFloat(values[i]); });
    EXPECT_EQ(failures, "");
}

TEST(NumTextExact, DoublePrecision) {
    std::vector<double> v;
    v.reserve(250000);
    std::mt19937_64 gen(77);
    for (int i = 0; i < 150000; ++i) v.push_back(std::bit_cast<double>(gen()));
    std::uniform_real_distribution<double> near(-5000, 5000);
    for (int i = 0; i < 50000; ++i) v.push_back(near(gen));
    // Exact ties at 16 digits: m x 2^k, m odd, m x 5^-k a 17-digit number.
    for (int k = -1; k >= -24; --k) {
        const double scale = std::pow(5.0, -k);
        const double first = std::ceil(1e16 / scale);
        const double last = std::min(1e17 / scale, 9007199254740992.0);
        const double step = std::max(2.0, std::floor((last - first) / 2000) * 2);
        for (double m = first + (std::fmod(first, 2) == 0 ? 1 : 0); m < last; m += step)
            addAround(v, std::ldexp(m, k), 1);
    }
    for (int j = -323; j <= 308; ++j) {
        const double p = std::pow(10.0, j);
        addAround(v, p, 3);
        addAround(v, p * 9.9999999999999995, 3);
    }
    addAround(v, std::numeric_limits<double>::max(), 5);
    addAround(v, std::numeric_limits<double>::min(), 5);
    for (std::uint64_t b = 1; b < 2000; ++b) v.push_back(std::bit_cast<double>(b));
    const std::string failures =
        runParallel(v.size(), [&](std::uint64_t i) { return checkDouble(v[i]); });
    EXPECT_EQ(failures, "");
}

// Every mask shape the program prints with, and the odd shapes the masks allow.
constexpr std::string_view kMasks[] = {"##.##", "###.##", "##.#", "####.#",
                                       "#.##",  ".##",    "###",  "##.#####"};

TEST(MaskTextExact, MaskShapesOverManyValues) {
    std::vector<double> v;
    v.reserve(20000);
    std::mt19937 gen(5);
    for (int i = 0; i < 8000; ++i)
        v.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(gen())));
    std::uniform_real_distribution<float> near(-12000, 12000);
    for (int i = 0; i < 12000; ++i) v.push_back(near(gen));
    // Halfway at one, two and five places, and their neighbours, as floats and doubles.
    for (int places : {1, 2, 5}) {
        const double unit = std::ldexp(1.0, -(places + 1));
        for (int i = 1; i < 400000; i += 2 * 401) {
            addAround(v, static_cast<double>(static_cast<float>(i * unit)), 1);
            addAround(v, i * unit, 1);
        }
    }
    for (double x : {0.05, 0.005, 99.95, 999.95, 9999.95, 99.995, 999.995, 1e16, 1e300, 5e-324})
        addAround(v, x, 3);
    for (int i = 0; i < 4000; ++i)
        v.push_back(std::bit_cast<double>(std::uint64_t{gen()} << 32 | gen()));
    const std::string failures = runParallel(v.size() * std::size(kMasks), [&](std::uint64_t i) {
        return checkMask(v[i / std::size(kMasks)], kMasks[i % std::size(kMasks)]);
    });
    EXPECT_EQ(failures, "");
}

TEST(MaskTextExact, ManyPlacesAndHugeValues) {
    // Past what the integer path covers: long fractions, exact ties there, and
    // values with hundreds of whole digits.
    const std::string_view masks[] = {"##.####################", "#.###################", "######"};
    std::vector<double> v = {std::ldexp(1.0, -19),
                             std::ldexp(3.0, -21),
                             std::ldexp(5.0, -22),
                             1e300,
                             -1e300,
                             9007199254740993.0 * 4,
                             std::numeric_limits<double>::max(),
                             0.1,
                             -2.5e-7};
    addAround(v, std::ldexp(1.0, -21), 2);
    for (const double x : v)
        for (std::string_view m : masks) EXPECT_EQ(checkMask(x, m), "");
}

TEST(NumTextExact, DISABLED_EveryFloat) {
    const std::string failures = runParallel(std::uint64_t{1} << 32, [](std::uint64_t i) {
        return checkFloat(std::bit_cast<float>(static_cast<std::uint32_t>(i)));
    });
    EXPECT_EQ(failures, "");
}

// Every float from 2^-8 to 2^14 in size, both signs: all that the table
// masks can show without the "%" (smaller ones all print as zero).
TEST(MaskTextExact, DISABLED_EveryFloatInMaskRange) {
    constexpr std::uint32_t kFirst = 119u << 23;  // 2^-8
    constexpr std::uint32_t kLast = 141u << 23;   // 2^14
    const std::string failures =
        runParallel(std::uint64_t{kLast - kFirst} * 2, [](std::uint64_t i) {
            const auto bits =
                static_cast<std::uint32_t>(kFirst + (i >> 1)) | (i & 1 ? 0x80000000u : 0);
            const float v = std::bit_cast<float>(bits);
            std::string bad = checkMask(v, "##.#");
            return bad.empty() ? checkMask(v, "###.##") : bad;
        });
    EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace mvx
