#pragma once
// The prediction engine: the month, display-type and time loops, the search
// over hop geometries for every frequency, and the walk along the path that
// decides for every quarter hop whether the E layer reflects or is penetrated.
// Pure computation: a run reads its PredictionInput, keeps its working values
// in its own PredictionState and hands every result to a RowSink, so any
// number of runs may go on at once, each with its own state and sink.
#include <optional>
#include <string>
#include <vector>

#include "engine/layer_cache.h"
#include "engine/prediction_input.h"
#include "engine/row_sink.h"

namespace mvx {

// Most F or E hops a listed combination may have for the engine to try it; the
// menu takes any count, the engine skips a larger one (the path walk would take
// practically forever) as a mode that does not propagate.
inline constexpr int kMaxListedHops = 99;

// Score every walk starts from: a path reliability of 100 percent.
inline constexpr float kStartScore = 30;

// The working values of one run, named as the prediction describes them. A
// run sets each when it gets to it and leaves it where it ended; one that it
// never gets to keeps what it held.
struct PredictionState {
    // The loops.
    std::optional<float> LASTMON;  // month number of the last month started
    float MONTH = 0, DECL = 0;     // current month, its solar declination
    float TIMEHHMM = 0, UTH = 0;   // current time as hours.minutes and as hours
    float DISPINDEX = 0, DISPCODE = 0;

    // The search at one frequency: the attempt and its geometry.
    float MODESFOUND = 0, ROWNUMBER = 0, ELIMITED = 0;
    float HALFHOPS = 0, MAXHOPS = 0;
    float HOPANG = 0, HOPKM = 0, ELEV = 0;
    float HOPFLAG = 0;  // from the input; a listed combination sets its own

    // The walk: position, hops so far and the figures of the last point.
    float CPFRAC = 0;
    float NFH = 0, NEH = 0, NTOTH = 0;
    std::string HOPSEQ;
    float ABSLOSS = 0, PATHSCORE = 0;
    float FOE = 0, SECI = 0, EMUF = 0, FRATIO = 0;
    float FOF2 = 0, HF2CP = 0, SECF = 0, ZENDEG = 0, FMUF = 0;
    float MUFO = 0;

    // The antenna codes as the rows show them (RowContext::ANTTX, ANTRX): the
    // input's, with an unknown code normalised once a row's figures are formed.
    std::string ANTTX, ANTRX;

    // The places of the geometries tried in the run and their layer figures at
    // the current time, shared by its frequencies.
    TimePoints points;

    // What the sink is told at this moment.
    RowContext context(const PredictionInput& in) const;
};

// What one walk along the path ends in.
enum class WalkOutcome {
    Complete,       // the mode reaches the receiver: a row
    Retry,          // try another geometry
    FrequencyDone,  // stop searching this frequency
};

// One attempted geometry of the mode search, for tests and diagnostics.
struct AttemptRecord {
    int freqIndex = 0;
    float MAXHOPS = 0;
    float HALFHOPS = 0;
    float ELEV = 0;
    bool belowMinimum = false;  // ELEV below MINELE2: no walk
    WalkOutcome outcome = WalkOutcome::Retry;
};
using SearchTrace = std::vector<AttemptRecord>;

// The run: every month, display type (summary form) and time of the input,
// every frequency searched by the input's mode choice, in the order row_sink.h
// gives. Returns when the loops end or the sink answered "Q". The state
// starts its HOPFLAG and antenna codes from the input. trace, when given,
// receives every attempted geometry.
void runPrediction(const PredictionInput& in, PredictionState& st, RowSink& sink,
                   SearchTrace* trace = nullptr);

// MODESEARCH for frequency index j at the state's month and time (MONTH, DECL,
// UTH) and time index it: hands every propagating mode to the sink. Returns
// false when the user quit at a page prompt.
bool MODESEARCH(const PredictionInput& in, PredictionState& st, RowSink& sink, int j, int it,
                SearchTrace* trace = nullptr);

// PATHWALK at f_mhz for the attempt in the state (HALFHOPS, MAXHOPS, HOPANG,
// HOPKM, ELEV, HOPFLAG), sharing no layer figures with any other walk; leaves
// NFH, NEH, NTOTH, HOPSEQ, ABSLOSS, PATHSCORE, MUFO, EMUF and the working
// values of the last point.
WalkOutcome PATHWALK(const PredictionInput& in, PredictionState& st, float f_mhz);

}  // namespace mvx
