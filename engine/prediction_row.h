#pragma once
// One propagating mode at one frequency and time, as the single-time pages and
// the 24-hour tables show it. Built by ROWFIGURES (engine/row_figures.h).
//
// The whole figures are rounded to the nearest integer, halves to even, and
// stored as numbers; the reports print them as plain numbers. The S-meter
// column ("SM+dB") is a reading of DBUV (smeterReading, engine/row_figures.h),
// which the reports write out. The unrounded values the figures came from
// follow at the end, for anyone who needs them.
#include <string>

namespace mvx {

struct PredictionRow {
    float FREQ = 0;       // MHz, FREQ(j) of the current frequency
    float ROWNUMBER = 0;  // 1 for the first row of the frequency
    std::string HOPTEXT;  // "HOP": "F", "2F", "FE", "4E" ...
    float NOISEBW = 0;    // "dBWn": whole noise power in the bandwidth, dBW
    float DBUV = 0;       // "dBuV": whole signal level, dB above 1 uV
    float SIGDBW = 0;     // "dBWs": whole signal power, dBW
    float SNR = 0;        // "S/N": whole signal-to-noise ratio, dB
    float SIGREL = 0;     // "%SIG": whole percent
    float PATHREL = 0;    // "%PATH": whole percent
    float TOTREL = 0;     // "%TOT": whole percent
    float ELE = 0;        // "ELE": whole takeoff angle, degrees
    float MUFO = 0;       // "MUFo": MHz (EMUF when the last hop is E)
    float MSDEL = 0;      // "MSDEL": path delay, ms
    float GAINSUM = 0;    // "GAIN": transmit + receive antenna gain, dBi

    // Where the row came from and the unrounded figures.
    int freqIndex = 0;      // j, 1..NFREQ
    float elevDeg = 0;      // ELEV, degrees
    float sigDbw = 0;       // SIGDBW before rounding, dBW
    float noiseDbw = 0;     // NOISEBW before rounding, dBW
    float snrDb = 0;        // SNR before rounding, dB
    float sigRelFrac = 0;   // SIGREL as a fraction 0..1
    float pathRelFrac = 0;  // PATHREL as a fraction 0..1
    float totRelFrac = 0;   // TOTREL as a fraction 0..1
    // Field strength at the receiver after absorption, with the antenna gains:
    // UFSDBUV - ABSLOSS + GAINSUM, dB(uV/m). What field-strength measurements
    // are compared with; the rows show only the signal level.
    float fieldDbuvm = 0;
};

}  // namespace mvx
