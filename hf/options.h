#pragma once
// The command line of hfp_predict: every input of a prediction as an option.
// An option left out is absent here (std::nullopt or empty) and comes from the
// settings files later. Values are checked with the limits of the interactive
// menus; a value outside them is refused, never replaced.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hf/map_grid.h"
#include "hf/result.h"
#include "hf/values.h"

namespace mvx::predict {

// The version --version prints and the JSON documents carry ("2.40").
std::string_view programVersion();

enum class OutputFormat { Summary, Pages, Csv, Json, Svg, Png, Pdf, Text };

// The format a file name's extension names (.csv, .json, .svg, .png, .pdf, any
// case), if any.
std::optional<OutputFormat> formatOfName(std::string_view path);

struct StationOptions {
    std::optional<std::string> place;    // as typed; see parsePlace
    std::optional<std::string> antenna;  // code "Y", "V", "D", "L", "C", "G" or "I"
    std::optional<float> gain_dbi;       // user gain of antenna "G", -40..40
    std::optional<int> noise;            // 1 city, 2 residential, 3 rural
};

struct Options {
    StationOptions tx, rx;
    std::optional<bool> long_path;
    std::vector<int> months;                  // 1..12 each; empty: the settings' month
    std::optional<std::vector<float>> times;  // HH.MM UTC; absent: the 24-hour table
    std::optional<Frequencies> freqs;
    std::optional<float> ssn;           // >= 0
    std::optional<float> sfn;           // >= 63.75 (only one of ssn and sfn)
    std::optional<float> power_kw;      // > 0
    std::optional<float> bandwidth_hz;  // > 0
    std::optional<float> snr_db;        // any value
    std::optional<ModeChoice> modes;
    std::optional<float> min_elevation_deg;  // whole degrees 0..88
    std::optional<float> f2_height_km;       // 100..600
    std::optional<float> e_height_km;        // 90..150
    OutputFormat format = OutputFormat::Summary;
    std::vector<Figure> figures;           // summary display types; empty: MVX_DISP.DEF's
    std::optional<Figure> figure;          // the heat map's figure
    std::optional<std::string> output;     // -o FILE; absent or "-": standard output
    std::optional<std::string> settings;   // --settings FILE
    std::optional<std::string> locations;  // --locations FILE
    // --map: a coverage map instead of a point prediction (format png unless
    // --format says otherwise); the rest only with it.
    bool map = false;
    std::optional<double> grid_deg;        // --grid, 0.25..10, divides 180
    std::optional<Projection> projection;  // --projection
    std::optional<int> jobs;               // --jobs, 1..kMaxJobs; absent: every core
    std::vector<std::string> marks;        // --mark, places as --rx takes them
    bool page_links = false;               // --page-links: the page links its pictures
    // --best: the best band of every hour; --to LIST: the bands to a list of
    // destinations (hf/ham_views.h). Format text unless --format says otherwise.
    bool best = false;
    std::optional<std::string> to;
    // The operator's settings: --mode sets the bandwidth and the S/N an
    // explicit --bandwidth or --snr leaves alone; --ssn auto is the smoothed
    // sunspot number of the cached solar tables for --year (resolved by the
    // program, which reads the cache; the face refuses it unresolved).
    std::optional<std::string> mode;     // a name of operatingModes()
    bool ssn_auto = false;               // --ssn auto
    std::optional<int> year;             // --year, only with --ssn auto
    std::optional<std::string> station;  // --station FILE: the home station
    bool save_station = false;           // --save-station: write it and end
    bool update_solar = false;           // --update-solar: fetch the tables and end
    Model model = Model::Mvx;            // --model
    bool help = false;
    bool version = false;
};

// The options of argv[1..argc-1]. --help and --version anywhere win over
// everything else.
Result<Options> parseOptions(int argc, const char* const* argv);
Result<Options> parseOptions(const std::vector<std::string>& args);

// A map left without --hours is of `utc_hour` (the current hour, which the
// program reads from its clock once) and without --freqs of 14 MHz: one
// picture unless more are asked for.
Options withMapDefaults(Options o, int utc_hour);

// One line per option, each with an example.
std::string helpText();

// The options as understood, one "name: value" line each (the stub program
// prints it; tests read it too).
std::string describeOptions(const Options& o);

}  // namespace mvx::predict
