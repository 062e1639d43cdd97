// The map pictures decoded: each cell in the colour of its figure, grey
// where no mode propagates, white beyond the antipode, the transmitter
// marked where it is.
#include "render/map_render.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/worker_pool.h"
#include "tests/predict/map_fixture.h"

namespace mvx::predict {
namespace {

using maptest::decodePng;
using maptest::pixelAt;

constexpr LatLon kTx{39, -77};
const MapGrid kGrid = MapGrid::withStep(2);

// Neighbouring cells differ by many steps of the scale, so a pixel showing
// the wrong cell shows the wrong colour; a block of the South Pacific has no
// mode.
std::vector<float> patterned() {
    // The values run from -40 to 39. One column further adds 13 and one row further adds 7, both
    // wrapping at 80: row 0 starts -40, -27, -14, and its column 7 has 91 modulo 80, less 40,
    // which is -29.
    std::vector<float> v(kGrid.cells());
    for (int r = 0; r < kGrid.rows; ++r) {
        for (int c = 0; c < kGrid.cols; ++c) {
            const double lat = kGrid.latDeg(r), lon = kGrid.lonEastDeg(c);
            // The tests sample this block at latitude -45, longitude -95, its middle, so that the
            // grey found there is well away from the block's edges.
            const bool blank = lat > -50 && lat < -40 && lon > -100 && lon < -90;
            v[kGrid.index(r, c)] = blank ? kNoMode : static_cast<float>((r * 7 + c * 13) % 80 - 40);
        }
    }
    return v;
}

// Keeps a pointer to the caller's vector and no copy, so the vector must outlive each rendering of
// the picture. Passing a temporary here would leave the pointer dangling.
MapPicture picture(const std::vector<float>& values) {
    MapPicture p;
    p.values = values.data();
    p.grid = kGrid;
    p.transmitter = kTx;
    p.title = {"S/N (dB) at 14 MHz, 12:00 UTC, June", "From East Coast (USA)", "0.1 kW"};
    p.legend = "S/N (dB)";
    p.scale = mapScale(Figure::Snr);
    return p;
}

// The value of the cell that contains the place, not one interpolated between cells; that is what
// the picture must show there.
float valueAt(const std::vector<float>& v, LatLon p) {
    return v[kGrid.index(kGrid.rowOf(p.lat), kGrid.colOf(p.lon))];
}

// The pixel a place is drawn on.
Rgb drawnAt(cairo_surface_t* s, const MapLayout& l, LatLon p) {
    // Positions are continuous, and pixel n covers n up to n + 1, so rounding down finds the
    // pixel: 12.7 lies on pixel 12.
    const MapPoint at = l.view.forward(p);
    return pixelAt(s, static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
}

// A place `km` from the transmitter at `bearing` degrees in the azimuthal view.
LatLon along(const MapLayout& l, double bearing, double km) {
    // Bearings run clockwise from the top of the picture while y grows downwards, so x takes plus
    // the sine and y minus the cosine. Bearing 90 goes straight to the right.
    const double a = bearing * 3.14159265358979 / 180, r = km * l.view.pixelsPerKm();
    // The point is moved to the centre of its pixel. Projected forward again it lands in the
    // middle, so a tiny rounding error cannot push drawnAt to the neighbouring pixel.
    const MapPoint p{std::floor(l.view.cx() + r * std::sin(a)) + 0.5,
                     std::floor(l.view.cy() - r * std::cos(a)) + 0.5};
    // The inverse has no place beyond the antipode and is read here unchecked, so the distance
    // must stay inside the disc.
    return *l.view.inverse(p);
}

TEST(MapPicture, WorldCellsNoModeAndTransmitterInTheirColours) {
    const std::vector<float> v = patterned();
    const MapLayout l = mapLayout(Projection::World, kTx, 3);
    ThreadPool four(4);
    const PixelCells px = pixelCells(l, kGrid, four);
    const Result<std::string> png = renderMap(picture(v), l, px, ImageFormat::Png, &four);
    ASSERT_TRUE(png.ok()) << png.error();
    const maptest::Surface s = decodePng(*png);
    ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), l.width);
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), l.height);

    // Open ocean, clear of outlines and the 30-degree graticule.
    for (LatLon p : {LatLon{-45, -135}, LatLon{21, -41}, LatLon{-21, 81}, LatLon{-15, -155}}) {
        SCOPED_TRACE(testing::Message() << p.lat << "," << p.lon);
        ASSERT_FALSE(std::isnan(valueAt(v, p)));
        EXPECT_EQ(drawnAt(s.get(), l, p), cellColour(valueAt(v, p), picture(v).scale));
    }
    EXPECT_EQ(drawnAt(s.get(), l, {-45, -95}), kNoModeColour);
    EXPECT_EQ(drawnAt(s.get(), l, kTx), kTransmitterColour);
}

