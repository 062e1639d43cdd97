#include "engine/engine.h"

#include <cmath>
#include <optional>

#include "geometry/numeric.h"
#include "model/hops.h"
#include "model/ionosphere.h"
#include "engine/row_figures.h"

namespace mvx {
namespace {

// Paths up to this length are one-hop paths: an E reflection inside a longer
// geometry is refused there.
constexpr float kShortPathKm = 2290;
// A walk that ends within this many km of the receiver has arrived.
constexpr float kArrivalKm = 25;
constexpr float kStartScore = 30;
constexpr float kMinScore = 0.5f;
// FRATIO above this penetrates the E layer; at or below it the layer reflects.
constexpr float kPenetrates = 1.05f;
// FRATIO where the E-hop score is 15; long paths refuse E reflections above it.
constexpr float kEScoreRatio = 0.95f;

bool summaryForm(const CurrentVariables& cv) {
    return cv.SETUPFLAG == "Y";
}

ControlPoint pointAt(const CurrentVariables& cv) {
    return XIYI(cv.CPFRAC, cv.HOPANG, cv.TXLATD, cv.TXLOND, cv.BRNGEXACT, EPS);
}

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

// The layer figures of the current time. Filled as the walks go and emptied at
// every time (and every redo), so nothing outlives the time it was computed for.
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

float foeAt(const CurrentVariables& cv, GeometryPoints& g) {
    PointFigures& p = g.at(cv.CPFRAC);
    if (!p.have_e) {
        const ControlPoint cp = pointAt(cv);
        p.foe = FOECALC(cp.CPLAT, cp.CPLON, cv.UTH, cv.DECL, cv.SSN).foe;
        p.have_e = true;
    }
    return p.foe;
}

// The E layer at the current point: FOE, SECI, EMUF and FRATIO. seci_he is
// INCSEC(ELEV, HE), the same at every point of one attempt.
void eLayerAt(CurrentVariables& cv, GeometryPoints& g, float f, float seci_he) {
    cv.FOE = foeAt(cv, g);
    cv.SECI = seci_he;
    cv.EMUF = static_cast<float>(double(cv.SECI) * cv.FOE);
    if (std::fabs(cv.FOE) <= EPS) cv.FOE = EPS;
    if (std::fabs(cv.SECI) <= EPS) cv.SECI = EPS;
    cv.FRATIO = static_cast<float>(f / (double(cv.FOE) * cv.SECI));
}

// Absorption of one pass through the E layer on an F hop (FRATIO > 1.05).
void addFCrossingLoss(CurrentVariables& cv, float f) {
    const double over = double(cv.FRATIO) - 0.75f;
    const double fp = double(f) + 0.6f;
    const float lossfac = static_cast<float>((1 + 0.07f / (over * over)) / (fp * fp));
    cv.ABSLOSS = static_cast<float>(cv.ABSLOSS + 13.0 * cv.FOE * cv.FOE * cv.SECI * lossfac);
}

// Solar zenith angle in degrees at (lat, lon) for the record's UTH and DECL.
float zenithDeg(const CurrentVariables& cv, float lat_deg, float lon_deg) {
    const double rlat = double(kDegToRad) * lat_deg;
    const double rdecl = double(kDegToRad) * cv.DECL;
    const double sub_solar_lon = 15.0 * cv.UTH - 180;
    const float cosz = static_cast<float>(std::cos(rlat) * std::cos(rdecl) *
                                              std::cos(kDegToRad * (lon_deg - sub_solar_lon)) +
                                          std::sin(rlat) * std::sin(rdecl));
    return static_cast<float>(double(kRadToDeg) * ACOS1(cosz));
}

// The F layer at the current (reflection) point: FOF2, HF2CP, SECF, ZENDEG and FMUF.
void fLayerAt(CurrentVariables& cv, GeometryPoints& g) {
    PointFigures& p = g.at(cv.CPFRAC);
    if (!p.have_f) {
        const ControlPoint cp = pointAt(cv);
        p.fofh = FOFHCALC(cp.CPLAT, cp.CPLON, cv.UTH, cv.MONTH, cv.SSN, cv.HF2);
        p.secf = INCSEC(cv.ELEV, p.fofh.hf2cp);
        p.zendeg = zenithDeg(cv, cp.CPLAT, cp.CPLON);
        p.fmuf = static_cast<float>(((0.15f * double(p.secf) + 1) * p.fofh.fof2) * p.secf);
        if (std::fabs(p.fmuf) <= EPS) p.fmuf = EPS;
        p.have_f = true;
    }
    cv.FOF2 = p.fofh.fof2;
    cv.HF2CP = p.fofh.hf2cp;
    cv.SECF = p.secf;
    cv.ZENDEG = p.zendeg;
    cv.FMUF = p.fmuf;
}

// A failed score ends the attempt; without any E-layer condition met so far no
// other geometry of this frequency can do better.
WalkOutcome scoreFailed(const CurrentVariables& cv) {
    return cv.ELIMITED == 1 ? WalkOutcome::Retry : WalkOutcome::FrequencyDone;
}

// Geometry of the attempt in HALFHOPS; the automatic search guards a zero count.
void setGeometry(CurrentVariables& cv, HalfHopGuard guard) {
    const HopGeometry g = HOPGEOMETRY(cv.HALFHOPS, cv.PATHANG, cv.DISTKM, cv.HF2, cv.HE, guard);
    cv.HALFHOPS = g.HALFHOPS;
    cv.HOPANG = g.HOPANG;
    cv.HOPKM = g.HOPKM;
    cv.ELEV = g.ELEV;
}

// A takeoff angle that is not at least the minimum (or not a number) has no walk.
bool belowMinimum(const CurrentVariables& cv) {
    return !(cv.ELEV >= cv.MINELE2);
}

void record(SearchTrace* trace, const CurrentVariables& cv, int j, bool below,
            WalkOutcome outcome) {
    if (trace) trace->push_back({j, cv.MAXHOPS, cv.HALFHOPS, cv.ELEV, below, outcome});
}

bool automaticChoice(float mchoice) {
    return mchoice != 11 && mchoice != 12;
}

// A listed combination the walk can follow: no negative count, at least one
// hop, and no more hops than a list entry may hold. Anything else has no
// geometry and counts as a mode that does not propagate.
bool hasGeometry(float fhops, float ehops) {
    return fhops >= 0 && ehops >= 0 && fhops + ehops >= 1 && fhops <= kMaxListedHops &&
           ehops <= kMaxListedHops;
}

// PATHWALK with the layer figures of this geometry at the current time.
WalkOutcome walk(CurrentVariables& cv, float f, GeometryPoints& g) {
    cv.CPFRAC = 0;
    cv.NFH = cv.NEH = cv.NTOTH = 0;
    cv.HOPSEQ.clear();
    cv.ABSLOSS = 0;
    cv.PATHSCORE = kStartScore;
    const float seci_he = INCSEC(cv.ELEV, cv.HE);
    const double fp = double(f) + 0.6f;

    for (;;) {
        // A. First quarter of the next hop: the E layer there decides its kind.
        cv.CPFRAC += 0.25f;
        eLayerAt(cv, g, f, seci_he);
        bool e_hop = cv.HOPFLAG == 1;
        if (!e_hop && !(cv.FRATIO > kPenetrates)) {
            cv.ELIMITED = 1;
            if (cv.DISTKM > kShortPathKm && cv.FRATIO > kEScoreRatio) return WalkOutcome::Retry;
            if (cv.DISTKM <= kShortPathKm && cv.HALFHOPS > 1) return WalkOutcome::Retry;
            e_hop = true;
        }

        if (!e_hop) {
            // B. F hop: upward crossing, reflection, downward crossing.
            addFCrossingLoss(cv, f);

            cv.CPFRAC += 0.25f;
            fLayerAt(cv, g);
            cv.MUFO = static_cast<float>(0.8f * double(cv.FMUF));

            const float t = static_cast<float>(
                12 / (cv.ZENDEG / 1000.0 + 0.08f) * (1 - double(f) / cv.FMUF) + 15);
            if (t < cv.PATHSCORE) cv.PATHSCORE = t;
            if (cv.PATHSCORE < kMinScore) return scoreFailed(cv);

            cv.CPFRAC += 0.25f;
            eLayerAt(cv, g, f, seci_he);
            if (!(cv.FRATIO > kPenetrates)) {
                cv.ELIMITED = 1;  // the E layer would block the descent
                return WalkOutcome::Retry;
            }
            addFCrossingLoss(cv, f);

            cv.CPFRAC += 0.25f;
            cv.NFH += 1;
            cv.HOPSEQ += 'F';
        } else {
            // C. E hop, reflected at the point of step A.
            const float t =
                static_cast<float>((kEScoreRatio - double(cv.FRATIO)) * 12 / 0.05f + 15);
            if (t < cv.PATHSCORE) cv.PATHSCORE = t;
            if (cv.PATHSCORE < kMinScore) return scoreFailed(cv);

            const float lossfac =
                static_cast<float>((1.2f / (1.6f - double(cv.FRATIO)) - 0.41f) / (fp * fp));
            cv.ABSLOSS =
                static_cast<float>(cv.ABSLOSS + 26.0 * cv.FOE * cv.FOE * cv.SECI * lossfac);

            cv.CPFRAC += 0.25f;
            cv.NEH += 1;
            cv.HOPSEQ += 'E';
        }

        // D. Where the walk has got to.
        cv.NTOTH = cv.NFH + cv.NEH;
        if (cv.NTOTH > cv.MAXHOPS) return WalkOutcome::Retry;
        const float pos_km = static_cast<float>(double(cv.CPFRAC) * cv.HOPKM);
        if (pos_km > cv.DISTKM + kArrivalKm) return WalkOutcome::Retry;
        if (pos_km > cv.DISTKM - kArrivalKm) return WalkOutcome::Complete;
    }
}

// One frequency's search at the current time.
struct Search {
    CurrentVariables& cv;
    RowSink& sink;
    TimePoints& points;
    SearchTrace* trace;
    int j;   // frequency index
    int it;  // time index
    float f;

