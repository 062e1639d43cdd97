#include "engine/engine.h"

#include <cmath>
#include <optional>

#include "engine/row_figures.h"
#include "geometry/numeric.h"
#include "geometry/path.h"
#include "model/hops.h"
#include "model/ionosphere.h"

namespace mvx {
namespace {

// Paths up to one hop's span are one-hop paths: an E reflection inside a
// longer geometry is refused there.
constexpr float kShortPathKm = kSingleHopLimitKm;
// A walk that ends within this many km of the receiver has arrived.
constexpr float kArrivalKm = 25;
constexpr float kMinScore = 0.5f;
// FRATIO above this penetrates the E layer; at or below it the layer reflects.
constexpr float kPenetrates = 1.05f;
// FRATIO where the E-hop score is 15; long paths refuse E reflections above it.
constexpr float kEScoreRatio = 0.95f;

ControlPoint pointAt(const PredictionInput& in, const PredictionState& st) {
    return XIYI(st.CPFRAC, st.HOPANG, in.TXLATD, in.TXLOND, in.BRNGEXACT, EPS);
}

// Where the current point lies: XIYI, the same for every time of the run.
ControlPoint placeOf(const PredictionInput& in, const PredictionState& st, PointFigures& p) {
    if (!p.have_place) {
        p.cp = pointAt(in, st);
        p.have_place = true;
    }
    return p.cp;
}

float foeAt(const PredictionInput& in, const PredictionState& st, GeometryPoints& g, unsigned now) {
    PointFigures& p = g.at(st.CPFRAC);
    if (p.e_time != now) {
        const ControlPoint cp = placeOf(in, st, p);
        p.foe = FOECALC(cp.CPLAT, cp.CPLON, st.UTH, st.DECL, in.SSN).foe;
        p.e_time = now;
    }
    return p.foe;
}

// The E layer at the current point: FOE, SECI, EMUF and FRATIO. seci_he is
// INCSEC(ELEV, HE), the same at every point of one attempt.
void eLayerAt(const PredictionInput& in, PredictionState& st, GeometryPoints& g, unsigned now,
              float f, float seci_he) {
    st.FOE = foeAt(in, st, g, now);
    st.SECI = seci_he;
    st.EMUF = static_cast<float>(double(st.SECI) * st.FOE);
    if (std::fabs(st.FOE) <= EPS) st.FOE = EPS;
    if (std::fabs(st.SECI) <= EPS) st.SECI = EPS;
    st.FRATIO = static_cast<float>(f / (double(st.FOE) * st.SECI));
}

// Absorption of one pass through the E layer on an F hop (FRATIO > 1.05).
void addFCrossingLoss(PredictionState& st, float f) {
    const double over = double(st.FRATIO) - 0.75f;
    const double fp = double(f) + 0.6f;
    const float lossfac = static_cast<float>((1 + 0.07f / (over * over)) / (fp * fp));
    st.ABSLOSS = static_cast<float>(st.ABSLOSS + 13.0 * st.FOE * st.FOE * st.SECI * lossfac);
}

// Solar zenith angle in degrees at (lat, lon) for the state's UTH and DECL.
float zenithDeg(const PredictionState& st, float lat_deg, float lon_deg) {
    const double rlat = double(kDegToRad) * lat_deg;
    const double rdecl = double(kDegToRad) * st.DECL;
    const double sub_solar_lon = 15.0 * st.UTH - 180;
    const float cosz = static_cast<float>(std::cos(rlat) * std::cos(rdecl) *
                                              std::cos(kDegToRad * (lon_deg - sub_solar_lon)) +
                                          std::sin(rlat) * std::sin(rdecl));
    return static_cast<float>(double(kRadToDeg) * ACOS1(cosz));
}

// The F layer at the current (reflection) point: FOF2, HF2CP, SECF, ZENDEG and FMUF.
void fLayerAt(const PredictionInput& in, PredictionState& st, GeometryPoints& g, unsigned now) {
    PointFigures& p = g.at(st.CPFRAC);
    if (p.f_time != now) {
        const ControlPoint cp = placeOf(in, st, p);
        if (!p.have_f2_place || p.f2_month != st.MONTH) {
            p.f2_place = fof2Place(cp.CPLAT, cp.CPLON, st.MONTH, in.SSN);
            p.f2_month = st.MONTH;
            p.have_f2_place = true;
        }
        p.fofh = FOFHCALC(p.f2_place, cp.CPLON, st.UTH, in.SSN, in.HF2);
        p.secf = INCSEC(st.ELEV, p.fofh.hf2cp);
        p.zendeg = zenithDeg(st, cp.CPLAT, cp.CPLON);
        p.fmuf = static_cast<float>(((0.15f * double(p.secf) + 1) * p.fofh.fof2) * p.secf);
        if (std::fabs(p.fmuf) <= EPS) p.fmuf = EPS;
        p.f_time = now;
    }
    st.FOF2 = p.fofh.fof2;
    st.HF2CP = p.fofh.hf2cp;
    st.SECF = p.secf;
    st.ZENDEG = p.zendeg;
    st.FMUF = p.fmuf;
}

// A failed score ends the attempt; without any E-layer condition met so far no
// other geometry of this frequency can do better.
WalkOutcome scoreFailed(const PredictionState& st) {
    return st.ELIMITED == 1 ? WalkOutcome::Retry : WalkOutcome::FrequencyDone;
}

// Geometry of the attempt in HALFHOPS; the automatic search guards a zero count.
void setGeometry(const PredictionInput& in, PredictionState& st, TimePoints& points,
                 HalfHopGuard guard) {
    const HopGeometry g = points.split(st.HALFHOPS, in.PATHANG, in.DISTKM, in.HF2, in.HE, guard);
    st.HALFHOPS = g.HALFHOPS;
    st.HOPANG = g.HOPANG;
    st.HOPKM = g.HOPKM;
    st.ELEV = g.ELEV;
}

// A takeoff angle that is not at least the minimum (or not a number) has no walk.
bool belowMinimum(const PredictionInput& in, const PredictionState& st) {
    return !(st.ELEV >= in.MINELE2);
}

void record(SearchTrace* trace, const PredictionState& st, int j, bool below, WalkOutcome outcome) {
    if (trace) trace->push_back({j, st.MAXHOPS, st.HALFHOPS, st.ELEV, below, outcome});
}

bool automaticChoice(float mchoice) {
    return mchoice != kListedHopsChoice && mchoice != kSingleEHopChoice;
}

// A listed combination the walk can follow: no negative count, at least one
// hop, and no more hops than a list entry may hold. Anything else has no
// geometry and counts as a mode that does not propagate.
bool hasGeometry(float fhops, float ehops) {
    return fhops >= 0 && ehops >= 0 && fhops + ehops >= 1 && fhops <= kMaxListedHops &&
           ehops <= kMaxListedHops;
}

// PATHWALK with the layer figures of this geometry at the current time
// (stamped now).
WalkOutcome walk(const PredictionInput& in, PredictionState& st, float f, GeometryPoints& g,
                 unsigned now) {
    st.CPFRAC = 0;
    st.NFH = st.NEH = st.NTOTH = 0;
    st.HOPSEQ.clear();
    st.ABSLOSS = 0;
    st.PATHSCORE = kStartScore;
    if (!g.have_seci_he) {
        g.seci_he = INCSEC(st.ELEV, in.HE);
        g.have_seci_he = true;
    }
    const float seci_he = g.seci_he;
    const double fp = double(f) + 0.6f;

    for (;;) {
        // A. First quarter of the next hop: the E layer there decides its kind.
        st.CPFRAC += 0.25f;
        eLayerAt(in, st, g, now, f, seci_he);
        bool e_hop = st.HOPFLAG == 1;
        if (!e_hop && !(st.FRATIO > kPenetrates)) {
            st.ELIMITED = 1;
            if (in.DISTKM > kShortPathKm && st.FRATIO > kEScoreRatio) return WalkOutcome::Retry;
            if (in.DISTKM <= kShortPathKm && st.HALFHOPS > 1) return WalkOutcome::Retry;
            e_hop = true;
        }

        if (!e_hop) {
            // B. F hop: upward crossing, reflection, downward crossing.
            addFCrossingLoss(st, f);

            st.CPFRAC += 0.25f;
            fLayerAt(in, st, g, now);
            st.MUFO = static_cast<float>(0.8f * double(st.FMUF));

            const float t = static_cast<float>(
                12 / (st.ZENDEG / 1000.0 + 0.08f) * (1 - double(f) / st.FMUF) + 15);
            if (t < st.PATHSCORE) st.PATHSCORE = t;
            if (st.PATHSCORE < kMinScore) return scoreFailed(st);

            st.CPFRAC += 0.25f;
            eLayerAt(in, st, g, now, f, seci_he);
            if (!(st.FRATIO > kPenetrates)) {
                st.ELIMITED = 1;  // the E layer would block the descent
                return WalkOutcome::Retry;
            }
            addFCrossingLoss(st, f);

            st.CPFRAC += 0.25f;
            st.NFH += 1;
            st.HOPSEQ += 'F';
        } else {
            // C. E hop, reflected at the point of step A.
            const float t =
                static_cast<float>((kEScoreRatio - double(st.FRATIO)) * 12 / 0.05f + 15);
            if (t < st.PATHSCORE) st.PATHSCORE = t;
            if (st.PATHSCORE < kMinScore) return scoreFailed(st);

            const float lossfac =
                static_cast<float>((1.2f / (1.6f - double(st.FRATIO)) - 0.41f) / (fp * fp));
            st.ABSLOSS =
                static_cast<float>(st.ABSLOSS + 26.0 * st.FOE * st.FOE * st.SECI * lossfac);

            st.CPFRAC += 0.25f;
            st.NEH += 1;
            st.HOPSEQ += 'E';
        }

        // D. Where the walk has got to.
        st.NTOTH = st.NFH + st.NEH;
        if (st.NTOTH > st.MAXHOPS) return WalkOutcome::Retry;
        const float pos_km = static_cast<float>(double(st.CPFRAC) * st.HOPKM);
        if (pos_km > in.DISTKM + kArrivalKm) return WalkOutcome::Retry;
        if (pos_km > in.DISTKM - kArrivalKm) return WalkOutcome::Complete;
    }
}

// One frequency's search at the current time.
struct Search {
    const PredictionInput& in;
    PredictionState& st;
    RowSink& sink;
    TimePoints& points;
    SearchTrace* trace;
    int j;   // frequency index
    int it;  // time index
    float f;

