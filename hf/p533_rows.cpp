/*
 * Runs a prediction through the P.533 model and turns its figures into the program's output rows.
 * The input and path ends are packed into a circuit for each month, the model computes that
 * month's times and frequencies in one call, and each result becomes one row. Rows come out by
 * month, then time, then frequency, and the per-cell selection depends on that order to find its
 * slot from a row's position.
 */
#include "hf/p533_rows.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/rounding.h"
#include "model/antenna.h"

namespace mvx::predict {

namespace {

float whole(double x) {
    return static_cast<float>(roundHalfEven(x));
}

// The rows of one month's times and frequencies, added to `rows`.
void monthRows(const PredictionInput& in, int month, const CircuitEnds& ends,
               std::vector<OutputRow>& rows) {
    // The input arrays count from 1 and these vectors from 0, hence the + 1 when the rows are
    // built.
    std::vector<double> hours, freqs;
    for (int i = 1; i <= static_cast<int>(in.NTIMES); ++i) hours.push_back(hourOf(in.TIMES[i]));
    for (int j = 1; j <= static_cast<int>(in.NFREQ); ++j) freqs.push_back(in.FREQ[j]);
    // Must stay alive through the model call, because the circuit it hands out points at antennas
    // stored inside it.
    const P533Circuit circuit(in, month, ends);
    const std::vector<p533::Figures> figures =
        p533::predictCircuit(circuit.circuit(), hours, freqs);
    for (std::size_t t = 0; t < hours.size(); ++t)
        for (std::size_t j = 0; j < freqs.size(); ++j)
            rows.push_back(p533Row(figures[t * freqs.size() + j], month,
                                   in.TIMES[static_cast<int>(t) + 1], static_cast<int>(j) + 1));
}

}  // namespace

double CodeAntenna::gainDbi(double elevation_deg, double freq_mhz) const {
    return ANTGAIN(code_, user_gain_dbi_, static_cast<float>(elevation_deg),
                   static_cast<float>(freq_mhz));
}

// Every code other than 1 and 3 counts as residential, not just 2.
p533::ManMadeNoise noiseEnvironment(float code) {
    if (code == 1) return p533::ManMadeNoise::City;
    if (code == 3) return p533::ManMadeNoise::Rural;
    return p533::ManMadeNoise::Residential;
}

P533Circuit::P533Circuit(const PredictionInput& in, int month, const CircuitEnds& ends)
    : tx_(in.ANTTX, in.GAINTX), rx_(in.ANTRX, in.GAINRX) {
    p533::Circuit& c = circuit_;
    c.tx_lat_deg = ends.tx_lat_deg;
    c.tx_lon_east_deg = ends.tx_lon_east_deg;
    c.rx_lat_deg = ends.rx_lat_deg;
    c.rx_lon_east_deg = ends.rx_lon_east_deg;
    c.long_path = ends.long_path;
    c.month = month;
    c.ssn = in.SSN;
    // From dB over a kilowatt to dB over a watt: 0 becomes 30.
    c.tx_power_dbw = static_cast<double>(in.TXPWRDBK) + 30.0;
    c.tx_antenna = &tx_;
    c.rx_antenna = &rx_;
    c.noise = noiseEnvironment(in.RXNOISECODE);
    c.bandwidth_hz = in.BW;
    c.required_snr_db = in.SNRREQ;
    c.min_elevation_deg = ends.min_elevation_deg;
}

// HH.MM to decimal hours: 13.30 gives 13 + 30/60 = 13.5. Rounding the minutes removes the float
// error in the fraction.
double hourOf(float hhmm) {
    const double h = std::floor(static_cast<double>(hhmm));
    return h + std::round((static_cast<double>(hhmm) - h) * 100.0) / 60.0;
}

// Keeps the hop count and layer letter, dropping a count of 1: "2F2" gives "2F", "1E" gives "E". A
// name of another shape is returned unchanged.
std::string hopTextOf(const std::string& mode) {
    std::size_t k = 0;
    int hops = 0;
    while (k < mode.size() && std::isdigit(static_cast<unsigned char>(mode[k])))
        hops = hops * 10 + (mode[k++] - '0');
    if (k == mode.size() || (mode[k] != 'F' && mode[k] != 'E')) return mode;
    return (hops > 1 ? std::to_string(hops) : std::string()) + mode[k];
}

OutputRow p533Row(const p533::Figures& f, int month, float time_hhmm, int freq_index) {
    OutputRow out;
    out.month = month;
    out.time = time_hhmm;
    PredictionRow& row = out.row;
    row.FREQ = static_cast<float>(f.freq_mhz);
    row.freqIndex = freq_index;
    // Frequency and index are already set, so a row without a mode still tells which cell it
    // belongs to.
    if (f.path.mode.empty() || !std::isfinite(f.path.signal_dbw)) {
        out.no_mode = true;
        return out;
    }
    row.ROWNUMBER = 1;
    row.HOPTEXT = hopTextOf(f.path.mode);
    row.SIGDBW = whole(f.path.signal_dbw);
    // Built on the rounded signal, so the two displayed values always differ by exactly 137.
    row.DBUV = whole(137.0 + row.SIGDBW);
    row.NOISEBW = whole(f.noise_dbw);
    row.SNR = whole(f.snr_db);
    row.TOTREL = whole(f.reliability_pct);
    row.ELE = whole(f.path.takeoff_deg);
    row.MUFO = static_cast<float>(f.path.op_muf_mhz);
    row.elevDeg = static_cast<float>(f.path.takeoff_deg);
    row.sigDbw = static_cast<float>(f.path.signal_dbw);
    row.noiseDbw = static_cast<float>(f.noise_dbw);
    row.snrDb = static_cast<float>(f.snr_db);
    row.totRelFrac = static_cast<float>(f.reliability_pct / 100.0);
    row.fieldDbuvm = static_cast<float>(f.path.field_dbuvm);
    P533Figures& p = out.p533.emplace();
    p.mode = f.path.mode;
    p.basic_muf_mhz = static_cast<float>(f.path.basic_muf_mhz);
    p.muf10_mhz = static_cast<float>(f.path.op_muf10_mhz);
    p.muf90_mhz = static_cast<float>(f.path.op_muf90_mhz);
    p.field_dbuvm = static_cast<float>(f.path.field_dbuvm);
    p.snr_upper_db = whole(f.snr_upper_db);
    p.snr_lower_db = whole(f.snr_lower_db);
    return out;
}

// Fills `best` for the first month only. With muf_view a slot is a time and keeps the row of
// highest MUFO, the earlier one on a tie; otherwise each time and frequency has its own slot.
// Slots without a mode stay empty.
void p533CellRows(const PredictionInput& in, const CircuitEnds& ends, bool muf_view,
                  std::vector<std::optional<PredictionRow>>& best) {
    std::fill(best.begin(), best.end(), std::nullopt);
    std::vector<OutputRow> rows;
    monthRows(in, static_cast<int>(in.MONTHS[1]), ends, rows);
    const std::size_t nfreq = static_cast<std::size_t>(in.NFREQ);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].no_mode) continue;
        // With 3 frequencies, row 7 belongs to time slot 2.
        const std::size_t s = muf_view ? k / nfreq : k;
        // Slots never decrease as k grows, so no later row could fit either.
        if (s >= best.size()) break;
        std::optional<PredictionRow>& b = best[s];
        if (!b || (muf_view && rows[k].row.MUFO > b->MUFO)) b = rows[k].row;
    }
}

std::vector<OutputRow> p533Rows(const PredictionInput& in, const CircuitEnds& ends) {
    std::vector<OutputRow> rows;
    for (int m = 1; m <= static_cast<int>(in.NMONTHS); ++m)
        monthRows(in, static_cast<int>(in.MONTHS[m]), ends, rows);
    return rows;
}

}  // namespace mvx::predict
