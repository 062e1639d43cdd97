#pragma once
// The predicted rows as CSV and JSON for other programs. Every number is the
// program's own number text, so a file carries the same numbers as the
// screens; coordinates are signed degrees with east positive, as typed on the
// command line.
#include <optional>
#include <string>
#include <vector>

#include "engine/prediction_row.h"
#include "formats/json_writer.h"  // jsonNumber
#include "hf/options.h"
#include "hf/values.h"
#include "text/numtext.h"  // decimalText, the number text of JSON numbers

namespace mvx::predict {

// RFC 4180 but with LF line ends: a header line naming each column with its
// unit, then one line per row; a field with a comma, quote or line end is
// quoted. A row without a mode has "none" as its mode and empty figures.
// Columns: month, time_utc (hh:mm), freq_mhz, mode, hops, noise_dbw,
// signal_dbuv, signal_dbw, snr_db, sigrel_pct, pathrel_pct, totrel_pct,
// takeoff_deg, smeter, mufo_mhz, delay_ms, gain_dbi, tx_name, tx_lat_deg,
// tx_lon_deg, rx_name, rx_lat_deg, rx_lon_deg, path. Rows of the P.533
// model leave out the columns only the mvx model has (sigrel_pct,
// pathrel_pct, delay_ms, gain_dbi) and add those only the method gives
// after gain_dbi's place: p533_mode, p533_field_dbuvm, p533_bmuf_mhz,
// p533_muf10_mhz, p533_muf90_mhz, p533_snr_upper_db, p533_snr_lower_db.
std::string csvText(const RunInfo& run, const std::vector<OutputRow>& rows);

// {"program": "hfp_predict", "version": ..., "inputs": {...}, "rows": [...]};
// the rows carry the CSV's row columns under the same names (a
// row without a mode: "mode": "none" and null figures). inputs.times_utc is
// always a list; inputs.form says whether it was given ("times") or is the
// 24-hour table's ("24-hour table"); inputs.model is "mvx" or "p533".
std::string jsonText(const RunInfo& run, const std::vector<OutputRow>& rows);

// "14:30" for the HH.MM value 14.3.
std::string clockText(float hhmm);

}  // namespace mvx::predict
