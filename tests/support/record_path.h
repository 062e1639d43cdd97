#pragma once
// The path of tests/support/prediction_path.h set in the record, for the tests
// that run the engine from the record: two presets, SSN 100, June, dipoles,
// 0.1 kW, 3000 Hz, the lowest F hop searched for 3 degrees.
#include "core/current_variables.h"
#include "geometry/path.h"
#include "geometry/presets.h"
#include "menus/path_routines.h"
#include "model/hops.h"

namespace mvx::record_testing {

// The nine MF/HF amateur bands, MHz.
inline constexpr float kBands[] = {1.8f, 3.5f, 7.0f, 10.1f, 14.0f, 18.1f, 21.0f, 24.9f, 28.0f};

inline void setPath(CurrentVariables& cv, int tx_preset, int rx_preset) {
    const Preset& tx = presetNumber(tx_preset);
    const Preset& rx = presetNumber(rx_preset);
    cv.TXLATIN = tx.lat;
    cv.TXLONIN = tx.lon;
    cv.RXLATIN = rx.lat;
    cv.RXLONIN = rx.lon;
    cv.PATHCH = "S";
    LOCCONVERT(cv);
    PATHDIST(cv);
    BEARING(cv);
    cv.SSN = 100;
    cv.HF2 = 325;
    cv.HE = 115;
    cv.MINELE = 3;
    const FhopSearchResult fs = FHOPSEARCH(cv.MINELE, cv.PATHANG, cv.HF2, "Y");
    cv.MINELE2 = fs.MINELE2;
    cv.MINFHOP = fs.MINFHOP;
    cv.FHOPANG = fs.FHOPANG;
    cv.ANTTX = "D";
    cv.ANTRX = "D";
    cv.BW = 3000;
    cv.TXPWR = 0.1f;
    cv.TXPWRDBK = -10;
    cv.SNRREQ = 10;
    cv.RXNOISECODE = 2;
    cv.MONTHS[1] = 6;
    cv.NMONTHS = 1;
    cv.DISPANS = "C";
    cv.FILE24 = "N";
    cv.TIMECHOICE = 1;
    cv.SUMMARYSEEN = 1;
}

inline void setBands(CurrentVariables& cv) {
    for (int i = 1; i <= 9; ++i) cv.FREQ[i] = kBands[i - 1];
    cv.NFREQ = 9;
}

}  // namespace mvx::record_testing
