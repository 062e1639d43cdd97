#include "render/map_render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "render/drawing.h"
#include "render/map_coast.h"
#include "render/png_write.h"
#include "text/numtext.h"

namespace mvx::predict {

namespace {

// Geometry, px.
constexpr int kMargin = 40;
constexpr int kTitleTop = 14;
constexpr int kTitleLine = 20;
constexpr int kLabelRoom = 22;  // bearing labels above the rim
constexpr int kDiameter = 600;
constexpr int kWorldW = 900, kWorldH = 450;
constexpr int kLegendGap = 40;
constexpr int kLegendW = 150;
constexpr int kLegendBarW = 22;
constexpr int kLegendBarH = 260;
constexpr int kBottom = 36;

constexpr Rgb kCoastColour{25, 25, 25};
constexpr double kPi = std::numbers::pi;

// Text whose start (align 0), centre (0.5) or end (1) lies at x.
std::uint32_t packed(Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// A segment along the cut of the outlines at 180 degrees or along the south
// pole is no coast.
bool onSeam(LatLon a, LatLon b) {
    const bool cut = std::fabs(a.lon) >= 179.99 && std::fabs(b.lon) >= 179.99;
    const bool pole = a.lat <= -89.99 && b.lat <= -89.99;
    return cut || pole;
}

void drawLand(cairo_t* cr, const MapLayout& l) {
    const MapView& v = l.view;
    // Consecutive points this far apart on the page went round the back of the
    // globe (azimuthal: past the antipode; world: across 180 degrees).
    const double jump = v.isAzimuthal() ? v.radius() * 0.5 : v.width() * 0.5;
    setColour(cr, kCoastColour);
    cairo_set_line_width(cr, 0.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // One ring at a time: the rasteriser then works on the ring's own box.
    for (const LandRing& ring : landOutlines()) {
        cairo_new_path(cr);
        MapPoint last{};
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const MapPoint p = v.forward(ring[i]);
            const bool join = i > 0 && !onSeam(ring[i - 1], ring[i]) &&
                              std::hypot(p.x - last.x, p.y - last.y) < jump;
            if (join) {
                cairo_line_to(cr, p.x, p.y);
            } else {
                cairo_move_to(cr, p.x, p.y);
            }
            last = p;
        }
        cairo_stroke(cr);
    }
}

void drawAzimuthalFrame(cairo_t* cr, const MapLayout& l) {
    const MapView& v = l.view;
    const double dash[] = {4, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    for (double km = kRingKm; km < 180 * kMapKmPerDegree; km += kRingKm) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, v.cx(), v.cy(), km * v.pixelsPerKm(), 0, 2 * kPi);
        cairo_close_path(cr);
    }
    // The bearing lines, faint, from the centre to the rim.
    for (double b = 0; b < 360; b += kBearingStepDeg) {
        const double a = b * kPi / 180;
        cairo_move_to(cr, v.cx(), v.cy());
        cairo_line_to(cr, v.cx() + v.radius() * std::sin(a), v.cy() - v.radius() * std::cos(a));
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (double km = kRingKm; km < 180 * kMapKmPerDegree; km += kRingKm) {
        const double r = km * v.pixelsPerKm();
        drawText(cr, v.cx() + 3, v.cy() - r - 3, decimalText(static_cast<float>(km)) + " km", 10);
    }
    // The rim is the antipode; bearing marks every 30 degrees outside it.
    cairo_new_path(cr);
    cairo_arc(cr, v.cx(), v.cy(), v.radius(), 0, 2 * kPi);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (double b = 0; b < 360; b += kBearingStepDeg) {
        const double a = b * kPi / 180, s = std::sin(a), c = std::cos(a);
        cairo_move_to(cr, v.cx() + v.radius() * s, v.cy() - v.radius() * c);
        cairo_line_to(cr, v.cx() + (v.radius() + 6) * s, v.cy() - (v.radius() + 6) * c);
        cairo_stroke(cr);
        const double r = v.radius() + 16;
        drawText(cr, v.cx() + r * s, v.cy() - r * c + 4, decimalText(static_cast<float>(b)), 10,
                 0.5);
    }
}

void drawWorldFrame(cairo_t* cr, const MapLayout& l) {
    const MapView& v = l.view;
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    for (int lon = -150; lon <= 150; lon += 30) {
        const MapPoint p = v.forward({0, static_cast<double>(lon)});
        cairo_move_to(cr, p.x, l.map_y);
        cairo_line_to(cr, p.x, l.map_y + l.map_h);
    }
    for (int lat = -60; lat <= 60; lat += 30) {
        const MapPoint p = v.forward({static_cast<double>(lat), 0});
        cairo_move_to(cr, l.map_x, p.y);
        cairo_line_to(cr, l.map_x + l.map_w, p.y);
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, l.map_x - 0.5, l.map_y - 0.5, l.map_w + 1, l.map_h + 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int lon = -180; lon <= 180; lon += 30) {
        const double x = l.map_x + (lon + 180) / 360.0 * l.map_w;
        drawText(cr, x, l.map_y + l.map_h + 14, std::to_string(lon), 10, 0.5);
    }
    for (int lat = -90; lat <= 90; lat += 30) {
        const double y = l.map_y + (90 - lat) / 180.0 * l.map_h;
        drawText(cr, l.map_x - 5, y + 4, std::to_string(lat), 10, 1);
    }
}

void drawMarks(cairo_t* cr, const MapPicture& pic, const MapLayout& l) {
    for (const MapMark& m : pic.marks) {
        const MapPoint p = l.view.forward(m.at);
        cairo_new_path(cr);
        cairo_rectangle(cr, p.x - 3, p.y - 3, 6, 6);
        setColour(cr, kMarkColour);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        drawText(cr, p.x + 6, p.y - 4, m.label, 11, 0, true);
        cairo_set_source_rgb(cr, 0, 0, 0);
        drawText(cr, p.x + 5, p.y - 5, m.label, 11, 0, true);
    }
    const MapPoint t = l.view.forward(pic.transmitter);
    cairo_new_path(cr);
    cairo_arc(cr, t.x, t.y, 5.5, 0, 2 * kPi);
    setColour(cr, kTransmitterColour);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void drawLegend(cairo_t* cr, const MapPicture& pic, const MapLayout& l) {
    const double x = l.legend_x, top = l.legend_y;
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawText(cr, x, top - 12, pic.legend, 12, 0, true);
    // Low at the bottom; each pixel row in the colour of its value.
    for (int i = 0; i < kLegendBarH; ++i) {
        const float v =
            static_cast<float>(pic.scale.low + (pic.scale.high - pic.scale.low) *
                                                   (kLegendBarH - 1 - i + 0.5) / kLegendBarH);
        setColour(cr, cellColour(v, pic.scale));
        cairo_rectangle(cr, x, top + i, kLegendBarW, 1);
        cairo_fill(cr);
    }
    drawScaleMarks(cr, x, top, kLegendBarW, kLegendBarH, pic.scale);
    const double key = top + kLegendBarH + 18;
    drawNoModeKey(cr, x, key, kLegendBarW, kNoModeColour, pic.no_mode_text);
    cairo_new_path(cr);
    cairo_arc(cr, x + kLegendBarW / 2.0, key + 30, 5.5, 0, 2 * kPi);
    setColour(cr, kTransmitterColour);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawText(cr, x + kLegendBarW + 7, key + 34, "transmitter", 11);
    if (!pic.sun) return;
    // The night key: a mid colour of the scale as by day and as by night.
    const Rgb mid = cellColour((pic.scale.low + pic.scale.high) / 2, pic.scale);
    const double night = key + 52;
    setColour(cr, mid);
    cairo_rectangle(cr, x, night, kLegendBarW / 2.0, 13);
    cairo_fill(cr);
    setColour(cr, daylightShade(mid, Daylight::Night));
    cairo_rectangle(cr, x + kLegendBarW / 2.0, night, kLegendBarW / 2.0, 13);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawText(cr, x + kLegendBarW + 7, night + 11, "day / night", 11);
    const double line = night + 30;
    cairo_move_to(cr, x, line);
    cairo_line_to(cr, x + kLegendBarW, line);
    setColour(cr, kGreyLineColour);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawText(cr, x + kLegendBarW + 7, line + 4, "sunrise / sunset", 11);
}

// The terminator (the sun's altitude 0) over the cells, and the end of civil
// twilight beside it faint: between them lies the grey line.
void drawGreyLine(cairo_t* cr, const MapLayout& l, const SubsolarPoint& sun) {
    const MapView& v = l.view;
    const double jump = v.isAzimuthal() ? v.radius() * 0.5 : v.width() * 0.5;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    MapPoint last{};
    bool first = true;
    for (const LonLat& p : terminator(sun, 1.0)) {
        const MapPoint m = v.forward({p.lat_deg, p.lon_east_deg});
        if (!first && std::hypot(m.x - last.x, m.y - last.y) < jump) {
            cairo_line_to(cr, m.x, m.y);
        } else {
            cairo_move_to(cr, m.x, m.y);
        }
        first = false;
        last = m;
    }
    setColour(cr, kGreyLineColour);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The cells of the slice as an image of the map's box, transparent outside.
cairo_surface_t* cellImage(const MapPicture& pic, const PixelCells& px, WorkerPool& pool) {
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.w, px.h);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) return img;
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    const bool shaded = pic.sun.has_value() && px.lat.size() == px.cell.size();
    const SunDaylight sun(pic.sun.value_or(SubsolarPoint{}));
    const DaylightMap* daylight =
        pic.daylight != nullptr && pic.daylight->w == px.w && pic.daylight->h == px.h ? pic.daylight
                                                                                      : nullptr;
    auto row = [&](std::size_t, std::size_t y) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + y * static_cast<std::size_t>(stride));
        const std::size_t at = y * static_cast<std::size_t>(px.w);
        const std::int32_t* cells = px.cell.data() + at;
        std::int32_t last_cell = -2;
        Rgb last{};
        // The cell's colour in each light, packed when first needed.
        std::uint32_t lit[3] = {};
        bool have[3] = {};
        for (int x = 0; x < px.w; ++x) {
            const std::int32_t c = cells[x];
            if (c < 0) {
                out[x] = 0;
                continue;
            }
            if (c != last_cell) {
                last_cell = c;
                const float v = pic.values[c];
                last = std::isnan(v) ? kNoModeColour : cellColour(v, pic.scale);
                have[0] = have[1] = have[2] = false;
            }
            if (!shaded) {
                out[x] = packed(last);
                continue;
            }
            const std::size_t i = at + static_cast<std::size_t>(x);
            const Daylight d = daylight != nullptr ? daylight->at(x, static_cast<int>(y))
                                                   : sun.at(px.lat[i], px.lon_east[i]);
            const auto k = static_cast<std::size_t>(d);
            if (!have[k]) {
                lit[k] = packed(daylightShade(last, d));
                have[k] = true;
            }
            out[x] = lit[k];
        }
    };
    pool.forEach(static_cast<std::size_t>(px.h), row);
    cairo_surface_mark_dirty(img);
    return img;
}

// Everything but the cells and the title: the same on every picture of a map.
void drawShared(cairo_t* cr, const MapPicture& pic, const MapLayout& l) {
    // Every projected point lies on the map: no clip (which would cost more
    // than the outlines themselves).
    drawLand(cr, l);
    if (l.view.isAzimuthal()) {
        drawAzimuthalFrame(cr, l);
    } else {
        drawWorldFrame(cr, l);
    }
    drawMarks(cr, pic, l);
    drawLegend(cr, pic, l);
}

void drawCells(cairo_t* cr, const MapLayout& l, cairo_surface_t* cells) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, cells, l.map_x, l.map_y);
    // Whole pixels: each cell keeps its exact colour.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
}

