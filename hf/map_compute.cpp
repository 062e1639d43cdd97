#include "hf/map_compute.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include "base/run_error.h"
#include "engine/engine.h"
#include "engine/station_path.h"
#include "geometry/longitude.h"
#include "hf/p533_rows.h"
#include "hf/values.h"
#include "text/error_table.h"

namespace mvx::predict {

namespace {

// Keeps the best mode row of each time and frequency of one cell's run (the
// MUF view: the row of the highest MUFo of each time).
class CellSink : public NullRowSink {
  public:
    CellSink(bool muf_view, std::size_t nfreq, std::vector<std::optional<PredictionRow>>& best)
        : muf_view_(muf_view), nfreq_(nfreq), best_(best) {}

    void SHOWHEADER(const RowContext&) override { ++time_; }
    void SHOWROW(const RowContext&, const PredictionRow& row) override {
        if (time_ < 1 || row.freqIndex < 1 || static_cast<std::size_t>(row.freqIndex) > nfreq_)
            return;
        const std::size_t t = static_cast<std::size_t>(time_ - 1);
        const std::size_t s =
            muf_view_ ? t : t * nfreq_ + static_cast<std::size_t>(row.freqIndex - 1);
        std::optional<PredictionRow>& b = best_[s];
        const bool take = !b || (muf_view_ ? row.MUFO > b->MUFO : betterMode(row, *b));
        if (take) b = row;
    }

