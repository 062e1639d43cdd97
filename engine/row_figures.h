#pragma once
// The figures of one propagating mode: signal, noise, S/N, the three
// reliabilities, S-meter, path delay, antenna gain sum, takeoff angle, hop text
// and MUFo, formed in one fixed order so that each uses the rounded or
// unrounded form of the one before.
#include <string>
#include <string_view>

#include "core/current_variables.h"
#include "engine/prediction_row.h"

namespace mvx {

// Hop letters compressed run by run: "FFE" gives "2FE", "EEEE" gives "4E".
std::string HOPTEXT(std::string_view hopseq);

// S-meter reading of a whole signal level in dBuV: 6 dB per S unit, S9 ending
// at 37 dBuV, "9+" and the excess above that ("9+12" at 49).
std::string smeterText(float dbuv);

// Signal reliability as a fraction 0..1: 0.5 ^ (10 ^ ((snrreq - snr) / 10)),
// with the exponent of ten held within +-7 and the natural exponent within +-38.
float signalReliability(float snr_db, float snrreq_db);

// ROWFIGURES for frequency index j (1..NFREQ) and the row number ROWNUMBER,
// from what the walk left in the record (ELEV, HOPANG, NFH, NEH, NTOTH,
// ABSLOSS, PATHSCORE, HOPSEQ, MUFO, EMUF) and the station variables (ANTTX,
// GAINTX, ANTRX, GAINRX, BW, SNRREQ, RXNOISECODE, HF2, HE, DISTKM, TXPWRDBK).
// Writes back what the figures change: MUFO (EMUF for a last hop E), and ANTTX
// or ANTRX rewritten to "I" when they hold no antenna code. A bandwidth of 0
// or less has no noise power: RuntimeError 5 (illegal function call).
PredictionRow ROWFIGURES(CurrentVariables& cv, int j);

}  // namespace mvx
