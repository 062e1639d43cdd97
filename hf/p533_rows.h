#pragma once
// The P.533 model's runs as the face gives them: the circuit of a run or a
// map cell, and its figures as the rows every writer takes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prediction_input.h"
#include "engine/prediction_row.h"
#include "hf/values.h"
#include "p533/predict.h"

namespace mvx::predict {

// An antenna code's gain (model/antenna.h) as the method asks for it.
class CodeAntenna : public p533::AntennaPattern {
  public:
    CodeAntenna(std::string code, float user_gain_dbi)
        : code_(std::move(code)), user_gain_dbi_(user_gain_dbi) {}
    double gainDbi(double elevation_deg, double freq_mhz) const override;

  private:
    std::string code_;
    float user_gain_dbi_;
};

// The man-made noise environment of a station's noise code: 1 city, 2
// residential, 3 rural (any other code is residential, as the station menu
// keeps it).
p533::ManMadeNoise noiseEnvironment(float code);

// The two ends of a circuit, east-positive, and the lowest elevation entered.
struct CircuitEnds {
    float tx_lat_deg = 0, tx_lon_east_deg = 0;
    float rx_lat_deg = 0, rx_lon_east_deg = 0;
    bool long_path = false;
    float min_elevation_deg = 3;
};

// One circuit of an engine input's station figures (solar index, power,
// antennas, receiver noise, bandwidth, required S/N) for a month. It holds
// the antennas its circuit points at, so it stays where it is made.
class P533Circuit {
  public:
    P533Circuit(const PredictionInput& in, int month, const CircuitEnds& ends);
    P533Circuit(const P533Circuit&) = delete;
    P533Circuit& operator=(const P533Circuit&) = delete;

    const p533::Circuit& circuit() const { return circuit_; }

  private:
    CodeAntenna tx_, rx_;
    p533::Circuit circuit_;
};

// The hour of an HH.MM time (12.30 is 12.5).
double hourOf(float hhmm);

// The mode row of one hour and frequency: the figures both models share in
// the row (whole numbers as the mvx rows round them), what only the method
// gives beside it; a no-mode row where the method finds no mode.
OutputRow p533Row(const p533::Figures& f, int month, float time_hhmm, int freq_index);

// The hop text of a method's mode as the rows show hops: "1F2" is "F",
// "3F2" "3F", "2E" "2E".
std::string hopTextOf(const std::string& mode);

// Every row of an engine input's months, times and frequencies (in that
// order, one row each) between the ends.
std::vector<OutputRow> p533Rows(const PredictionInput& in, const CircuitEnds& ends);

// One coverage-map cell: the row of each time and frequency of `in` (its
// month the first) into best[time * frequencies + frequency], none where no
// mode propagates; the MUF view keeps per time the row of the highest MUFo
// of its frequencies, in best[time].
void p533CellRows(const PredictionInput& in, const CircuitEnds& ends, bool muf_view,
                  std::vector<std::optional<PredictionRow>>& best);

}  // namespace mvx::predict