void drawTitle(cairo_t* cr, const MapPicture& pic) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t i = 0; i < pic.title.size(); ++i)
        drawText(cr, 16, kTitleTop + kTitleLine * (static_cast<double>(i) + 0.5) + 4, pic.title[i],
                 i == 0 ? 15 : 12, 0, i == 0);
}

Failure cairoFailure(cairo_status_t status) {
    return Failure{std::string("drawing failed: ") + cairo_status_to_string(status)};
}

// The page, the cells and the overlay painted onto an image a band of rows
// at a time on the pool's workers: each band a surface of its own over the
// image's rows, shifted by whole pixels, so every pixel takes the very
// operations of one paint over the whole picture.
Result<Done> layersInBands(cairo_surface_t* image, const MapLayout& l, cairo_surface_t* cells,
                           cairo_surface_t* overlay, WorkerPool& pool) {
    constexpr int kRows = 32;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    if (data == nullptr) return cairoFailure(cairo_surface_status(image));
    std::atomic<cairo_status_t> failed{CAIRO_STATUS_SUCCESS};
    pool.forEach(
        static_cast<std::size_t>((h + kRows - 1) / kRows), [&](std::size_t, std::size_t i) {
            const int y0 = static_cast<int>(i) * kRows;
            const Surface band(cairo_image_surface_create_for_data(
                data + static_cast<std::ptrdiff_t>(y0) * stride,
                cairo_image_surface_get_format(image), w, std::min(kRows, h - y0), stride));
            const Context cr(cairo_create(band.get()));
            cairo_translate(cr.get(), 0, -y0);
            drawCells(cr.get(), l, cells);
            cairo_set_source_surface(cr.get(), overlay, 0, 0);
            cairo_paint(cr.get());
            if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) failed = cairo_status(cr.get());
        });
    cairo_surface_mark_dirty(image);
    if (failed != CAIRO_STATUS_SUCCESS) return cairoFailure(failed);
    return Done{};
}

}  // namespace

