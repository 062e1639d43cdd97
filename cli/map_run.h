#pragma once
// hfp_predict --map: the whole map from a base input to the bytes of every
// file it writes. The caller (the program's main) has parsed the options,
// built the base input as for a point prediction (months, times,
// frequencies, station figures; its path part is replaced cell by cell) and
// filled the run's description for the titles.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/worker_pool.h"
#include "engine/prediction_input.h"
#include "formats/table_output.h"
#include "hf/build.h"
#include "hf/map_compute.h"
#include "hf/map_grid.h"
#include "hf/options.h"
#include "hf/places.h"
#include "hf/request.h"
#include "hf/result.h"
#include "render/map_render.h"
#include "text/location_file.h"

namespace mvx::predict {

enum class MapFormat { Png, Svg, Pdf, Csv, Json };

struct MapRequest {
    MapSetup setup;  // transmitter, path, minimum elevation, figure
    int jobs = 0;    // workers; 0: every hardware thread
    MapGrid grid;
    Projection projection = Projection::Azimuthal;
    std::vector<MapMark> marks;
    MapFormat format = MapFormat::Png;
    std::optional<std::string> output;  // -o FILE; absent or "-": standard output
    // The page of several pictures names the picture files (beside it)
    // instead of holding each as base64.
    bool page_links = false;
};

// A map's request from its options: the transmitter where the request and
// the defaults put it, the figure and modes of the pictures, the grid, the
// projection and the format; marks and output are the caller's.
MapRequest mapRequestOf(const Options& o, const Request& point, const Defaults& defaults);

// One file to write; an empty path is standard output.
struct OutputFile {
    std::string path;
    std::string bytes;
};

// The rule a map's cells follow, as its title and JSON say: "best of 3
// modes", "lowest mode" for one, "any frequency" for the MUF view.
std::string modeRule(Figure figure, int modes);

// The frequencies a map has slices for: the base input's, or for the MUF
// view one slice (0) whatever they are.
std::vector<float> mapFreqs(const MapSetup& setup, const PredictionInput& base);

// The paths a request writes, decided before anything is computed. One
// picture goes to -o as given; several (times x frequencies) go to
// NAME-HH.png (NAME-HHMM.png for a time off the hour; NAME-FMHz-HH.png with
// several frequencies) beside the page NAME.html, so they need -o. CSV and
// JSON hold every slice in one file.
Result<std::vector<std::string>> mapOutputPaths(const MapRequest& request,
                                                const std::vector<float>& times,
                                                const std::vector<float>& freqs);

// The most runMap may hold of output before it is written (the figures and
// pictures of a picture map, the text of a CSV or JSON one), and what one
// picture counts for: a bigger map is refused before anything is computed,
// naming the size it would need. writeMapText holds a group of slices at a
// time, whatever the map, and needs no such check.
inline constexpr std::size_t kMapHeldLimit = std::size_t{1} << 30;
inline constexpr double kPictureBytes = 2.0 * 1024 * 1024;
Result<bool> checkMapSize(const MapRequest& request, std::size_t slices);

// The places of --mark, each as --rx takes it (see parsePlace).
Result<std::vector<MapMark>> resolveMarks(const std::vector<std::string>& names,
                                          const Locations* locations);

// The grid itself: time_utc, freq_mhz, lat_deg, lon_deg (east positive), the
// figure (its --figure name as the column), mode; empty figure and mode where
// no mode propagates. RFC 4180 but with LF line ends.
std::string mapCsv(const MapValues& values);
// {"program", "version", "map": {figure, unit, grid_deg, path, transmitter,
// times, freqs_mhz, rule}, "cells": [{time_utc, freq_mhz, lat_deg, lon_deg,
// value, mode}]}; value and mode null where no mode propagates. The MUF view
// has no frequency: freqs_mhz empty, freq_mhz null (in CSV empty).
std::string mapJson(const MapValues& values, const MapRequest& request, const RunInfo& run);

// Takes the next piece of a map's text; a failure ends the map.
using TextSink = std::function<Result<bool>(std::string_view)>;

// A CSV or JSON map (request.format) as it is computed: the same bytes as
// mapCsv / mapJson of the whole map, handed to `put` in file order, a slice
// (one time and frequency) computed and then its text formatted a batch of
// grid rows at a time on the pool's workers. Memory holds one slice, not the
// map. A failure of the checks, of a run or of `put` ends it.
// group_cell_slices is the most cells x slices computed at a time (at least
// one slice).
inline constexpr std::size_t kMapGroupCellSlices = std::size_t{4} << 20;  // 24 MB of figures
Result<bool> streamMapText(const MapRequest& request, const PredictionInput& base,
                           const RunInfo& run, WorkerPool& pool, const TextSink& put,
                           std::size_t group_cell_slices = kMapGroupCellSlices);

// Takes picture `index` (of mapOutputPaths' order) when it is made.
using PictureSink = std::function<Result<bool>(std::size_t index, std::string&& bytes)>;

// A picture map (request.format PNG, SVG or PDF) as it is computed: each
// picture handed to `picture` when made (the same bytes runMap gives), and
// for several pictures the page's text to `page` in file order, each
// picture's base64 written into it as the picture is done. The cells are
// computed in groups of at most group_cell_slices cells x slices (the whole
// map when it fits) and a few pictures are made at a time, so memory holds
// one group and those pictures, whatever the request.
Result<bool> makePictures(const MapRequest& request, const PredictionInput& base,
                          const RunInfo& run, WorkerPool& pool, const PictureSink& picture,
                          const TextSink& page,
                          std::size_t group_cell_slices = kMapGroupCellSlices);

// streamMapText into the file of request.output (standard output without
// one) by the output rules, with one pool of request.jobs workers; a failure
// leaves no file half written (standard output keeps what it was given).
Result<bool> writeMapText(const MapRequest& request, const PredictionInput& base,
                          const RunInfo& run, const std::vector<std::string>& inputs = {});

// makePictures into the files of mapOutputPaths by the output rules, each
// picture and the page written as they are made, every file taking its
// name only when all are complete; with one pool of request.jobs workers.
// A single picture without -o goes to standard output.
Result<bool> writeMapPictures(const MapRequest& request, const PredictionInput& base,
                              const RunInfo& run, const std::vector<std::string>& inputs = {});

// The title lines of one slice.
std::vector<std::string> mapTitle(const RunInfo& run, const MapRequest& request, int month,
                                  float time_hhmm, float freq_mhz);

// Everything: checks, the cells, the pictures or the grid text, the page.
// A failure names what was wrong; nothing is written by this function. The
// first form makes one pool of request.jobs workers for all of it; the second
// uses the caller's (and ignores request.jobs).
Result<std::vector<OutputFile>> runMap(const MapRequest& request, const PredictionInput& base,
                                       const RunInfo& run);
Result<std::vector<OutputFile>> runMap(const MapRequest& request, const PredictionInput& base,
                                       const RunInfo& run, WorkerPool& pool);

// Writes the files by the output rules (platform/output_files.h): every one
// checked (none of `inputs`), all complete before any takes its name; then
// the standard-output one to stdout. On a failure no file is left half written.
Result<bool> writeOutputs(const std::vector<OutputFile>& files,
                          const std::vector<std::string>& inputs = {});

}  // namespace mvx::predict
