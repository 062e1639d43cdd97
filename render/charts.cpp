#include "render/charts.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "formats/ham_tables.h"
#include "formats/table_output.h"
#include "geometry/longitude.h"
#include "hf/places.h"
#include "render/drawing.h"
#include "render/map_render.h"
#include "text/numtext.h"

namespace mvx::predict {

namespace {

constexpr Rgb kMufColour{180, 30, 30};
constexpr Rgb kFotColour{230, 130, 0};
constexpr Rgb kGridColour{215, 215, 215};

Failure cairoFailure(cairo_status_t s) {
    return Failure{std::string("cannot draw the picture: ") + cairo_status_to_string(s)};
}

// The bytes of a picture of width x height drawn by `draw`.
Result<std::string> picture(int width, int height, ImageFormat format,
                            const std::function<void(cairo_t*)>& draw) {
    std::string bytes;
    Surface surface = pictureSurface(format, bytes, width, height);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return cairoFailure(cairo_surface_status(surface.get()));
    {
        Context cr(cairo_create(surface.get()));
        setColour(cr.get(), kBackground);
        cairo_paint(cr.get());
        draw(cr.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return cairoFailure(cairo_status(cr.get()));
    }
    if (format == ImageFormat::Png) {
        const cairo_status_t s =
            cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes);
        if (s != CAIRO_STATUS_SUCCESS) return cairoFailure(s);
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return cairoFailure(cairo_surface_status(surface.get()));
    return bytes;
}

// Which mode of each band the chart shows: the best of those found, or the
// P.533 model's one.
std::string ruleLine(const RunInfo& run) {
    if (run.model == Model::P533) return "P.533 model: the method's dominant mode of each band";
    return "Best of the modes found: " + std::string(kBestOfModesRule);
}

std::string where(const StationInfo& s) {
    return s.name + " (" + coordinatesName(s.lat_deg, westFromEast(s.lon_east_deg)) + ")";
}

// The colour bar of total reliability at (x, top), with the no-mode key.
void drawReliabilityBar(cairo_t* cr, double x, double top, double h, bool no_mode_key) {
    const ColourScale scale = defaultScale(Figure::TotRel);
    constexpr double kBarW = 16;
    for (int i = 0; i < static_cast<int>(h); ++i) {
        const double v = scale.low + (scale.high - scale.low) * (h - i - 0.5) / h;
        setColour(cr, scaleColour(static_cast<float>(v), scale));
        cairo_rectangle(cr, x, top + i, kBarW, 1.5);
        cairo_fill(cr);
    }
    drawScaleMarks(cr, x, top, kBarW, h, scale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawText(cr, x, top - 8, "Total reliability (%)", 11);
    if (no_mode_key) drawNoModeKey(cr, x, top + h + 12, kBarW, kNoModeColour);
}

// A value's number in its cell, dark on light colours and light on dark.
void cellNumber(cairo_t* cr, double cx, double cy, float totrel, Rgb fill) {
    const double luma = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
    if (luma > 140) {
        cairo_set_source_rgb(cr, 0, 0, 0);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
    }
    drawText(cr, cx, cy + 4, decimalText(totrel), 10, 0.5);
}

}  // namespace

Result<std::string> renderBestChart(const BestTable& t, ImageFormat format) {
    if (t.hours.empty()) return Failure{"a chart needs at least one hour"};
    constexpr int kWidth = 860, kHeight = 470;
    constexpr double kLeft = 60, kTop = 70, kPlotW = 620, kPlotH = 340;
    float top_mhz = 30;
    for (const BestHour& h : t.hours)
        if (h.muf_mhz) top_mhz = std::max(top_mhz, std::ceil(*h.muf_mhz / 5) * 5);
    const double hour_w = kPlotW / 24;
    const auto xOf = [&](float time) {
        const double hours = std::floor(time) + (time - std::floor(time)) * 100 / 60;
        return kLeft + (hours + 0.5) * hour_w;
    };
    const auto yOf = [&](double mhz) { return kTop + kPlotH - kPlotH * mhz / top_mhz; };
    const auto draw = [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        drawText(cr, kLeft, 22,
                 "Best band per hour, " + std::string(monthName(t.month)) + ", SSN " +
                     decimalText(t.run.ssn),
                 14, 0, true);
        drawText(cr, kLeft, 40, "From " + where(t.run.tx) + " to " + where(t.run.rx), 11);
        drawText(cr, kLeft, 55, ruleLine(t.run), 11);
        // Bands ruled and named.
        cairo_set_line_width(cr, 1);
        for (float b : t.run.freqs_mhz) {
            setColour(cr, kGridColour);
            cairo_move_to(cr, kLeft, yOf(b));
            cairo_line_to(cr, kLeft + kPlotW, yOf(b));
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            drawText(cr, kLeft - 6, yOf(b) + 4, std::string(bandName(b)), 10, 1);
        }
        // MHz along the right edge, for the curves between the bands.
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        for (float mhz = 5; mhz <= top_mhz; mhz += 5)
            drawText(cr, kLeft + kPlotW + 4, yOf(mhz) + 4, decimalText(mhz), 9);
        drawText(cr, kLeft + kPlotW + 4, kTop - 6, "MHz", 9);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, kLeft, kTop, kPlotW, kPlotH);
        cairo_stroke(cr);
        for (int h = 0; h < 24; h += 3)
            drawText(cr, kLeft + (h + 0.5) * hour_w, kTop + kPlotH + 16,
                     clockText(static_cast<float>(h)), 10, 0.5);
        drawText(cr, kLeft + kPlotW / 2, kTop + kPlotH + 34, "UTC", 11, 0.5);
        // The curves, broken where an hour has no MUF.
        const auto curve = [&](bool fot) {
            bool open = false;
            for (const BestHour& h : t.hours) {
                const std::optional<float> v = fot ? h.fot_mhz : h.muf_mhz;
                if (!v) {
                    open = false;
                    continue;
                }
                if (open) {
                    cairo_line_to(cr, xOf(h.time), yOf(*v));
                } else {
                    cairo_move_to(cr, xOf(h.time), yOf(*v));
                }
                open = true;
            }
            setColour(cr, fot ? kFotColour : kMufColour);
            cairo_set_line_width(cr, 2.5);
            const double dash[] = {7, 4};
            cairo_set_dash(cr, dash, fot ? 2 : 0, 0);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        };
        curve(false);
        curve(true);
        // The best band of every hour.
        const ColourScale scale = defaultScale(Figure::TotRel);
        const double box = std::min(hour_w - 4, 22.0);
        for (const BestHour& h : t.hours) {
            if (!h.best) continue;
            const Rgb fill = scaleColour(h.best->TOTREL, scale);
            const double cx = xOf(h.time), cy = yOf(h.best->FREQ);
            cairo_rectangle(cr, cx - box / 2, cy - box / 2, box, box);
            setColour(cr, fill);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cellNumber(cr, cx, cy, h.best->TOTREL, fill);
        }
        // The key.
        const double kx = kLeft + kPlotW + 36;
        const auto keyLine = [&](double y, Rgb c, bool dashed, const std::string& label) {
            setColour(cr, c);
            cairo_set_line_width(cr, 2.5);
            const double dash[] = {7, 4};
            cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
            cairo_move_to(cr, kx, y);
            cairo_line_to(cr, kx + 28, y);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            cairo_set_source_rgb(cr, 0, 0, 0);
            drawText(cr, kx + 34, y + 4, label, 11);
        };
        keyLine(kTop + 10, kMufColour, false, "MUF");
        keyLine(kTop + 28, kFotColour, true, "FOT (0.85 MUF)");
        drawText(cr, kx, kTop + 52, "Square: best band", 11);
        drawReliabilityBar(cr, kx, kTop + 90, 200, false);
    };
    return picture(kWidth, kHeight, format, draw);
}

Result<std::string> renderToMatrix(const ToTable& t, ImageFormat format) {
    if (t.rows.empty() || t.times.empty()) return Failure{"a matrix needs a destination"};
    const bool panels = t.times.size() > 1;
    constexpr double kCellW = 44, kCellH = 20, kTop = 64;
    const double label_w = panels ? 60 : 250;
    const std::size_t panel_rows = panels ? t.times.size() : t.rows.size();
    const std::size_t panel_count = panels ? t.rows.size() : 1;
    const double panel_h = (panels ? 22 : 0) + kCellH * (1 + static_cast<double>(panel_rows)) + 12;
    const double plot_w = kCellW * static_cast<double>(t.bands_mhz.size());
    const int width = static_cast<int>(20 + label_w + plot_w + 170);
    const int height = static_cast<int>(
        std::max(kTop + panel_h * static_cast<double>(panel_count) + 10, kTop + 300.0));
    // Within what cairo's image surfaces take.
    if (height > 32000)
        return Failure{"the picture would be too tall: give fewer destinations or hours"};
    const ColourScale scale = defaultScale(Figure::TotRel);
    const auto draw = [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        std::string title = "Total reliability per band, " + std::string(monthName(t.month));
        if (!panels) title += ", " + clockText(t.times.front()) + " UTC";
        drawText(cr, 20, 22, title + ", SSN " + decimalText(t.run.ssn), 14, 0, true);
        drawText(cr, 20, 40, "From " + where(t.run.tx), 11);
        drawText(cr, 20, 55, ruleLine(t.run), 11);
        const double x0 = 20 + label_w;
        for (std::size_t p = 0; p < panel_count; ++p) {
            double y = kTop + panel_h * static_cast<double>(p);
            if (panels) {
                const Destination& d = t.rows[p].destination;
                cairo_set_source_rgb(cr, 0, 0, 0);
                drawText(cr, 20, y + 14, d.name + " at " + pointText(d.lat_deg, d.lon_east_deg), 12,
                         0, true);
                y += 22;
            }
            cairo_set_source_rgb(cr, 0, 0, 0);
            for (std::size_t j = 0; j < t.bands_mhz.size(); ++j)
                drawText(cr, x0 + kCellW * (static_cast<double>(j) + 0.5), y + 14,
                         std::string(bandName(t.bands_mhz[j])), 11, 0.5, true);
            y += kCellH;
            for (std::size_t i = 0; i < panel_rows; ++i) {
                const ToRow& row = panels ? t.rows[p] : t.rows[i];
                const std::vector<std::optional<PredictionRow>>& cells = row.cells[panels ? i : 0];
                const double ry = y + kCellH * static_cast<double>(i);
                cairo_set_source_rgb(cr, 0, 0, 0);
                const std::string label =
                    panels ? clockText(t.times[i])
                           : row.destination.name + " (" +
                                 pointText(row.destination.lat_deg, row.destination.lon_east_deg) +
                                 ")";
                drawText(cr, x0 - 6, ry + 14, label, 10, 1);
                for (std::size_t j = 0; j < cells.size(); ++j) {
                    const double cx = x0 + kCellW * static_cast<double>(j);
                    const Rgb fill =
                        cells[j] ? scaleColour(cells[j]->TOTREL, scale) : kNoModeColour;
                    cairo_rectangle(cr, cx, ry, kCellW - 1, kCellH - 1);
                    setColour(cr, fill);
                    cairo_fill(cr);
                    if (cells[j])
                        cellNumber(cr, cx + kCellW / 2, ry + kCellH / 2 - 1, cells[j]->TOTREL,
                                   fill);
                }
            }
        }
        drawReliabilityBar(cr, x0 + plot_w + 30, kTop + 30, 200, true);
    };
    return picture(width, height, format, draw);
}

}  // namespace mvx::predict