    // One propagating mode: its figures to the reports. False on "Q" at the
    // page prompt.
    bool produceRow() {
        st.ROWNUMBER += 1;
        if (automaticChoice(in.MCHOICE)) st.MODESFOUND += 1;
        const PredictionRow row = ROWFIGURES(in, st, j);
        const RowContext ctx = st.context(in);
        if (in.summary) sink.SUMCELL(ctx, it, j, row);
        if (!in.summary) sink.SHOWROW(ctx, row);
        if (in.printRows) sink.PRINTROW(ctx, row);
        if (!in.summary && !sink.PAGECHECK(ctx)) return false;
        st.ELIMITED = 0;
        return true;
    }

    // The walk of the geometry in the state, unless its takeoff angle is
    // below the minimum: then nullopt, no walk.
    std::optional<WalkOutcome> attempt() {
        if (belowMinimum(in, st)) {
            record(trace, st, j, true, WalkOutcome::Retry);
            return std::nullopt;
        }
        const WalkOutcome outcome =
            walk(in, st, f, points.forGeometry(st.HOPANG, st.ELEV), points.time());
        record(trace, st, j, false, outcome);
        return outcome;
    }

    // Choices 1 to 10: levels of MAXHOPS hops from MINFHOP up, each from all F
    // hops down to MAXHOPS half hops, until LASTMODES rows or LASTMODES + 2
    // levels.
    bool automatic() {
        st.MAXHOPS = in.MINFHOP;
        for (;;) {
            st.HALFHOPS = 2 * st.MAXHOPS;
            for (;;) {
                setGeometry(in, st, points, HalfHopGuard::RaiseToEps);
                const std::optional<WalkOutcome> outcome = attempt();
                if (!outcome) break;  // longer hops of this level start lower still
                if (*outcome == WalkOutcome::Complete) {
                    if (!produceRow()) return false;
                    break;
                }
                if (*outcome == WalkOutcome::FrequencyDone) return true;
                const float fewer = st.HALFHOPS - 1;
                if (fewer == st.HALFHOPS) break;  // beyond what a count can step through
                st.HALFHOPS = fewer;
                if (!(st.HALFHOPS >= st.MAXHOPS)) break;
            }
            const float more = st.MAXHOPS + 1;
            if (more == st.MAXHOPS) return true;
            st.MAXHOPS = more;
            if (!(st.MAXHOPS < in.MINFHOP + 2 + in.LASTMODES && st.MODESFOUND < in.LASTMODES))
                return true;
        }
    }