    // One propagating mode: its figures to the reports. False on "Q" at the
    // page prompt.
    bool produceRow() {
        cv.ROWNUMBER += 1;
        if (automaticChoice(cv.MCHOICE)) cv.MODESFOUND += 1;
        const PredictionRow row = ROWFIGURES(cv, j);
        const bool summary = summaryForm(cv);
        if (summary) sink.SUMCELL(it, j, row);
        if (!summary) sink.SHOWROW(row);
        if (cv.DISPANS == "P") sink.PRINTROW(row);
        if (!summary && !sink.PAGECHECK()) return false;
        cv.ELIMITED = 0;
        return true;
    }

    // The walk of the geometry in the record, unless its takeoff angle is
    // below the minimum: then nullopt, no walk.
    std::optional<WalkOutcome> attempt() {
        if (belowMinimum(cv)) {
            record(trace, cv, j, true, WalkOutcome::Retry);
            return std::nullopt;
        }
        const WalkOutcome outcome = walk(cv, f, points.forGeometry(cv.HOPANG, cv.ELEV));
        record(trace, cv, j, false, outcome);
        return outcome;
    }

    // Choices 1 to 10: levels of MAXHOPS hops from MINFHOP up, each from all F
    // hops down to MAXHOPS half hops, until LASTMODES rows or LASTMODES + 2
    // levels.
    bool automatic() {
        cv.MAXHOPS = cv.MINFHOP;
        for (;;) {
            cv.HALFHOPS = 2 * cv.MAXHOPS;
            for (;;) {
                setGeometry(cv, HalfHopGuard::RaiseToEps);
                const std::optional<WalkOutcome> outcome = attempt();
                if (!outcome) break;  // longer hops of this level start lower still
                if (*outcome == WalkOutcome::Complete) {
                    if (!produceRow()) return false;
                    break;
                }
                if (*outcome == WalkOutcome::FrequencyDone) return true;
                const float fewer = cv.HALFHOPS - 1;
                if (fewer == cv.HALFHOPS) break;  // beyond what a count can step through
                cv.HALFHOPS = fewer;
                if (!(cv.HALFHOPS >= cv.MAXHOPS)) break;
            }
            const float more = cv.MAXHOPS + 1;
            if (more == cv.MAXHOPS) return true;
            cv.MAXHOPS = more;
            if (!(cv.MAXHOPS < cv.MINFHOP + 2 + cv.LASTMODES && cv.MODESFOUND < cv.LASTMODES))
                return true;
        }
    }

