// The engine's path for places given by value against the record's route
// through the location menus' path routines and the lowest F-hop search.
#include "engine/station_path.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "core/current_variables.h"
#include "geometry/presets.h"
#include "menus/path_routines.h"

namespace mvx {
namespace {

// Computes each path twice, once through the record and its routines and once by value with
// stationPath, and requires the same float bits. Comparing bits is stricter than ==, which treats
// 0 and -0 as equal.
std::uint32_t bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

TEST(StationPath, EqualsTheRecordRouteForEveryPresetPairBothPaths) {
    for (int t = 1; t <= kPresetCount; ++t) {
        // Both loops cover the full range, so each pair is tried in both directions and each
        // preset is also paired with itself, the coincident case.
        for (int r = 1; r <= kPresetCount; ++r) {
            for (const bool long_path : {false, true}) {
                const Preset& tx = presetNumber(t);
                const Preset& rx = presetNumber(r);
                CurrentVariables cv;
                cv.TXLATIN = tx.lat;
                cv.TXLONIN = tx.lon;
                cv.RXLATIN = rx.lat;
                cv.RXLONIN = rx.lon;
                cv.PATHCH = long_path ? "L" : "S";
                cv.MINELE = 3;
                cv.HF2 = 325;
                runPathRoutines(cv);
                // These two calls come after runPathRoutines so that the angle and distance
                // compared are those of the acos route, and FHOPSEARCH below reads that angle.
                pathAngleByAcos(cv);
                finishPathDist(cv);
                const FhopSearchResult f = FHOPSEARCH(cv.MINELE, cv.PATHANG, cv.HF2, "Y");

                // The literals 3 and 325 repeat cv.MINELE and cv.HF2 above. Change them together,
                // or the two routes search with different inputs.
                const StationPath p =
                    stationPath(tx.lat, tx.lon, rx.lat, rx.lon, long_path, 3, 325);
                SCOPED_TRACE(testing::Message() << t << " -> " << r << (long_path ? " L" : " S"));
                EXPECT_EQ(bits(p.pos.RXLOND), bits(cv.RXLOND));
                EXPECT_EQ(bits(p.len.PATHANG), bits(cv.PATHANG));
                EXPECT_EQ(bits(p.len.DISTKM), bits(cv.DISTKM));
                EXPECT_EQ(bits(p.len.DISTKMR), bits(cv.DISTKMR));
                EXPECT_EQ(bits(p.brg.BRNGEXACT), bits(cv.BRNGEXACT));
                EXPECT_EQ(bits(p.brg.BACKBRNG), bits(cv.BACKBRNG));
                EXPECT_EQ(bits(p.HOPFLAG), bits(cv.HOPFLAG));
                EXPECT_EQ(bits(p.fhop.MINELE2), bits(f.MINELE2));
                EXPECT_EQ(bits(p.fhop.MINFHOP), bits(f.MINFHOP));
            }
        }
    }
}

}  // namespace
}  // namespace mvx
