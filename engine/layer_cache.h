#pragma once
// The layer figures of the current time, kept for the walks of one run: what
// the E and F layers give at the quarter points of each geometry tried.
#include <cstddef>
#include <vector>

#include "model/ionosphere.h"

namespace mvx {

// What the layers give at one quarter point of one geometry. None of it depends
// on the frequency, so the nine frequencies of a time, which try the same
// geometries, share it; the frequency-dependent figures are always formed anew.
struct PointFigures {
    bool have_e = false;
    bool have_f = false;
    float foe = 0;  // FOECALC at the point
    FofhResult fofh;
    float secf = 0, zendeg = 0, fmuf = 0;  // at a reflection point
};

// The points of one geometry (hop angle and takeoff angle), by quarter number.
struct GeometryPoints {
    float hopang = 0;
    float elev = 0;
    std::vector<PointFigures> points;

    PointFigures& at(float cpfrac) {
        const auto q = static_cast<std::size_t>(cpfrac * 4);
        if (q >= points.size()) points.resize(q + 1);
        return points[q];
    }
};

// Filled as the walks go and emptied at every time (and every redo), so
// nothing outlives the time it was computed for.
class TimePoints {
  public:
    void reset() { used_ = 0; }

    GeometryPoints& forGeometry(float hopang, float elev) {
        for (std::size_t i = 0; i < used_; ++i) {
            if (geoms_[i].hopang == hopang && geoms_[i].elev == elev) return geoms_[i];
        }
        if (used_ == geoms_.size()) geoms_.emplace_back();
        GeometryPoints& g = geoms_[used_++];
        g.hopang = hopang;
        g.elev = elev;
        g.points.clear();
        return g;
    }

  private:
    std::vector<GeometryPoints> geoms_;  // kept, with their storage, across times
    std::size_t used_ = 0;
};

}  // namespace mvx
