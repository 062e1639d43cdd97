#pragma once
// The model against the D1 measurements: every measured hour predicted as the
// data bank's README says (1 kW, isotropic antennas, the summary's mode search,
// the field strength after absorption), and the statistics of predicted minus
// measured for all hours and by the bank's bins.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/prediction_input.h"
#include "tools/d1score/d1_data.h"

namespace mvx::d1 {

// ---- Where a path's figures are binned ----

// Latitude north positive, longitude EAST positive, degrees.
struct GeoPoint {
    double lat = 0, lonEast = 0;
};

// The midpoint of the path the signal takes: of the short great circle, or its
// antipode for a long path.
GeoPoint pathMidpoint(const CircuitMonth& c);

// Geomagnetic (dipole) latitude, degrees, with the pole at 78.5 N 68.2 W.
double geomagneticLatitude(const GeoPoint& p);

enum class Season { Winter, Spring, Summer, Autumn };
// Northern winter November-February, spring March-April, summer May-August,
// autumn September-October; south of the equator six months on.
Season seasonAt(double lat, int month);
const char* seasonName(Season s);

// Local mean time at an east longitude for a UTC hour, 0 <= t < 24.
double localTime(double utc_hours, double lon_east);

// ---- Prediction ----

// The UTC hour of column k:00 (1..24): k, with 24:00 the hour 0.
inline int utcHourOfColumn(int k) {
    return k % 24;
}

// The engine's input for one circuit-month: the 24-hour summary (hours 0..23)
// at its frequency, month and SSN, F2 height SSN/2 + 275 km, E height 115 km,
// lowest elevation 3 degrees, 1 kW, isotropic antennas with no gain.
PredictionInput d1Input(const CircuitMonth& c);

struct HourPrediction {
    float fieldDbuvm = 0;  // field strength after absorption, dB(uV/m)
    std::string mode;      // hop text of the mode, "2F", "FE" ...
};
// Indexed by column k - 1; empty where the model finds no mode.
using DayPrediction = std::array<std::optional<HourPrediction>, 24>;

DayPrediction predictCircuitMonth(const CircuitMonth& c);

// The second model: the ITU's method at every hour (it gives a field strength
// at any frequency, so every hour has a prediction), 1 kW, isotropic antennas,
// the data bank's SSN, the long path where the distance says.
DayPrediction predictCircuitMonthP533(const CircuitMonth& c);

enum class Model { Mvx, P533 };

// Every measured hour of every circuit-month, in file order.
struct MeasuredHour {
    int row = 0;     // index into the circuit-months
    int column = 0;  // k of the column k:00
    int measured = 0;
    std::optional<HourPrediction> predicted;  // empty: no mode
};

// The predictions of all circuit-months on `threads` threads (0: every core);
// the same for any thread count.
std::vector<MeasuredHour> predictAll(const std::vector<CircuitMonth>& rows, unsigned threads = 0,
                                     Model model = Model::Mvx);

// ---- Statistics ----

struct Tally {
    long count = 0;   // scored hours
    long noMode = 0;  // measured hours the model found no mode for
    double sum = 0, sumSquares = 0;

    void add(double residual) {
        ++count;
        sum += residual;
        sumSquares += residual * residual;
    }
    double mean() const;
    double sd() const;  // over the count (not count - 1)
    double rms() const;
};

struct BinLine {
    std::string group;  // "all", "frequency MHz", ...
    std::string label;  // "2-5", "winter" ...
    Tally tally;
};

// All hours, then every bin of every group. A value v falls in the bin with
// lo < v <= hi; the first bin of a group also takes its lower bound.
std::vector<BinLine> statistics(const std::vector<CircuitMonth>& rows,
                                const std::vector<MeasuredHour>& hours);

// The table as d1score prints it.
std::string formatStatistics(const std::vector<BinLine>& lines);

// One line per scored hour: id, month, hour, MHz, km, measured, predicted, mode.
std::string formatHours(const std::vector<CircuitMonth>& rows,
                        const std::vector<MeasuredHour>& hours);

}  // namespace mvx::d1