TEST(MapPicture, TheNightSideIsDarkerThanTheSameCellByDayInBothViews) {
    // June's 15th at 00:30 UTC: the sun over the Pacific near the date line.
    const SubsolarPoint sun = mapSun(6, 0.30f);
    const SubsolarPoint want = subsolarPoint(kSunReferenceYear, 6, 15, 0.5);
    EXPECT_EQ(sun.lat_deg, want.lat_deg);
    EXPECT_EQ(sun.lon_east_deg, want.lon_east_deg);
    // The mid Atlantic at 21:30 local time, the South Pacific at 14:10.
    const LatLon night{21, -41}, day{-15, -155};
    ASSERT_EQ(daylightAt(sun, night.lat, night.lon), Daylight::Night);
    ASSERT_EQ(daylightAt(sun, day.lat, day.lon), Daylight::Day);

    const std::vector<float> v = patterned();
    ThreadPool two(2);
    for (Projection projection : {Projection::World, Projection::Azimuthal}) {
        SCOPED_TRACE(projection == Projection::World ? "world" : "azimuthal");
        const MapLayout l = mapLayout(projection, kTx, 3);
        const PixelCells px = pixelCells(l, kGrid, two);
        MapPicture pic = picture(v);
        pic.sun = sun;
        const Result<std::string> png = renderMap(pic, l, px, ImageFormat::Png, &two);
        ASSERT_TRUE(png.ok()) << png.error();
        const maptest::Surface s = decodePng(*png);
        const Rgb by_day = cellColour(valueAt(v, night), pic.scale);
        const Rgb seen = drawnAt(s.get(), l, night);
        EXPECT_EQ(seen, daylightShade(by_day, Daylight::Night));
        EXPECT_LT(seen.r + seen.g + seen.b, by_day.r + by_day.g + by_day.b);
        // Without a sun the night place is in its own colour; by day the
        // two pictures agree.
        const Result<std::string> plain = renderMap(picture(v), l, px, ImageFormat::Png, &two);
        ASSERT_TRUE(plain.ok());
        const maptest::Surface p = decodePng(*plain);
        EXPECT_EQ(drawnAt(p.get(), l, night), by_day);
        EXPECT_EQ(drawnAt(s.get(), l, day), drawnAt(p.get(), l, day));
    }
    // An hour's classes found once for all its pictures draw the same bytes.
    for (Projection projection : {Projection::World, Projection::Azimuthal}) {
        const MapLayout l = mapLayout(projection, kTx, 3);
        const PixelCells px = pixelCells(l, kGrid, two);
        MapPicture pic = picture(v);
        pic.sun = mapSun(3, 18.0f);
        const Result<std::string> own = renderMap(pic, l, px, ImageFormat::Png, &two);
        const DaylightMap shared = daylightMap(*pic.sun, px, two);
        pic.daylight = &shared;
        const Result<std::string> with = renderMap(pic, l, px, ImageFormat::Png, &two);
        ASSERT_TRUE(own.ok() && with.ok());
        EXPECT_TRUE(*own == *with);
        // Another hour's classes would show: they are taken, not ignored.
        const DaylightMap other = daylightMap(mapSun(3, 6.0f), px, two);
        pic.daylight = &other;
        const Result<std::string> wrong = renderMap(pic, l, px, ImageFormat::Png, &two);
        ASSERT_TRUE(wrong.ok());
        EXPECT_FALSE(*own == *wrong);
    }
    // The grey line between day and night.
    const Rgb c{200, 100, 40};
    EXPECT_EQ(daylightShade(c, Daylight::Day), c);
    const Rgb grey = daylightShade(c, Daylight::GreyLine), dark = daylightShade(c, Daylight::Night);
    EXPECT_TRUE(grey.r < c.r && grey.r > dark.r && grey.g > dark.g && grey.b > dark.b);
}

// On a pool the page, the cells and the overlay are painted a band of rows
// at a time: the very pixels of one paint over the whole picture.
TEST(MapPicture, LaidTogetherInBandsOnManyWorkersAsInOnePaint) {
    const std::vector<float> v = patterned();
    ThreadPool pool(5);
    for (Projection projection : {Projection::World, Projection::Azimuthal}) {
        SCOPED_TRACE(projection == Projection::World ? "world" : "azimuthal");
        const MapLayout l = mapLayout(projection, kTx, 3);
        const PixelCells px = pixelCells(l, kGrid, pool);
        MapPicture pic = picture(v);
        pic.sun = mapSun(9, 20.0f);
        pic.marks = {{"JA", {35.7, 139.7}}, {"ZS", {-26.2, 28.0}}};
        const MapOverlay overlay = mapOverlay(pic, l);
        ASSERT_TRUE(overlay.surface);
        const Result<std::string> one = renderMap(pic, l, px, ImageFormat::Png, nullptr, &overlay);
        const Result<std::string> bands = renderMap(pic, l, px, ImageFormat::Png, &pool, &overlay);
        ASSERT_TRUE(one.ok() && bands.ok());
        const maptest::Surface a = decodePng(*one), b = decodePng(*bands);
        int differ = 0;
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x)
                differ += pixelAt(a.get(), x, y) != pixelAt(b.get(), x, y);
        EXPECT_EQ(differ, 0);
    }
}

