#pragma once
// The picture of one slice of a coverage map (one time, one frequency): the
// cells coloured by their figure, grey where no mode propagates, the land
// outlines, range rings every 5,000 km and bearing marks every 30 degrees
// (azimuthal view) or a 30-degree graticule (world view), the transmitter
// and any marked places, a title and a colour legend with units. One drawing
// for PNG, SVG and PDF through cairo; the cells are an image in all three.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "geometry/sun.h"
#include "hf/map_compute.h"
#include "hf/map_grid.h"
#include "hf/result.h"
#include "render/heatmap.h"
#include "render/map_projection.h"

namespace mvx::predict {

inline constexpr Rgb kNoModeColour{200, 200, 200};
inline constexpr Rgb kTransmitterColour{230, 0, 0};
inline constexpr Rgb kMarkColour{0, 0, 0};
inline constexpr double kRingKm = 5000;
inline constexpr double kBearingStepDeg = 30;

struct MapMark {
    std::string label;  // as given: "JA"
    LatLon at;          // longitude east positive
};

// Where everything goes on the page, px.
struct MapLayout {
    int width = 0, height = 0;
    int map_x = 0, map_y = 0, map_w = 0, map_h = 0;  // the map's bounding box
    int legend_x = 0, legend_y = 0;
    int title_lines = 0;
    MapView view;
};

MapLayout mapLayout(Projection projection, LatLon transmitter, std::size_t title_lines);

// The grid cell each pixel of the map's box shows (row-major over map_w x
// map_h, pixel centres), -1 outside the map. Computed once for all slices,
// rows shared among the pool's workers.
struct PixelCells {
    int w = 0, h = 0;
    std::vector<std::int32_t> cell;
    std::vector<float> lat, lon_east;  // each pixel's centre, the same index (0 outside)
};
PixelCells pixelCells(const MapLayout& layout, const MapGrid& grid, WorkerPool& pool);

// The class (day, grey line, night) of every pixel of a PixelCells under one
// sun, two bits a pixel: the pictures of several frequencies at one hour
// share it. Rows shared among the pool's workers.
struct DaylightMap {
    int w = 0, h = 0;
    std::size_t row_bytes = 0;
    std::vector<std::uint8_t> bits;
    Daylight at(int x, int y) const {
        const std::uint8_t b =
            bits[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x) / 4];
        return static_cast<Daylight>((b >> (2 * (x % 4))) & 3);
    }
};
DaylightMap daylightMap(const SubsolarPoint& sun, const PixelCells& px, WorkerPool& pool);

struct MapPicture {
    const float* values = nullptr;  // one slice: grid.cells() figures, NaN for no mode
    MapGrid grid;
    LatLon transmitter;
    std::vector<MapMark> marks;
    std::vector<std::string> title;
    std::string legend;  // "S/N (dB)"
    ColourScale scale;
    std::string no_mode_text = "no mode";  // what the legend calls a grey cell
    // The sun of the slice: the night side shaded and the grey line drawn.
    std::optional<SubsolarPoint> sun;
    // That sun's classes of the pixels when made already (else formed here).
    const DaylightMap* daylight = nullptr;
};

// The year whose sun a map shows: a prediction is for a month of any year,
// and the declination on the 15th of a month changes by under half a degree
// from one year to another, so one year serves for all.
inline constexpr int kSunReferenceYear = 2025;
inline constexpr int kSunReferenceDay = 15;

// The sun on the reference day of `month` at `time_hhmm` (HH.MM UTC).
SubsolarPoint mapSun(int month, float time_hhmm);

// A cell's colour where the point lies in the grey line (a little darker)
// or the night (darker still); by day unchanged.
Rgb daylightShade(Rgb colour, Daylight daylight);

inline constexpr Rgb kGreyLineColour{70, 70, 70};

// The range of a figure's colours on a map.
ColourScale mapScale(Figure f);

// The colour a cell shows.
Rgb cellColour(float value, const ColourScale& scale);

// What every picture of a map has in common (outlines, rings and bearings or
// graticule, marks, transmitter, legend), drawn once on a transparent page:
// the PNG pictures of a map lay it over their cells. It needs no values, so
// it can be drawn while the cells are computed. No surface when cairo failed.
struct MapOverlay {
    std::shared_ptr<cairo_surface_t> surface;
};
MapOverlay mapOverlay(const MapPicture& picture, const MapLayout& layout);

// The picture's bytes; the pool's workers share the colouring of the cells
// (no pool: the calling thread alone). A PNG takes the overlay when given
// (SVG and PDF draw everything as vectors).
Result<std::string> renderMap(const MapPicture& pic, const MapLayout& l, const PixelCells& px,
                              ImageFormat format, WorkerPool* pool = nullptr,
                              const MapOverlay* overlay = nullptr);

}  // namespace mvx::predict