Rgb cellColour(float value, const ColourScale& scale) {
    return scaleColour(value, scale);
}

SubsolarPoint mapSun(int month, float time_hhmm) {
    // HH.MM: the minutes are the hundredths.
    const double hours = std::floor(static_cast<double>(time_hhmm) + 1e-4);
    const double minutes = std::round((static_cast<double>(time_hhmm) - hours) * 100);
    return subsolarPoint(kSunReferenceYear, month, kSunReferenceDay, hours + minutes / 60);
}

Rgb daylightShade(Rgb c, Daylight d) {
    // Night keeps the colour's hue at half its brightness, so a strong night
    // cell still reads as strong; the grey line lies between.
    const int keep = d == Daylight::Night ? 50 : d == Daylight::GreyLine ? 75 : 100;
    auto dim = [keep](std::uint8_t v) { return static_cast<std::uint8_t>(v * keep / 100); };
    return {dim(c.r), dim(c.g), dim(c.b)};
}

ColourScale mapScale(Figure f) {
    const FigureRange& r = figureInfo(f).map;
    return {r.low, r.high, r.step,
            std::vector<float>(r.marks.begin(), r.marks.begin() + r.mark_count)};
}

MapLayout mapLayout(Projection projection, LatLon transmitter, std::size_t title_lines) {
    MapLayout l;
    l.title_lines = static_cast<int>(title_lines);
    const int top = kTitleTop + kTitleLine * l.title_lines + 12;
    l.map_x = kMargin;
    if (projection == Projection::Azimuthal) {
        l.map_y = top + kLabelRoom;
        l.map_w = l.map_h = kDiameter;
        l.view = MapView::azimuthal(transmitter, l.map_x + kDiameter / 2.0,
                                    l.map_y + kDiameter / 2.0, kDiameter / 2.0);
        l.height = l.map_y + l.map_h + kLabelRoom + 8;
    } else {
        l.map_y = top + 8;
        l.map_w = kWorldW;
        l.map_h = kWorldH;
        l.view = MapView::world(l.map_x, l.map_y, kWorldW, kWorldH);
        l.height = l.map_y + l.map_h + kBottom;
    }
    l.legend_x = l.map_x + l.map_w + kLegendGap;
    l.legend_y = l.map_y + 30;
    l.width = l.legend_x + kLegendW;
    l.height = std::max(l.height, l.legend_y + kLegendBarH + 140);
    return l;
}

