#pragma once
// A prediction's inputs as values. Every input left out is the defaults'
// (hf/defaults.h). Longitudes are EAST positive.
#include <optional>
#include <string>
#include <vector>

#include "hf/options.h"
#include "hf/places.h"
#include "hf/result.h"
#include "hf/values.h"

namespace mvx::predict {

// A place as resolved: its full name (what the inputs show), the station
// name field's 18 characters (the summary file's), its position.
struct PlaceValue {
    std::string name;
    std::string station_name;
    float lat_deg = 0;       // north positive
    float lon_east_deg = 0;  // EAST positive
    int preset = 0;          // 1..21 for a preset region, else 0
};

// A place's value from a resolved Place.
PlaceValue placeValue(const Place& p);

struct StationRequest {
    std::optional<PlaceValue> place;
    std::optional<std::string> antenna;  // "Y", "V", "D", "L", "C", "G" or "I"
    std::optional<float> gain_dbi;       // antenna "G" only, -40..40
    std::optional<int> noise;            // 1 city, 2 residential, 3 rural
};

struct Request {
    StationRequest tx, rx;
    std::optional<bool> long_path;
    std::vector<int> months;                       // 1..12 each; empty: the defaults' month
    std::optional<std::vector<float>> times_hhmm;  // UTC; absent: the 24 hours
    std::optional<Frequencies> freqs;
    std::optional<float> ssn;  // only one of ssn and sfn
    std::optional<float> sfn;
    std::optional<float> power_kw;
    std::optional<float> bandwidth_hz;
    std::optional<float> snr_db;
    std::optional<ModeChoice> modes;  // single times only; absent: the lowest mode
    std::optional<float> min_elevation_deg;
    std::optional<float> f2_height_km;
    std::optional<float> e_height_km;
    std::vector<Figure> figures;  // summary display types; empty: the defaults'
    Model model = Model::Mvx;
};

// The request of the options, their places resolved ("--tx: ..." when one
// does not resolve).
Result<Request> requestOf(const Options& o, const Places& places);

}  // namespace mvx::predict