    // Choice 11: every listed combination once, with exactly its own geometry.
    bool listed() {
        // A list whose length truncated to 0 holds no mode at all.
        if (in.LASTMODES < 1) return true;
        for (;;) {
            st.MODESFOUND += 1;
            const int k = static_cast<int>(st.MODESFOUND);
            if (k > in.FHOPS.size()) return true;
            const float fhops = in.FHOPS[k];
            const float ehops = in.EHOPS[k];
            // Set for every listed mode, also one that is skipped below.
            st.HOPFLAG = fhops == 0 ? 1.0f : 0.0f;
            if (hasGeometry(fhops, ehops)) {
                st.HALFHOPS = 2 * fhops + ehops;
                st.MAXHOPS = fhops + ehops;
                setGeometry(in, st, points, HalfHopGuard::None);
                const std::optional<WalkOutcome> outcome = attempt();
                if (outcome == WalkOutcome::Complete && !produceRow()) return false;
                if (outcome == WalkOutcome::FrequencyDone) return true;
            }
            if (!(st.MODESFOUND < in.LASTMODES)) return true;
        }
    }

    // Choice 12: one E hop over the whole path.
    bool singleEHop() {
        st.HALFHOPS = 1;
        st.MAXHOPS = 1;
        setGeometry(in, st, points, HalfHopGuard::None);
        if (attempt() == WalkOutcome::Complete) return produceRow();
        return true;
    }