PixelCells pixelCells(const MapLayout& l, const MapGrid& grid, WorkerPool& pool) {
    PixelCells px;
    px.w = l.map_w;
    px.h = l.map_h;
    const std::size_t n = static_cast<std::size_t>(px.w) * px.h;
    px.cell.assign(n, -1);
    px.lat.assign(n, 0.0f);
    px.lon_east.assign(n, 0.0f);
    pool.forEach(static_cast<std::size_t>(px.h), [&](std::size_t, std::size_t y) {
        const std::size_t at = y * static_cast<std::size_t>(px.w);
        for (int x = 0; x < px.w; ++x) {
            const std::optional<LatLon> p =
                l.view.inverse({l.map_x + x + 0.5, l.map_y + static_cast<double>(y) + 0.5});
            if (!p) continue;
            const std::size_t i = at + static_cast<std::size_t>(x);
            px.cell[i] =
                static_cast<std::int32_t>(grid.index(grid.rowOf(p->lat), grid.colOf(p->lon)));
            px.lat[i] = static_cast<float>(p->lat);
            px.lon_east[i] = static_cast<float>(p->lon);
        }
    });
    return px;
}

DaylightMap daylightMap(const SubsolarPoint& sun, const PixelCells& px, WorkerPool& pool) {
    DaylightMap m;
    m.w = px.w;
    m.h = px.h;
    // Whole bytes a row, so that no two rows share one.
    m.row_bytes = (static_cast<std::size_t>(px.w) + 3) / 4;
    m.bits.assign(m.row_bytes * static_cast<std::size_t>(px.h), 0);
    if (px.lat.size() != px.cell.size()) return m;
    const SunDaylight classes(sun);
    pool.forEach(static_cast<std::size_t>(px.h), [&](std::size_t, std::size_t y) {
        const std::size_t at = y * static_cast<std::size_t>(px.w);
        std::uint8_t* row = m.bits.data() + y * m.row_bytes;
        for (int x = 0; x < px.w; ++x) {
            const std::size_t i = at + static_cast<std::size_t>(x);
            if (px.cell[i] < 0) continue;
            const auto d = static_cast<unsigned>(classes.at(px.lat[i], px.lon_east[i]));
            row[x / 4] = static_cast<std::uint8_t>(row[x / 4] | (d << (2 * (x % 4))));
        }
    });
    return m;
}