    // Choice 11: every listed combination once, with exactly its own geometry.
    bool listed() {
        // A list whose length truncated to 0 holds no mode at all.
        if (cv.LASTMODES < 1) return true;
        for (;;) {
            cv.MODESFOUND += 1;
            const int k = static_cast<int>(cv.MODESFOUND);
            if (k > cv.FHOPS.size()) return true;
            const float fhops = cv.FHOPS[k];
            const float ehops = cv.EHOPS[k];
            // Set for every listed mode, also one that is skipped below.
            cv.HOPFLAG = fhops == 0 ? 1.0f : 0.0f;
            if (hasGeometry(fhops, ehops)) {
                cv.HALFHOPS = 2 * fhops + ehops;
                cv.MAXHOPS = fhops + ehops;
                setGeometry(cv, HalfHopGuard::None);
                const std::optional<WalkOutcome> outcome = attempt();
                if (outcome == WalkOutcome::Complete && !produceRow()) return false;
                if (outcome == WalkOutcome::FrequencyDone) return true;
            }
            if (!(cv.MODESFOUND < cv.LASTMODES)) return true;
        }
    }

    // Choice 12: one E hop over the whole path.
    bool singleEHop() {
        cv.HALFHOPS = 1;
        cv.MAXHOPS = 1;
        setGeometry(cv, HalfHopGuard::None);
        if (attempt() == WalkOutcome::Complete) return produceRow();
        return true;
    }