TEST(MapPicture, AzimuthalCellsAndTheWorldBeyondTheAntipode) {
    const std::vector<float> v = patterned();
    const MapLayout l = mapLayout(Projection::Azimuthal, kTx, 3);
    ThreadPool two(2), three(3);
    const PixelCells px = pixelCells(l, kGrid, two);
    const Result<std::string> png = renderMap(picture(v), l, px, ImageFormat::Png, &three);
    ASSERT_TRUE(png.ok()) << png.error();
    const maptest::Surface s = decodePng(*png);
    ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);

    // Between the range rings and the bearing lines, over open sea.
    for (const auto& [bearing, km] : {std::pair{135.0, 7500.0}, std::pair{225.0, 7500.0},
                                      std::pair{105.0, 2500.0}, std::pair{285.0, 12500.0}}) {
        SCOPED_TRACE(testing::Message() << bearing << " degrees " << km << " km");
        const LatLon p = along(l, bearing, km);
        ASSERT_FALSE(std::isnan(valueAt(v, p)));
        EXPECT_EQ(drawnAt(s.get(), l, p), cellColour(valueAt(v, p), picture(v).scale));
    }
    EXPECT_EQ(drawnAt(s.get(), l, {-45, -95}), kNoModeColour);
    EXPECT_EQ(drawnAt(s.get(), l, kTx), kTransmitterColour);
    // The corners of the map's box lie beyond the antipode: page colour.
    EXPECT_EQ(pixelAt(s.get(), l.map_x + 3, l.map_y + 3), kBackground);
    EXPECT_EQ(pixelAt(s.get(), l.map_x + l.map_w - 4, l.map_y + l.map_h - 4), kBackground);
}

TEST(MapPicture, SvgAndPdfCarryTheSameDrawing) {
    const std::vector<float> v = patterned();
    const MapLayout l = mapLayout(Projection::World, kTx, 3);
    SerialPool serial;
    const PixelCells px = pixelCells(l, kGrid, serial);
    const Result<std::string> pdf = renderMap(picture(v), l, px, ImageFormat::Pdf);
    ASSERT_TRUE(pdf.ok()) << pdf.error();
    EXPECT_EQ(pdf->substr(0, 5), "%PDF-");
    const Result<std::string> svg = renderMap(picture(v), l, px, ImageFormat::Svg);
    ASSERT_TRUE(svg.ok()) << svg.error();
    ASSERT_NE(svg->find("<svg"), std::string::npos);
#ifndef MVX_RSVG_CONVERT
    GTEST_SKIP() << "rsvg-convert was not found when the build was configured";
#else
    const auto dir = std::filesystem::temp_directory_path();
    const auto in = dir / ("mvx_map_" + std::to_string(::getpid()) + ".svg");
    const auto out = dir / ("mvx_map_" + std::to_string(::getpid()) + ".png");
    std::ofstream(in, std::ios::binary) << *svg;
    const std::string command =
        std::string(MVX_RSVG_CONVERT) + " -o " + out.string() + " " + in.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream read(out, std::ios::binary);
    std::stringstream bytes;
    bytes << read.rdbuf();
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    const maptest::Surface s = decodePng(bytes.str());
    ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(drawnAt(s.get(), l, {-45, -135}),
              cellColour(valueAt(v, {-45, -135}), picture(v).scale));
    EXPECT_EQ(drawnAt(s.get(), l, {-45, -95}), kNoModeColour);
    EXPECT_EQ(drawnAt(s.get(), l, kTx), kTransmitterColour);
#endif
}

TEST(MapPicture, APictureWithoutItsCellsIsRefused) {
    const std::vector<float> v = patterned();
    const MapLayout l = mapLayout(Projection::World, kTx, 3);
    EXPECT_FALSE(renderMap(picture(v), l, PixelCells{}, ImageFormat::Png).ok());
    MapPicture none = picture(v);
    none.values = nullptr;
    SerialPool serial;
    EXPECT_FALSE(renderMap(none, l, pixelCells(l, kGrid, serial), ImageFormat::Png).ok());
}

}  // namespace
}  // namespace mvx::predict