MapOverlay mapOverlay(const MapPicture& pic, const MapLayout& l) {
    MapOverlay o;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.width, l.height);
    o.surface.reset(s, cairo_surface_destroy);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        o.surface.reset();
        return o;
    }
    // Written once before it is drawn on: the pages are then this thread's
    // own, not first touched by the strokes' scattered writes.
    cairo_surface_flush(s);
    if (unsigned char* data = cairo_image_surface_get_data(s); data != nullptr) {
        std::memset(data, 0,
                    static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
                        static_cast<std::size_t>(l.height));
        cairo_surface_mark_dirty(s);
    }
    const Context cr(cairo_create(s));
    drawShared(cr.get(), pic, l);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) o.surface.reset();
    return o;
}

Result<std::string> renderMap(const MapPicture& pic, const MapLayout& l, const PixelCells& px,
                              ImageFormat format, WorkerPool* pool, const MapOverlay* overlay) {
    if (pic.values == nullptr || px.w != l.map_w || px.h != l.map_h)
        return Failure{"a map picture needs its cells"};
    SerialPool alone;
    WorkerPool& workers = pool != nullptr ? *pool : alone;
    const Surface cells(cellImage(pic, px, workers));
    if (cairo_surface_status(cells.get()) != CAIRO_STATUS_SUCCESS)
        return cairoFailure(cairo_surface_status(cells.get()));
    std::string bytes;
    Surface surface = pictureSurface(format, bytes, l.width, l.height);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return cairoFailure(cairo_surface_status(surface.get()));
    const bool laid_over = overlay != nullptr && overlay->surface && format == ImageFormat::Png;
    if (laid_over && pool != nullptr) {
        if (Result<Done> ok =
                layersInBands(surface.get(), l, cells.get(), overlay->surface.get(), *pool);
            !ok)
            return ok.failure();
    }
    {
        const Context cr(cairo_create(surface.get()));
        if (laid_over && pool == nullptr) {
            drawCells(cr.get(), l, cells.get());
            cairo_set_source_surface(cr.get(), overlay->surface.get(), 0, 0);
            cairo_paint(cr.get());
        } else if (!laid_over) {
            drawCells(cr.get(), l, cells.get());
            drawShared(cr.get(), pic, l);
        }
        if (pic.sun) drawGreyLine(cr.get(), l, *pic.sun);
        drawTitle(cr.get(), pic);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return cairoFailure(cairo_status(cr.get()));
    }
    if (format == ImageFormat::Png) {
        if (!pngOfImage(surface.get(), bytes, workers))
            return Failure{"drawing failed: the PNG was not written"};
    } else {
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return cairoFailure(cairo_surface_status(surface.get()));
    }
    return bytes;
}

}  // namespace mvx::predict