    bool run() {
        cv.MODESFOUND = 0;
        cv.ROWNUMBER = 0;
        cv.ELIMITED = 0;
        if (cv.MCHOICE == 11) return listed();
        if (cv.MCHOICE == 12) return singleEHop();
        return automatic();
    }
};

}  // namespace

WalkOutcome PATHWALK(CurrentVariables& cv, float f) {
    GeometryPoints g;
    return walk(cv, f, g);
}

bool MODESEARCH(CurrentVariables& cv, RowSink& sink, int j, int it, SearchTrace* trace) {
    TimePoints points;
    return Search{cv, sink, points, trace, j, it, cv.FREQ[j]}.run();
}

void RUNPREDICTION(CurrentVariables& cv, RowSink& sink, SearchTrace* trace) {
    const bool summary = summaryForm(cv);
    if (summary) {
        cv.MCHOICE = 1;
        cv.LASTMODES = 1;
        cv.MODELISTLEN = 1;
        cv.HOPFLAG = 0;
    }
    cv.PRNFLAG = cv.DISPANS == "P" ? "P" : "N";
    if (cv.DISPANS != "P") cv.DISPANS = "C";

    // The guided sequence at start-up ends here; its entry only lands the user
    // in the main menu.
    if (summary && cv.SUMMARYSEEN == 0) {
        cv.SUMMARYSEEN = 1;
        return;
    }

    const bool file_rows = cv.FILE24 == "Y" && cv.TIMECHOICE == 28;
    TimePoints points;
    for (int im = 1; im <= cv.NMONTHS; ++im) {
        cv.MONTH = cv.MONTHS[im];
        cv.LASTMON = cv.MONTHS[im];
        cv.DECL = SOLDECL(cv.MONTH);
        if (summary) {
            cv.DISPINDEX = 1;
            cv.DISPCODE = cv.DISPTYPE[1];
        }
        // One pass per display type; the single-time form makes one pass.
        for (;;) {
            if (summary) sink.SUMSTART();
            for (int it = 1; it <= cv.NTIMES; ++it) {
                for (;;) {
                    cv.TIMEHHMM = cv.TIMES[it];
                    cv.UTH = DMTODEC(cv.TIMEHHMM);
                    if (!summary) {
                        sink.clearScreen();
                        sink.SHOWHEADER();
                        if (cv.PRNFLAG == "P") sink.PRINTHEADER();
                    }
                    cv.MUFO = 0;
                    cv.FOF2 = 0;
                    points.reset();
                    for (int j = 1; j <= cv.NFREQ; ++j) {
                        if (!Search{cv, sink, points, trace, j, it, cv.FREQ[j]}.run()) return;
                    }
                    if (summary) break;
                    const TimeEnd answer = sink.ENDOFTIME();
                    if (answer == TimeEnd::Quit) return;
                    if (answer != TimeEnd::Redo) break;
                }
                if (file_rows) sink.SUMFILEROW(it);
            }
            if (!summary) break;
            if (!sink.SUMPANEL()) return;
            sink.clearScreen();
            cv.DISPINDEX += 1;
            if (!(cv.DISPINDEX <= 8)) break;
            const float next = cv.DISPTYPE[static_cast<int>(cv.DISPINDEX)];
            if (next == 0) break;
            cv.DISPCODE = next;
        }
    }
}

}  // namespace mvx
