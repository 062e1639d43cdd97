#pragma once
// The prediction engine: the month, display-type and time loops, the search
// over hop geometries for every frequency, and the walk along the path that
// decides for every quarter hop whether the E layer reflects or is penetrated.
// Pure computation over the record: every result goes to a RowSink.
#include <vector>

#include "core/current_variables.h"
#include "engine/row_sink.h"

namespace mvx {

// Most F or E hops a listed combination may have for the engine to try it; the
// menu takes any count, the engine skips a larger one (the path walk would take
// practically forever) as a mode that does not propagate.
inline constexpr int kMaxListedHops = 99;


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

// RUNPREDICTION from the output destination on: the prediction type and the
// output question (single-time form) are asked before it by predictionStep.
// In summary form (SETUPFLAG "Y") it sets the one-mode search itself, and its
// first entry after start-up (SUMMARYSEEN 0) only sets SUMMARYSEEN and
// computes nothing. Returns when the loops end or the user answered "Q".
// Leaves LASTMON at the last month processed. trace, when given, receives
// every attempted geometry.
void RUNPREDICTION(CurrentVariables& cv, RowSink& sink, SearchTrace* trace = nullptr);

// MODESEARCH for frequency index j at the current month and time (MONTH, DECL,
// UTH) and time index it: hands every propagating mode to the sink. Returns
// false when the user quit at a page prompt.
bool MODESEARCH(CurrentVariables& cv, RowSink& sink, int j, int it, SearchTrace* trace = nullptr);

// PATHWALK at frequency f_mhz for the attempt in the record (HALFHOPS,
// MAXHOPS, HOPANG, HOPKM, ELEV, HOPFLAG); leaves NFH, NEH, NTOTH, HOPSEQ,
// ABSLOSS, PATHSCORE, MUFO, EMUF and the working values of the last point.
WalkOutcome PATHWALK(CurrentVariables& cv, float f_mhz);

}  // namespace mvx
