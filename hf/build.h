#pragma once
// The one builder: a request over the defaults to the engine's input, with
// every derivation the menus make of an entered value, in their order.
#include "engine/engine.h"
#include "hf/defaults.h"
#include "hf/request.h"
#include "hf/result.h"
#include "hf/values.h"

namespace mvx::predict {

enum class RunForm {
    Summary,     // one 24-hour table per display type, the lowest mode of each frequency
    SingleTime,  // every mode row of the mode choice at every time
};

// The form a format runs in: the summary for --format summary, single times
// for all others.
RunForm formOf(OutputFormat f);

// The engine's input. `pages` (single times only) also sends the rows to the
// printer pages. Refused: a gain for a defaults' antenna other than G.
Result<PredictionInput> buildInput(const Request& r, const Defaults& d, RunForm form,
                                   bool pages = false);

// The record's WEST-positive longitude of an east-positive one.
float westOf(float lon_east_deg);

// Where a coverage map's transmitter stands (WEST-positive longitude, as the
// cells' path routine takes it), its path and the elevation entry the cells'
// hop search starts from: the request's, else the defaults'.
struct MapOrigin {
    float tx_lat_deg = 0;
    float tx_lon_west_deg = 0;
    bool long_path = false;
    float min_elevation_deg = 0;
};
MapOrigin mapOrigin(const Request& r, const Defaults& d);

// The inputs as understood (what the JSON "inputs" show), before a run: the
// antenna codes as given (a run shows an unknown one as "I").
Result<RunInfo> runInfo(const Request& r, const Defaults& d, RunForm form);

// What the interactive program's printer pages and summary file show besides
// the rows, as its record holds them for the same run: longitudes WEST
// positive, whole distances and bearings, the station name fields.
struct ReportFigures {
    std::string tx_name, rx_name;  // the 18-character station names
    std::string path_text;         // " (S PATH)" or " (L PATH)"
    float tx_lat_deg = 0, tx_lon_west_deg = 0, rx_lat_deg = 0, rx_lon_west_deg = 0;
    float distance_mi = 0, distance_km = 0;
    float bearing_deg = 0, back_bearing_deg = 0;
    float min_elevation_deg = 0;  // the effective one of the hop search
    float min_f_hops = 0;         // hops of the lowest F mode
    float f_hop_angle_deg = 0;    // its takeoff angle, whole degrees
    float ssn = 0, sfn = 0, f2_height_km = 0, e_height_km = 0;
    float power_density_dbw = 0;    // of the lowest F mode, unabsorbed
    float field_strength_dbuv = 0;  // the same as a field strength
    std::string rx_noise;           // "CITY", "RES" or "RURAL"
    float bandwidth_hz = 0, snr_db = 0, power_kw = 0;
    float display_count = 0;  // tables per month of the summary
};

// All a run starts from: the input, the engine state the record would hand
// over (the lowest F-hop mode's geometry) and the inputs as understood.
struct Built {
    PredictionInput in;
    PredictionState state;
    RunInfo run;
    ReportFigures report;
    float min_elevation_entry_deg = 0;  // as entered: where a map cell's hop search starts
};
Result<Built> build(const Request& r, const Defaults& d, RunForm form, bool pages = false);

}  // namespace mvx::predict
