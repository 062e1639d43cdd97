// The noise factors: man-made and galactic by their lines, atmospheric
// against values worked from the ITU's original files
// (tools/ionos/check_points.py), the time blocks' interpolation, and the
// combination of the three.
#include "p533/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "p533/ionosphere.h"

namespace mvx::p533 {
namespace {

TEST(Noise, ManMadeByEnvironment) {
    struct Case {
        ManMadeNoise env;
        double freq, median, upper, lower;
    };
    const Case cases[] = {
        {ManMadeNoise::City, 10, 49.1, 11.0, 6.7},
        {ManMadeNoise::City, 3, 63.5837, 11.0, 6.7},
        {ManMadeNoise::Residential, 10, 44.8, 10.6, 5.3},
        {ManMadeNoise::Residential, 30, 31.5837, 10.6, 5.3},
        {ManMadeNoise::Rural, 10, 39.5, 9.2, 4.6},
        {ManMadeNoise::Rural, 3, 53.9837, 9.2, 4.6},
        {ManMadeNoise::QuietRural, 10, 25.0, 9.2, 4.6},
        {ManMadeNoise::QuietRural, 30, 11.3543, 9.2, 4.6},
    };
    for (const Case& c : cases) {
        const NoiseFactor f = manMadeNoise(c.env, c.freq);
        EXPECT_NEAR(f.median_db, c.median, 1e-3) << static_cast<int>(c.env) << " " << c.freq;
        EXPECT_DOUBLE_EQ(f.upper_dev_db, c.upper);
        EXPECT_DOUBLE_EQ(f.lower_dev_db, c.lower);
    }
}

TEST(Noise, Galactic) {
    EXPECT_NEAR(galacticNoise(10).median_db, 29.0, 1e-9);
    EXPECT_NEAR(galacticNoise(20).median_db, 22.0773, 1e-3);
    EXPECT_DOUBLE_EQ(galacticNoise(20).upper_dev_db, 2.0);
}

TEST(Noise, AtmosphericBlocksAtHandWorkedPoints) {
    struct Case {
        int month, block;
        double lat, lon, freq, fam1, fa, du, dl;
    };
    const Case cases[] = {
        {1, 2, 40.0, -105.0, 10.0, 33.091, 32.658, 8.143, 6.692},
        {7, 4, -1.3, 36.8, 5.0, 71.118, 50.269, 10.257, 9.261},
        {4, 5, 51.5, 0.0, 15.0, 68.751, 28.175, 5.435, 4.465},
    };
    for (const Case& c : cases) {
        const Coefficients& m = builtInCoefficients(c.month);
        EXPECT_NEAR(atmosphericNoise1MHz(m, c.block, c.lat, c.lon), c.fam1, 0.002) << c.month;
        const NoiseFactor f = atmosphericNoiseInBlock(m, c.block, c.lat, c.lon, c.freq);
        EXPECT_NEAR(f.median_db, c.fa, 0.002) << c.month;
        EXPECT_NEAR(f.upper_dev_db, c.du, 0.002) << c.month;
        EXPECT_NEAR(f.lower_dev_db, c.dl, 0.002) << c.month;
    }
}

TEST(Noise, AtmosphericFollowsLocalTimeBetweenBlocks) {
    const Coefficients& m = builtInCoefficients(1);
    const double lat = 40, lon = -105;  // local mean time = UTC - 7 h
    auto at = [&](double lmt) { return atmosphericNoise(m, lat, lon, lmt + 7.0, 10.0).median_db; };
    auto block = [&](int b) { return atmosphericNoiseInBlock(m, b, lat, lon, 10.0).median_db; };
    // At a block's centre its own value; at a boundary the mean power of the
    // two blocks; no step across the boundary.
    EXPECT_NEAR(at(10.0), block(2), 1e-9);
    EXPECT_NEAR(at(22.0), block(5), 1e-9);
    const double half =
        10 * std::log10((std::pow(10, block(1) / 10) + std::pow(10, block(2) / 10)) / 2);
    EXPECT_NEAR(at(8.0), half, 1e-9);
    EXPECT_NEAR(at(7.999), at(8.001), 0.01);
    // Midnight joins the last block to the first.
    EXPECT_NEAR(at(23.999), at(0.001), 0.01);
    // Noisier toward lower frequencies at a noisy place and hour.
    const Coefficients& jul = builtInCoefficients(7);
    EXPECT_GT(atmosphericNoise(jul, -1.3, 36.8, 18, 3).median_db,
              atmosphericNoise(jul, -1.3, 36.8, 18, 10).median_db);
}

TEST(Noise, CombinationOfTheParts) {
    // Two equal fixed powers add 3 dB and keep no spread.
    const NoiseFactor equal[] = {{30, 0, 0}, {30, 0, 0}};
    const NoiseFactor sum = combinedNoise(equal, 2);
    EXPECT_NEAR(sum.median_db, 30 + 10 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(sum.upper_dev_db, 0, 1e-9);
    // A part far above the others gives the total nearly alone.
    const NoiseFactor loud[] = {{60, 8, 5}, {20, 2, 2}, {15, 9.2, 4.6}};
    const NoiseFactor total = combinedNoise(loud, 3);
    EXPECT_NEAR(total.median_db, 60, 0.01);
    EXPECT_NEAR(total.upper_dev_db, 8, 0.05);
    EXPECT_NEAR(total.lower_dev_db, 5, 0.05);
    // One log-normal part alone is given back.
    const NoiseFactor one[] = {{42, 6, 6}};
    EXPECT_NEAR(combinedNoise(one, 1).median_db, 42, 1e-9);
    EXPECT_NEAR(combinedNoise(one, 1).upper_dev_db, 6, 1e-9);
}

TEST(Noise, GalacticOnlyAboveTheReceiversFoF2) {
    // A quiet place and hour at 25 MHz: the galactic part matters.
    const Coefficients& m = builtInCoefficients(1);
    const NoiseFigures all = noiseAt(m, -60, -30, 14, 25, ManMadeNoise::QuietRural);
    const NoiseFigures above = noiseAt(m, -60, -30, 14, 25, ManMadeNoise::QuietRural, 8.0);
    const NoiseFigures below = noiseAt(m, -60, -30, 14, 25, ManMadeNoise::QuietRural, 30.0);
    EXPECT_TRUE(above.galactic_included);
    EXPECT_DOUBLE_EQ(above.total.median_db, all.total.median_db);
    EXPECT_FALSE(below.galactic_included);
    const NoiseFactor rest[] = {all.atmospheric, all.man_made};
    EXPECT_DOUBLE_EQ(below.total.median_db, combinedNoise(rest, 2).median_db);
    EXPECT_LT(below.total.median_db, all.total.median_db - 0.5);
}

TEST(Concurrency, EightThreadsGiveTheSameFigures) {
    auto work = [] {
        std::vector<double> out;
        for (int month = 1; month <= 12; month += 3) {
            const Coefficients& m = builtInCoefficients(month);
            for (double lat = -80; lat <= 80; lat += 40) {
                for (double lon = -180; lon < 180; lon += 60) {
                    const LayerFigures l = layersAt(m, month, lat, lon, month + 0.5, 90);
                    const NoiseFigures n =
                        noiseAt(m, lat, lon, month + 0.5, 7.1, ManMadeNoise::Residential);
                    out.insert(out.end(), {l.foF2_mhz, l.m3000f2, l.foE_mhz, n.total.median_db,
                                           n.total.upper_dev_db, n.total.lower_dev_db});
                }
            }
        }
        return out;
    };
    std::vector<std::vector<double>> results(8);
    std::vector<std::thread> threads;
    threads.reserve(results.size());
    for (auto& r : results) {
        threads.emplace_back([&r, &work] { r = work(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    const std::vector<double> alone = work();
    for (const auto& r : results) {
        EXPECT_EQ(r, alone);
    }
}

}  // namespace
}  // namespace mvx::p533
