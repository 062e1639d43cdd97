#pragma once
// The one place where the record meets the prediction engine: what the
// prediction step settles in the record before a run, the engine's input taken
// from it, and what the run leaves in the record for the screens, files and
// menus after it.
#include "core/current_variables.h"
#include "engine/engine.h"

namespace mvx {

// Before the run, in the record: the summary form searches one mode per
// frequency (MCHOICE, LASTMODES, MODELISTLEN 1, HOPFLAG 0); PRNFLAG "P" when
// DISPANS is "P", else "N" and DISPANS "C".
void settleRunChoices(CurrentVariables& cv);

// The engine's input from the record.
PredictionInput predictionInput(const CurrentVariables& cv);

// A state whose values a run may leave untouched start from the record, so
// that writing back keeps them as they were.
PredictionState stateFromRecord(const CurrentVariables& cv);

// What the run leaves for later screens and runs: LASTMON (once a month
// started), HOPFLAG, the antenna codes as normalised, the display type of the
// last table (DISPINDEX, DISPCODE: the file rows of a later single-time run
// use it), MUFO and the geometry of the last attempt (HOPANG, ELEV, NFH, NEH,
// NTOTH).
void writeBack(const PredictionState& st, CurrentVariables& cv);

// The prediction run from the record: settleRunChoices; in summary form the
// first entry after start-up (SUMMARYSEEN 0) only sets SUMMARYSEEN and
// computes nothing; else the engine runs into sink and its results are
// written back, also when the run ends in an error. trace, when given,
// receives every attempted geometry.
void runFromRecord(CurrentVariables& cv, RowSink& sink, SearchTrace* trace = nullptr);

}  // namespace mvx
