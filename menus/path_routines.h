#pragma once
// The path routines on the record: the pure geometry (geometry/path.h) fed
// from the chosen positions and PATHCH, its figures written back.
#include "core/current_variables.h"

namespace mvx {

// TXLATD..RXLOND and TXLAT..RXLON from TXLATIN..RXLONIN.
void LOCCONVERT(CurrentVariables& cv);

// PATHANG (by LACALC), PATHTXT, DISTKM, DISTKMR, DISTMI for the current PATHCH.
void PATHDIST(CurrentVariables& cv);

// BRNGEXACT, BRNG and BACKBRNG, with the long-path turn when PATHCH is not "S".
void BEARING(CurrentVariables& cv);

// LOCCONVERT, PATHDIST and BEARING in turn: the path figures for the two
// positions and PATHCH in force, without the question.
void runPathRoutines(CurrentVariables& cv);

// The two halves of the asking path routine, apart from its question:
// the short-path angle into PATHANG (through ACOS1) ...
void pathAngleByAcos(CurrentVariables& cv);
// ... and, after the question, the long-path turn, the distances, HOPFLAG and
// BEARING.
void finishPathDist(CurrentVariables& cv);

// Long-path turn of PATHANG when PATHCH is "L", then PATHTXT, DISTKM, DISTKMR and
// DISTMI; any other PATHCH becomes "S".
void pathDistances(CurrentVariables& cv);

}  // namespace mvx
