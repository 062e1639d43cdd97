#pragma once
// The predictions of a coverage map: one complete engine run per grid cell,
// the receiver at the cell's centre, the transmitter and every other input
// from a base input, the runs shared among the workers of a pool the caller
// hands in. The result does not depend on the number of workers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/worker_pool.h"
#include "engine/prediction_input.h"
#include "hf/map_grid.h"
#include "hf/options.h"
#include "hf/result.h"

namespace mvx::predict {

// What every cell's run takes besides the base input.
struct MapSetup {
    float tx_lat_deg = 0;       // north positive
    float tx_lon_west_deg = 0;  // WEST positive, as the program keeps it
    bool long_path = false;
    float min_elevation_deg = 3;  // as entered (the hop search limits it)
    Figure figure = Figure::Snr;
    bool keep_modes = false;  // also keep each cell's hop text
    // Modes searched per frequency; a cell shows the best of them (see betterMode).
    int modes = 1;
    // P533: each cell is the method's circuit to the cell's centre (its one
    // mode per time and frequency; modes does not apply).
    Model model = Model::Mvx;
};

// The modes a map or heat map searches per frequency unless told.
inline constexpr int kDefaultPictureModes = 3;

// True when mode row `a` serves better than `b`: the higher total
// reliability, on a tie the higher S/N. The first row found wins a full tie.
bool betterMode(const PredictionRow& a, const PredictionRow& b);

// The MUF view (Figure::Mufo) does not depend on the operating frequency:
// each cell runs at these frequencies with one mode each, and its MUF is the
// highest MUFo of the rows found (the lowest-order F mode of some frequency
// reaches the F2 MUF of the path, where a low frequency alone may find only
// an E mode). No row at any of them: the cell has no path MUF.
inline constexpr std::array<float, 9> kMufProbeMhz = {2, 3, 5, 7, 10, 14, 18, 21, 28};

// The path MUF of a time's rows as the MUF view takes it: the highest row
// MUFo; none without a row.
std::optional<float> pathMuf(const std::vector<const PredictionRow*>& rows);

// A figure per cell for every time and frequency of the base input. Slice s
// is time index s / freqs.size(), frequency index s % freqs.size().
struct MapValues {
    MapGrid grid;
    Figure figure = Figure::Snr;
    std::vector<float> times;  // HH.MM UTC
    std::vector<float> freqs;  // MHz; the MUF view: one entry, 0
    std::vector<float> value;  // [slice * cells + cell]; NaN: no mode (no path MUF)
    // The hop text of each cell as a code into mode_texts (the same index
    // as value) when keep_modes, else empty: a map has few distinct texts,
    // so two bytes a cell instead of a string. Code 0 is the empty text.
    std::vector<std::uint16_t> mode;
    std::vector<std::string> mode_texts{std::string()};
    int modes = 1;  // modes searched per frequency, the best shown

    // The MUF view: a slice per time, whatever the frequencies asked.
    bool mufView() const { return figure == Figure::Mufo; }

    std::size_t slices() const { return times.size() * freqs.size(); }
    std::size_t slice(std::size_t time_index, std::size_t freq_index) const {
        return time_index * freqs.size() + freq_index;
    }
    const float* sliceValues(std::size_t s) const { return value.data() + s * grid.cells(); }
    // The hop text at index i of value; empty without modes kept.
    std::string_view modeText(std::size_t i) const {
        return mode.empty() ? std::string_view() : std::string_view(mode_texts[mode[i]]);
    }
};

inline constexpr float kNoMode = std::numeric_limits<float>::quiet_NaN();

// The input of one cell's run: the base with the path from the transmitter to
// (rx_lat_deg, rx_lon_west_deg) as a point prediction forms it, in the
// single-time form with setup.modes modes per frequency (the MUF view: one
// mode at each of kMufProbeMhz), no E-hop flag, no printer or file rows.
PredictionInput cellInput(const PredictionInput& base, const MapSetup& setup, float rx_lat_deg,
                          float rx_lon_west_deg);

// Every cell of the grid, a grid row at a time on the pool's workers; a
// failure when a run fails (the message of its error) or the base input has
// no time or frequency.
Result<MapValues> computeMap(const PredictionInput& base, const MapSetup& setup,
                             const MapGrid& grid, WorkerPool& pool);

}  // namespace mvx::predict
