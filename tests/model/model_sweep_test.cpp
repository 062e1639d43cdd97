// Every input the menus can produce gives finite figures: a sweep over the
// frequency, takeoff-angle, layer-height and distance ranges, every antenna
// code and every noise code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/numeric.h"
#include "model/antenna.h"
#include "model/field_strength.h"
#include "model/hops.h"
#include "model/ionosphere.h"
#include "model/lobes.h"
#include "model/noise.h"

namespace mvx {
namespace {

// Values from one end to the other, with the end itself always included. Needs a positive step and
// a start no greater than the end, or the loop would not finish or back() would have no element to
// read.
std::vector<float> steps(float from, float to, float by) {
    std::vector<float> v;
    for (int i = 0;; ++i) {
        // Computed from the index instead of by repeated addition, so rounding errors do not build
        // up along a long range.
        const float x = from + by * static_cast<float>(i);
        if (x > to) break;
        v.push_back(x);
    }
    // A step that does not land on the end gets it appended: 0 to 1.5707 by 0.01 stops at 1.57 and
    // then adds 1.5707. When the step lands exactly, as 0.5 to 90 by 0.5 does, nothing is added
    // twice.
    if (v.back() != to) v.push_back(to);
    return v;
}

// Values sit close on both sides of 10 and just below and on 20, so a comparison against either
// number is tried both ways.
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
                    // A fresh copy for each call, so every call starts from the listed code
                    // whatever an earlier one did with its argument.
                    std::string c = code;
                    const float g = ANTGAIN(c, user, e, f);
                    ASSERT_TRUE(std::isfinite(g)) << code << " " << f << " MHz " << e << " deg";
                    // The upper bound equals the largest user gain tried. The lower one catches a
                    // logarithm of nearly zero in a pattern null, which can be finite and still
                    // far too low.
                    ASSERT_LE(g, 40.0f);
                    ASSERT_GT(g, -120.0f) << code << " " << f << " MHz " << e << " deg";
                }
            }
        }
    }
}

TEST(ModelSweep, NoiseIsFiniteAndNeverBelowTheFloor) {
    // The code is a float, so values between the whole numbers are tried as well.
    for (float code : {0.0f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 7.0f}) {
        for (float f : steps(1.8f, 30, 0.05f)) {
            const float n = NOISEPWR(f, code);
            ASSERT_TRUE(std::isfinite(n)) << f << " " << code;
            // The floor is inclusive: a result of exactly -174 passes.
            ASSERT_GE(n, -174.0f) << f << " " << code;
            ASSERT_LE(n, -100.0f) << f << " " << code;
        }
    }
}

TEST(ModelSweep, FieldStrengthIsFinite) {
    const std::vector<float> angles = steps(0.5f, 90, 0.5f);
    // No mode here has zero hops, which keeps the division for hopang below defined.
    const struct {
        float nf, ne;
    } modes[] = {{1, 0}, {2, 0}, {3, 0}, {10, 0}, {0, 1}, {0, 4}, {1, 1}, {2, 3}, {40, 0}};
    for (float dist : kDistsKm) {
        const float pathang = dist / 111.11f;
        for (const auto& m : modes) {
            // An F hop counts as two half hops and an E hop as one. For 2F3E that is 7, so a 10000
            // km path of about 90 degrees gets a hopang of about 25.7.
            const float halfhops = 2 * m.nf + m.ne;
            const float hopang = 2 * pathang / halfhops;
            for (float h : kHeightsKm) {
                // The elevation is swept on its own instead of being derived from hopang, so
                // combinations that no real hop would have are covered too.
                for (float e : angles) {
                    for (float dbk : {-30.0f, 0.0f, 30.0f}) {
                        const UfsResult r =
                            HFP_UFS(e, hopang, m.nf, m.ne, m.nf + m.ne, h, h, dist, dbk);
                        ASSERT_TRUE(std::isfinite(r.PATHKMF) && std::isfinite(r.PATHKME) &&
                                    std::isfinite(r.UFSDBW) && std::isfinite(r.UFSDBUV))
                            << dist << " km " << m.nf << "F" << m.ne << "E " << h << " km " << e
                            << " deg";
                        // Checked separately, since finite inputs do not by themselves make the
                        // converted figures finite.
                        const UfsDisplay d = ufsDisplay(r);
                        ASSERT_TRUE(std::isfinite(d.density) && std::isfinite(d.field));
                    }
                }
            }
        }
    }
}

