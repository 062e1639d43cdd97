#pragma once
// The path the engine tests and the benchmark run on, as the engine's input:
// two presets, SSN 100, June, dipoles, 0.1 kW, 3000 Hz, the lowest F hop
// searched for 3 degrees. tests/support/record_path.h sets the same path in
// the record.
#include "engine/prediction_input.h"
#include "geometry/path.h"
#include "geometry/presets.h"
#include "model/hops.h"

namespace mvx::testing {

// The nine MF/HF amateur bands, MHz.
inline constexpr float kBands[] = {1.8f, 3.5f, 7.0f, 10.1f, 14.0f, 18.1f, 21.0f, 24.9f, 28.0f};

// Short path from preset tx_preset to preset rx_preset, single-time form, no
// frequencies, times or modes yet.
inline PredictionInput pathInput(int tx_preset, int rx_preset) {
    const Preset& tx = presetNumber(tx_preset);
    const Preset& rx = presetNumber(rx_preset);
    const Positions p = LOCCONVERT(tx.lat, tx.lon, rx.lat, rx.lon);
    const PathLength len = pathDistances(PATHANGLE(p), false);
    const Bearings b = BEARING(p, false);
    PredictionInput in;
    in.TXLATD = p.TXLATD;
    in.TXLOND = p.TXLOND;
    in.RXLATD = p.RXLATD;
    in.RXLOND = p.RXLOND;
    in.PATHANG = len.PATHANG;
    in.DISTKM = len.DISTKM;
    in.BRNGEXACT = b.BRNGEXACT;
    in.SSN = 100;
    in.HF2 = 325;
    in.HE = 115;
    const FhopSearchResult fs = FHOPSEARCH(3, in.PATHANG, in.HF2, "Y");
    in.MINELE2 = fs.MINELE2;
    in.MINFHOP = fs.MINFHOP;
    in.ANTTX = "D";
    in.ANTRX = "D";
    in.BW = 3000;
    in.TXPWRDBK = -10;
    in.SNRREQ = 10;
    in.RXNOISECODE = 2;
    in.MONTHS[1] = 6;
    in.NMONTHS = 1;
    return in;
}

inline void setBands(PredictionInput& in) {
    for (int i = 1; i <= 9; ++i) in.FREQ[i] = kBands[i - 1];
    in.NFREQ = 9;
}

}  // namespace mvx::testing
