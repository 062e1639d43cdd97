#pragma once
// Everything one prediction run is computed from, as one value: the path, the
// ionosphere settings, the modes to search, the frequencies, months and times,
// the station figures and the form of the results. A run reads nothing else.
#include <string>

#include "base/list.h"
#include "base/sizes.h"

namespace mvx {

// Mode choices: 1 to kMaxAutomaticChoice search automatically for that many
// modes (the engine takes any other number but these two as automatic too).
inline constexpr float kMaxAutomaticChoice = 10;
inline constexpr float kListedHopsChoice = 11;  // every hop combination of the list once
inline constexpr float kSingleEHopChoice = 12;  // one E hop over the whole path

struct PredictionInput {
    // ---- Path ----
    float TXLATD = 0, TXLOND = 0;  // transmitter, working position, degrees (west positive)
    float RXLATD = 0, RXLOND = 0;  // receiver, working position
    float PATHANG = 0;             // path angle, degrees of arc (long path already turned)
    float DISTKM = 0;              // path length, km
    float BRNGEXACT = 0;           // bearing from the transmitter, degrees, not rounded
    float HOPFLAG = 0;             // 1: every hop is an E hop

    // ---- Ionosphere and elevation ----
    float SSN = 0;      // sunspot number
    float HF2 = 0;      // F2 layer height, km
    float HE = 0;       // E layer height, km
    float MINELE2 = 0;  // lowest takeoff angle a mode may have, degrees
    float MINFHOP = 0;  // F hops of the lowest F mode above that angle

    // ---- Modes ----
    float MCHOICE = 0;      // 1..10 automatic, kListedHopsChoice, kSingleEHopChoice
    float LASTMODES = 0;    // modes per frequency (automatic) or list length (listed)
    List<float, 10> FHOPS;  // listed combinations: F hops ...
    List<float, 10> EHOPS;  // ... and E hops of each

    // ---- Frequencies, months, times ----
    List<float, 9> FREQ;  // MHz
    float NFREQ = 0;
    List<float, kMonthCount> MONTHS;  // month numbers 1..12
    float NMONTHS = 0;
    List<float, 50> TIMES;  // UTC as hours.minutes (12.30 is half past twelve)
    float NTIMES = 0;

    // ---- Stations ----
    std::string ANTTX, ANTRX;      // antenna codes (model/antenna.h)
    float GAINTX = 0, GAINRX = 0;  // user gains of "G", dBi
    float BW = 0;                  // receiver bandwidth, Hz
    float SNRREQ = 0;              // required signal-to-noise ratio, dB
    float RXNOISECODE = 0;         // receiver noise environment, 1..4
    float TXPWRDBK = 0;            // transmitter power, dB above 1 kW

    // ---- Form of the results ----
    bool summary = false;  // 24-hour tables (one per display type) instead of single-time pages
    List<float, kDisplayTypeCount> DISPTYPE;  // display types of the tables, ended by a 0
    bool printRows = false;                   // single-time rows and headers also go to the printer
    bool fileRows = false;                    // a summary-file row after every time
};

}  // namespace mvx