TEST(ModelSweep, LobeTablesAreFinite) {
    // The last height is close to the largest float, about 3.4e38, so its product with a frequency
    // overflows in single precision. A row that is still produced must have a sine above 0.
    for (float ht : {0.5f, 1.0f, 10.0f, 32.808f, 60.0f, 120.0f, 1000.0f, 1e6f, 3e38f}) {
        for (float f : kFreqsMhz) {
            for (int n = 1; n <= 6; ++n) {
                const LobeTable t = lobesAndNulls(ht, f, n, 115, 325);
                // An upper limit only, because a low antenna runs out of sines before it has two
                // rows for each lobe.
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
        // Ends just short of a right angle, which is about 1.570796 radians.
        for (float th : steps(0, 1.5707f, 0.01f)) {
            const HopDistance d = lobeHopDistance(th, h);
            ASSERT_TRUE(std::isfinite(d.km) && std::isfinite(d.miles));
        }
    }
}

// The layer routines and secants at one control point; false when any result
// is not finite.
bool layersFinite(const ControlPoint& cp, float ut, int month, float ssn, float hf2, float elev) {
    // Called first because its hf2cp, the F2 height adjusted for this point, goes into the first
    // secant in place of hf2. The E secant uses a fixed 115 km.
    const FofhResult f = FOFHCALC(cp.CPLAT, cp.CPLON, ut, static_cast<float>(month), ssn, hf2);
    const FoeResult e = FOECALC(cp.CPLAT, cp.CPLON, ut, SOLDECL(static_cast<float>(month)), ssn);
    return std::isfinite(f.fof2) && std::isfinite(f.hf2cp) && std::isfinite(e.zendeg) &&
           std::isfinite(e.foe) && std::isfinite(INCSEC(elev, f.hf2cp)) &&
           std::isfinite(INCSEC(elev, 115));
}

// The engine's walk: every quarter-hop control point XIYI can produce (CPLON
// anywhere in -360..360, CPLAT up to the poles) fed to the layer routines and
// the secants at every hour; month, sunspot number and F2 height cycle from
// point to point.
TEST(ModelSweep, WalkAlongThePathThroughTheLayersIsFinite) {
    const float ssns[] = {-0.005f, 0, 37.5f, 150, 300};
    const float hours[] = {0, 0.25f, 5.5f, 11.99f, 13.75f, 23.5f, 24};
    int points = 0;
    for (float txlat : {-90.f, -61.f, -33.87f, 0.f, 40.f, 89.9f, 90.f}) {
        for (float txlon : {-180.f, -151.22f, -20.f, 0.f, 75.f, 179.9f, 180.f}) {
            for (float brng : {0.f, 45.f, 135.f, 179.99f, 180.f, 200.f, 300.f, 359.9f}) {
                for (float pathang : {0.05f, 20.f, 179.97f, 300.f, 359.9f}) {
                    for (float halfhops : {1.f, 2.f, 5.f, 16.f}) {
                        const HopGeometry g = HOPGEOMETRY(halfhops, pathang, pathang * kKmPerDegree,
                                                          325, 115, HalfHopGuard::RaiseToEps);
                        // Counted in whole F-hop lengths and kept strictly inside the path. With 5
                        // half hops HOPANG is 0.4 of the path and frac ends at 2.25, or 0.9 of the
                        // path; with 1 half hop the only point is the midpoint.
                        for (float frac = 0.25f; frac < halfhops / 2; frac += 0.25f) {
                            const ControlPoint cp = XIYI(frac, g.HOPANG, txlat, txlon, brng, EPS);
                            ASSERT_LE(std::fabs(cp.CPLAT), 90.0f);
                            ASSERT_LE(std::fabs(cp.CPLON), 360.0f);
                            for (float ut : hours) {
                                // The cycle lengths 12, 5 and 11 share no factor with each other
                                // or with the 7 hours, so all 4620 combinations of month, sunspot
                                // number, height and hour come up before the pattern repeats.
                                const int month = 1 + points % 12;
                                const float ssn = ssns[points % 5];
                                // Runs from 90 to 600 km in steps of 51.
                                const float hf2 = 90 + static_cast<float>(points % 11) * 51;
                                ++points;
                                ASSERT_TRUE(layersFinite(cp, ut, month, ssn, hf2, g.ELEV))
                                    << "cp " << cp.CPLAT << "/" << cp.CPLON << " ut " << ut
                                    << " month " << month << " ssn " << ssn << " hf2 " << hf2;
                            }
                        }
                    }
                }
            }
        }
    }
    // Guards against a loop that silently runs empty. The four half-hop counts give 1, 3, 9 and 31
    // points, 44 in all; times 1960 paths and 7 hours that makes 603680.
    EXPECT_GT(points, 500000);
}

// The elevation screen's chain: FHOPSEARCH, then HFP_UFS of its mode and the
// two whole-number figures, for every path, height, minimum angle and power.
TEST(ModelSweep, ElevationScreenFiguresAreFinite) {
    for (float pathang : {0.05f, 1.f, 18.0002f, 90.f, 179.97f, 200.f, 359.9f}) {
        const float distkm = pathang * kKmPerDegree;
        for (float hf2 : {100.f, 274.9976f, 325.f, 425.f, 600.f}) {
            for (float minele : {0.f, 0.5f, 3.f, 30.f, 60.f, 88.f, 95.f}) {
                const FhopSearchResult fs = FHOPSEARCH(minele, pathang, hf2, "Y");
                // From about the smallest positive float to nearly the largest; the logarithm of
                // either is finite, while that of 0 would not be.
                for (float txpwr : {1E-45f, 0.001f, 1.5f, 1000.f, 3E38f}) {
                    const float dbk = powerDbk(txpwr);
                    ASSERT_TRUE(std::isfinite(dbk)) << txpwr;
                    for (float he : {90.f, 115.f, 150.f}) {
                        // Takes the unrounded angle, not the whole-degree FHOPANG: a 100 degree
                        // path at 300 km with a minimum of 3 passes on 5.62, not 6.
                        const UfsResult u = lowestFHopUfs(fs.FHOPANGEXACT, fs.HOPANG, fs.MINFHOP,
                                                          hf2, he, distkm, dbk);
                        const UfsDisplay d = ufsDisplay(u);
                        ASSERT_TRUE(std::isfinite(u.UFSDBW) && std::isfinite(u.UFSDBUV) &&
                                    std::isfinite(d.density) && std::isfinite(d.field))
                            << pathang << " " << hf2 << " " << minele << " " << txpwr;
                    }
                }
            }
        }
    }
    // The engine's listed modes go through the same split.
    for (float nf = 0; nf <= 8; ++nf) {
        for (float ne = 0; ne <= 8; ++ne) {
            // This guard leaves a count of zero as it is, so 0F0E comes back without a valid
            // geometry, but its figures must still be finite.
            const HopGeometry g = HOPSPLIT(nf, ne, 100, 11111, 325, 115, HalfHopGuard::None);
            ASSERT_TRUE(std::isfinite(g.HOPANG) && std::isfinite(g.HOPKM) && std::isfinite(g.ELEV))
                << nf << "F" << ne << "E";
        }
    }
}

}  // namespace
}  // namespace mvx
