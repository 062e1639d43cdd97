#pragma once
// The values of the larger edition's predictions: frequency and mode
// choices, and a run's inputs and rows as the prediction understood them.
// Longitudes here are EAST positive.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prediction_row.h"
#include "hf/figures.h"

namespace mvx::predict {

enum class FrequencyChoice { List, AllBands, HiBands };

// The propagation model of a run: the small edition's (the default) or the
// ITU's HF sky-wave method.
enum class Model { Mvx, P533 };

// "mvx" or "p533", as --model takes it.
std::string_view modelName(Model m);

struct Frequencies {
    FrequencyChoice choice = FrequencyChoice::AllBands;
    std::vector<float> mhz;  // the list, also filled for the two band choices
};

// The nine MF/HF amateur bands and the five upper ones, MHz.
const std::vector<float>& allBandsMhz();
const std::vector<float>& hiBandsMhz();

struct HopCombination {
    int f_hops = 0;
    int e_hops = 0;
    bool operator==(const HopCombination&) const = default;
};

// The prediction type of the mode menu.
struct ModeChoice {
    enum class Kind { Count, HopList, SingleE };
    Kind kind = Kind::Count;
    int count = 1;                     // Kind::Count: modes to find, 1..10
    std::vector<HopCombination> hops;  // Kind::HopList: 1..10 combinations
};

struct StationInfo {
    std::string name;
    float lat_deg = 0;       // north positive
    float lon_east_deg = 0;  // EAST positive
    std::string antenna;     // code "Y", "V", "D", "L", "C", "G" or "I"
    float gain_dbi = 0;      // user gain of antenna "G"
    int noise = 2;           // 1 city, 2 residential, 3 rural
};

// The inputs of a run as the prediction understood them.
struct RunInfo {
    StationInfo tx, rx;
    bool long_path = false;
    float distance_km = 0;
    float bearing_deg = 0;
    float back_bearing_deg = 0;
    float ssn = 0;
    float sfn = 0;
    float power_kw = 0;
    float bandwidth_hz = 0;
    float snr_db = 0;
    float min_elevation_deg = 0;
    float f2_height_km = 0;
    float e_height_km = 0;
    std::vector<float> freqs_mhz;
    std::vector<int> months;
    std::optional<std::vector<float>> times;  // HH.MM; absent: the 24-hour table
    ModeChoice modes;
    Model model = Model::Mvx;
};

// What only the P.533 model gives of a row (the shared figures are in the
// row itself).
struct P533Figures {
    std::string mode;         // "1F2", "2E", ...
    float basic_muf_mhz = 0;  // the path's basic MUF
    float muf10_mhz = 0;      // basic MUF exceeded on 10 % of days
    float muf90_mhz = 0;      // on 90 % of days
    float field_dbuvm = 0;    // median field strength, dB(uV/m)
    float snr_upper_db = 0;   // the S/N's upper decile
    float snr_lower_db = 0;   // its lower decile
};

// One predicted mode row with the month and time it belongs to; or, with
// no_mode, the row of a time and frequency where no mode propagates (only
// row.FREQ and row.freqIndex are set).
struct OutputRow {
    int month = 0;
    float time = 0;  // HH.MM UTC
    PredictionRow row;
    bool no_mode = false;
    std::optional<P533Figures> p533 = std::nullopt;  // rows of the P.533 model
};

// The times of a run: the list given, else the 24 hours 0 to 23.
std::vector<float> runTimes(const RunInfo& run);

}  // namespace mvx::predict
