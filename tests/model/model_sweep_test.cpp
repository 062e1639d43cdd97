// Every input the menus can produce gives finite figures: a sweep over the
// frequency, takeoff-angle, layer-height and distance ranges, every antenna
// code and every noise code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/antenna.h"
#include "model/field_strength.h"
#include "model/lobes.h"
#include "model/noise.h"

namespace mvx {
namespace {

std::vector<float> steps(float from, float to, float by) {
    std::vector<float> v;
    for (int i = 0;; ++i) {
        const float x = from + by * static_cast<float>(i);
        if (x > to) break;
        v.push_back(x);
    }
    if (v.back() != to) v.push_back(to);
    return v;
}

const std::vector<float> kFreqsMhz = {1.8f,     2,  3,       3.5f, 7,  9.999f, 10,
                                      10.0001f, 14, 19.999f, 20,   21, 28,     30};
const std::vector<float> kHeightsKm = {90, 100, 115, 150, 275, 300, 325, 450, 600};
// From the shortest path the coincidence nudge leaves (about 3 km) round the long path.
const std::vector<float> kDistsKm = {2.8f,  100,   2290,     2290.1f, 10000, 17750,
                                     19997, 20000, 20000.1f, 22250,   30000, 39997};

TEST(ModelSweep, AntennaGainsAreFinite) {
    const std::vector<float> angles = steps(0.5f, 90, 0.5f);
    for (const char* code : {"V", "D", "Y", "L", "C", "G", "I", "X"}) {
        for (float f : kFreqsMhz) {
            for (float e : angles) {
                for (float user : {-40.0f, 0.0f, 40.0f}) {
                    std::string c = code;
                    const float g = ANTGAIN(c, user, e, f);
                    ASSERT_TRUE(std::isfinite(g)) << code << " " << f << " MHz " << e << " deg";
                    ASSERT_LE(g, 40.0f);
                    ASSERT_GT(g, -120.0f) << code << " " << f << " MHz " << e << " deg";
                }
            }
        }
    }
}

TEST(ModelSweep, NoiseIsFiniteAndNeverBelowTheFloor) {
    for (float code : {0.0f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 7.0f}) {
        for (float f : steps(1.8f, 30, 0.05f)) {
            const float n = NOISEPWR(f, code);
            ASSERT_TRUE(std::isfinite(n)) << f << " " << code;
            ASSERT_GE(n, -174.0f) << f << " " << code;
            ASSERT_LE(n, -100.0f) << f << " " << code;
        }
    }
}

TEST(ModelSweep, FieldStrengthIsFinite) {
    const std::vector<float> angles = steps(0.5f, 90, 0.5f);
    const struct {
        float nf, ne;
    } modes[] = {{1, 0}, {2, 0}, {3, 0}, {10, 0}, {0, 1}, {0, 4}, {1, 1}, {2, 3}, {40, 0}};
    for (float dist : kDistsKm) {
        const float pathang = dist / 111.11f;
        for (const auto& m : modes) {
            const float halfhops = 2 * m.nf + m.ne;
            const float hopang = 2 * pathang / halfhops;
            for (float h : kHeightsKm) {
                for (float e : angles) {
                    for (float dbk : {-30.0f, 0.0f, 30.0f}) {
                        const UfsResult r =
                            HFP_UFS(e, hopang, m.nf, m.ne, m.nf + m.ne, h, h, dist, dbk);
                        ASSERT_TRUE(std::isfinite(r.PATHKMF) && std::isfinite(r.PATHKME) &&
                                    std::isfinite(r.UFSDBW) && std::isfinite(r.UFSDBUV))
                            << dist << " km " << m.nf << "F" << m.ne << "E " << h << " km " << e
                            << " deg";
                        const UfsDisplay d = ufsDisplay(r);
                        ASSERT_TRUE(std::isfinite(d.density) && std::isfinite(d.field));
                    }
                }
            }
        }
    }
}

TEST(ModelSweep, LobeTablesAreFinite) {
    for (float ht : {0.5f, 1.0f, 10.0f, 32.808f, 60.0f, 120.0f, 1000.0f, 1e6f, 3e38f}) {
        for (float f : kFreqsMhz) {
            for (int n = 1; n <= 6; ++n) {
                const LobeTable t = lobesAndNulls(ht, f, n, 115, 325);
                ASSERT_LE(t.rows.size(), static_cast<std::size_t>(2 * n));
                for (const LobeRow& r : t.rows) {
                    ASSERT_TRUE(r.x < 1 && r.x > 0);
                    ASSERT_TRUE(std::isfinite(r.deg) && std::isfinite(r.ehop_mi) &&
                                std::isfinite(r.fhop_mi));
                    ASSERT_GE(r.deg, 0.0f);
                    ASSERT_LT(r.deg, 90.0f);
                }
            }
        }
    }
    for (float h : kHeightsKm) {
        for (float th : steps(0, 1.5707f, 0.01f)) {
            const HopDistance d = lobeHopDistance(th, h);
            ASSERT_TRUE(std::isfinite(d.km) && std::isfinite(d.miles));
        }
    }
}

}  // namespace
}  // namespace mvx
