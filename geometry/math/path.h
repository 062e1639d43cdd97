#pragma once
// Great-circle path between the two stations: working coordinates, path angle,
// length and bearing. Pure computation on the record; nothing here prints.
//
// Positions are signed decimal degrees, latitude north positive, longitude
// WEST positive (east negative). Every named value is stored in single
// precision; intermediates are double.
#include "main/current_variables.h"

namespace mvx {

inline constexpr float kKmPerMile = 1.609344f;    // km per statute mile
inline constexpr float kSingleHopLimitKm = 2290;  // longer paths set HOPFLAG = 2
inline constexpr float kCoincidenceDeg = 0.1f;    // closer stations count as one place

// Great-circle angle in degrees between (lat1, lon1) and (lat2, lon2); the
// cosine of the angle is kept inside +-(1 - 1E-7).
void LACALC(float lat1, float lat2, float lon1, float lon2, float& angle);

// Initial course at (lat1, lon1) towards (lat2, lon2), degrees 0 to 360, not
// rounded; eps is the clamp margin (EPS).
void LATLON(float lat1, float lon1, float lat2, float lon2, float eps, float& bearing);

// TXLATD..RXLOND from the chosen positions, with the receiver moved 0.1 degree
// west when the two stations coincide; TXLAT..RXLON are their TRUNC2 copies.
void LOCCONVERT(CurrentVariables& cv);

// PATHANG (by LACALC), PATHTXT, DISTKM, DISTKMR, DISTMI for the current PATHCH.
void PATHDIST(CurrentVariables& cv);

// BRNGEXACT, BRNG (whole degrees, 0 to 360) and BACKBRNG (0 to 359), with the
// long-path turn when PATHCH is not "S".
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

// 2 when the path is longer than one hop can span, else 0.
float hopFlagFor(float dist_km);

}  // namespace mvx