  private:
    bool muf_view_;
    std::size_t nfreq_;
    std::vector<std::optional<PredictionRow>>& best_;
    int time_ = 0;
};

// A state as a new run starts it, keeping the layer-figure storage of the last.
void freshState(PredictionState& st) {
    TimePoints kept = std::move(st.points);
    st = PredictionState{};
    st.points = std::move(kept);
}

// The single-time form of a point prediction with `modes` modes per
// frequency; the MUF view runs at its own frequencies with one mode.
void cellForm(PredictionInput& in, const MapSetup& setup) {
    in.summary = false;
    const int modes = setup.figure == Figure::Mufo ? 1 : std::clamp(setup.modes, 1, 10);
    in.MCHOICE = static_cast<float>(modes);
    in.LASTMODES = static_cast<float>(modes);
    in.HOPFLAG = 0;
    in.printRows = false;
    in.fileRows = false;
    if (setup.figure == Figure::Mufo) {
        for (std::size_t j = 0; j < kMufProbeMhz.size(); ++j)
            in.FREQ[static_cast<int>(j) + 1] = kMufProbeMhz[j];
        in.NFREQ = static_cast<float>(kMufProbeMhz.size());
    }
}

// The ends of a P.533 cell's circuit: the transmitter to the cell's centre.
CircuitEnds p533Ends(const MapSetup& setup, float lat_deg, double lon_east_deg) {
    const float tx_lon = setup.tx_lon_west_deg;
    return {setup.tx_lat_deg, tx_lon == 0 ? 0.0f : -tx_lon,
            lat_deg,          static_cast<float>(lon_east_deg),
            setup.long_path,  setup.min_elevation_deg};
}

// The cells a worker takes at a time: at least this many, at least an
// eighth of a grid row (a worker that stays on one stretch of a row runs a
// little faster than one that hops about it).
constexpr std::size_t kCellsAtOnce = 24;
constexpr std::size_t kPartsOfARow = 8;

}  // namespace

PredictionInput cellInput(const PredictionInput& base, const MapSetup& setup, float rx_lat_deg,
                          float rx_lon_west_deg) {
    PredictionInput in = base;
    setPath(in, stationPath(setup.tx_lat_deg, setup.tx_lon_west_deg, rx_lat_deg, rx_lon_west_deg,
                            setup.long_path, setup.min_elevation_deg, base.HF2));
    cellForm(in, setup);
    return in;
}

bool betterMode(const PredictionRow& a, const PredictionRow& b) {
    if (a.TOTREL != b.TOTREL) return a.TOTREL > b.TOTREL;
    return a.SNR > b.SNR;
}

std::optional<float> pathMuf(const std::vector<const PredictionRow*>& rows) {
    std::optional<float> muf;
    for (const PredictionRow* r : rows)
        if (r != nullptr && (!muf || r->MUFO > *muf)) muf = r->MUFO;
    return muf;
}

Result<MapValues> computeMap(const PredictionInput& base, const MapSetup& setup,
                             const MapGrid& grid, WorkerPool& pool) {
    if (base.NTIMES < 1 || base.NFREQ < 1) return Failure{"a map needs a time and a frequency"};
    MapValues out;
    out.grid = grid;
    out.figure = setup.figure;
    out.modes = setup.figure == Figure::Mufo ? 1 : std::clamp(setup.modes, 1, 10);
    for (int i = 1; i <= base.NTIMES; ++i) out.times.push_back(base.TIMES[i]);
    if (out.mufView()) {
        out.freqs = {0.0f};
    } else {
        for (int j = 1; j <= base.NFREQ; ++j) out.freqs.push_back(base.FREQ[j]);
    }
    const std::size_t slices = out.slices();
    const std::size_t cells = grid.cells();
    out.value.assign(slices * cells, kNoMode);
    if (setup.keep_modes) out.mode.assign(slices * cells, 0);

    // Each worker's own input, state and row buffers, made when the worker
    // first gets a row (a pool may have more workers than the grid rows).
    struct Worker {
        bool ready = false;
        PredictionInput in;
        PredictionState st;
        std::vector<std::optional<PredictionRow>> best;
        std::vector<std::pair<std::string, std::uint16_t>> codes;  // texts met, as coded
    };
    std::vector<Worker> workers(pool.workers());

    // The code of a hop text: the worker's own list first, the shared table
    // (under its lock) for a text the worker has not met. Codes depend on the
    // order texts were met, the texts they stand for do not.
    std::mutex texts_lock;
    bool texts_full = false;
    const auto codeOf = [&](Worker& w, const std::string& text) -> std::uint16_t {
        if (text.empty()) return 0;
        for (const auto& [t, c] : w.codes)
            if (t == text) return c;
        const std::lock_guard<std::mutex> lock(texts_lock);
        auto& texts = out.mode_texts;
        const auto it = std::find(texts.begin(), texts.end(), text);
        std::size_t code = static_cast<std::size_t>(it - texts.begin());
        if (it == texts.end()) {
            if (texts.size() > std::numeric_limits<std::uint16_t>::max()) {
                texts_full = true;
                return 0;
            }
            texts.push_back(text);
        }
        w.codes.emplace_back(text, static_cast<std::uint16_t>(code));
        return static_cast<std::uint16_t>(code);
    };

    std::mutex failed_lock;
    std::optional<std::string> failed;
    std::atomic<bool> stop{false};

    // A cell's best rows into the map.
    const auto keepCell = [&](Worker& w, std::size_t cell) {
        for (std::size_t s = 0; s < slices; ++s) {
            if (!w.best[s]) continue;
            const std::optional<float> v = figureValue(*w.best[s], setup.figure);
            out.value[s * cells + cell] = v ? *v : kNoMode;
            if (setup.keep_modes) out.mode[s * cells + cell] = codeOf(w, w.best[s]->HOPTEXT);
        }
    };

    // A part of a grid row at a time: cells cost differently (hop counts
    // grow towards the antipode), so handing out parts small enough that
    // the last ones end together, as workers get free, balances them.
    const auto cols = static_cast<std::size_t>(grid.cols);
    const std::size_t at_once = std::max(kCellsAtOnce, cols / kPartsOfARow);
    const std::size_t parts = (cols + at_once - 1) / at_once;
    pool.forEach(static_cast<std::size_t>(grid.rows) * parts, [&](std::size_t wi, std::size_t u) {
        if (stop.load(std::memory_order_relaxed)) return;
        Worker& w = workers[wi];
        if (!w.ready) {
            w.in = base;
            cellForm(w.in, setup);
            w.best.assign(slices, std::nullopt);
            w.ready = true;
        }
        const int row = static_cast<int>(u / parts);
        const int col0 = static_cast<int>((u % parts) * at_once);
        const int col1 = std::min(grid.cols, col0 + static_cast<int>(at_once));
        const float lat = static_cast<float>(grid.latDeg(row));
        try {
            for (int col = col0; col < col1; ++col) {
                const std::size_t cell = grid.index(row, col);
                if (setup.model == Model::P533) {
                    p533CellRows(w.in, p533Ends(setup, lat, grid.lonEastDeg(col)), out.mufView(),
                                 w.best);
                    keepCell(w, cell);
                    continue;
                }
                const float lon_west = static_cast<float>(westFromEast(grid.lonEastDeg(col)));
                setPath(w.in, stationPath(setup.tx_lat_deg, setup.tx_lon_west_deg, lat, lon_west,
                                          setup.long_path, setup.min_elevation_deg, base.HF2));
                w.in.HOPFLAG = 0;
                std::fill(w.best.begin(), w.best.end(), std::nullopt);
                CellSink sink(out.mufView(), static_cast<std::size_t>(w.in.NFREQ), w.best);
                freshState(w.st);
                runPrediction(w.in, w.st, sink);
                keepCell(w, cell);
            }
        } catch (const RuntimeError& e) {
            const std::lock_guard<std::mutex> lock(failed_lock);
            if (!failed) {
                std::string text = errorText(e.code());
                for (char& ch : text)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                failed =
                    "the prediction failed: " + text + " (error " + std::to_string(e.code()) + ")";
            }
            stop = true;
        }
    });
    if (failed) return Failure{*failed};
    if (texts_full) return Failure{"a map of more hop texts than it can hold"};
    return out;
}

}  // namespace mvx::predict