    bool run() {
        st.MODESFOUND = 0;
        st.ROWNUMBER = 0;
        st.ELIMITED = 0;
        if (in.MCHOICE == kListedHopsChoice) return listed();
        if (in.MCHOICE == kSingleEHopChoice) return singleEHop();
        return automatic();
    }
};

}  // namespace

RowContext PredictionState::context(const PredictionInput& in) const {
    RowContext c;
    c.MONTH = MONTH;
    c.TIMEHHMM = TIMEHHMM;
    c.DISPCODE = DISPCODE;
    c.DISPINDEX = DISPINDEX;
    c.MUFO = MUFO;
    c.ROWNUMBER = ROWNUMBER;
    c.LASTMODES = in.LASTMODES;
    c.ANTTX = ANTTX;
    c.ANTRX = ANTRX;
    return c;
}

WalkOutcome PATHWALK(const PredictionInput& in, PredictionState& st, float f) {
    GeometryPoints g;
    return walk(in, st, f, g, 1);
}

bool MODESEARCH(const PredictionInput& in, PredictionState& st, RowSink& sink, int j, int it,
                SearchTrace* trace) {
    TimePoints points;
    return Search{in, st, sink, points, trace, j, it, in.FREQ[j]}.run();
}

void runPrediction(const PredictionInput& in, PredictionState& st, RowSink& sink,
                   SearchTrace* trace) {
    const bool summary = in.summary;
    st.HOPFLAG = in.HOPFLAG;
    st.ANTTX = in.ANTTX;
    st.ANTRX = in.ANTRX;
    TimePoints& points = st.points;
    points.newRun();
    const auto ctx = [&] { return st.context(in); };
    for (int im = 1; im <= in.NMONTHS; ++im) {
        st.MONTH = in.MONTHS[im];
        st.LASTMON = in.MONTHS[im];
        st.DECL = SOLDECL(st.MONTH);
        if (summary) {
            st.DISPINDEX = 1;
            st.DISPCODE = in.DISPTYPE[1];
        }
        // One pass per display type; the single-time form makes one pass.
        for (;;) {
            if (summary) sink.SUMSTART(ctx());
            for (int it = 1; it <= in.NTIMES; ++it) {
                for (;;) {
                    st.TIMEHHMM = in.TIMES[it];
                    st.UTH = DMTODEC(st.TIMEHHMM);
                    if (!summary) {
                        sink.clearScreen();
                        sink.SHOWHEADER(ctx());
                        if (in.printRows) sink.PRINTHEADER(ctx());
                    }
                    st.MUFO = 0;
                    st.FOF2 = 0;
                    points.newTime();
                    for (int j = 1; j <= in.NFREQ; ++j) {
                        if (!Search{in, st, sink, points, trace, j, it, in.FREQ[j]}.run()) return;
                    }
                    if (summary) break;
                    const TimeEnd answer = sink.ENDOFTIME(ctx());
                    if (answer == TimeEnd::Quit) return;
                    if (answer != TimeEnd::Redo) break;
                }
                if (in.fileRows) sink.SUMFILEROW(ctx(), it);
            }
            if (!summary) break;
            if (!sink.SUMPANEL(ctx())) return;
            sink.clearScreen();
            st.DISPINDEX += 1;
            if (!(st.DISPINDEX <= kDisplayTypeCount)) break;
            const float next = in.DISPTYPE[static_cast<int>(st.DISPINDEX)];
            if (next == 0) break;
            st.DISPCODE = next;
        }
    }
}

}  // namespace mvx
