// The maps' PNG writer: bands compressed apart and laid end to end decode to
// the very pixels of libpng's one stream, as one valid zlib stream (its
// checksum and every chunk's CRC right), whatever the number of workers.
#include "render/png_write.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/worker_pool.h"
#include "tests/predict/map_fixture.h"

namespace mvx::predict {
namespace {

using maptest::decodePng;
using maptest::Surface;

// Even areas, stripes and noise, with an odd width (rows not a multiple of
// four bytes in the PNG).
Surface patterned(int w, int h) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            std::uint32_t v =
                x < w / 3 ? 0x00C8C8C8u : ((x / 7 + y / 5) % 2 ? 0x00FF2000u : 0x0000A0FFu);
            if (y % 11 == 3) v = noise >> 8;
            row[x] = v & 0x00FFFFFFu;
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b))
        return false;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(a) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(b) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(b));
        for (int x = 0; x < w; ++x)
            if ((ra[x] & 0x00FFFFFFu) != (rb[x] & 0x00FFFFFFu)) return false;
    }
    return true;
}

std::uint32_t big32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Every chunk's CRC checked; the IDAT data inflated by zlib, which checks the
// stream's own checksum. The inflated size, or -1 on any fault.
long inflatedSize(const std::string& png) {
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return -1;
    std::string idat;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = big32(png, at);
        if (at + 12 + n > png.size()) return -1;
        const auto* typed = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        if (crc32(0, typed, n + 4) != big32(png, at + 8 + n)) return -1;
        if (png.compare(at + 4, 4, "IDAT") == 0) idat.append(png, at + 8, n);
        at += 12 + n;
    }
    std::vector<Bytef> out(1 << 24);
    uLongf size = out.size();
    if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) !=
        Z_OK)
        return -1;
    return static_cast<long>(size);
}

TEST(PngBands, TheSamePixelsAsOneStreamInOneValidZlibStream) {
    ThreadPool pool(4);
    // One row, one band exactly, a band and a row, a map's size.
    for (const auto& [w, h] : {std::pair{37, 1}, std::pair{37, kPngBandRows},
                               std::pair{203, kPngBandRows + 1}, std::pair{830, 738}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Surface image = patterned(w, h);
        std::string bands, one;
        ASSERT_TRUE(pngOfImage(image.get(), bands, pool));
        ASSERT_TRUE(pngOfImageOneStream(image.get(), one));
        EXPECT_EQ(inflatedSize(bands), static_cast<long>(h) * (1 + 3 * w));
        const Surface a = decodePng(bands), b = decodePng(one);
        ASSERT_EQ(cairo_surface_status(a.get()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_surface_status(b.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_TRUE(samePixels(a.get(), image.get()));
        EXPECT_TRUE(samePixels(b.get(), image.get()));
    }
}

TEST(PngBands, TheBytesDoNotDependOnTheWorkersAndOnlyRgb24IsTaken) {
    const Surface image = patterned(301, 5 * kPngBandRows + 7);
    SerialPool serial;
    ThreadPool many(6);
    std::string a, b;
    ASSERT_TRUE(pngOfImage(image.get(), a, serial));
    ASSERT_TRUE(pngOfImage(image.get(), b, many));
    EXPECT_TRUE(a == b);
    const Surface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
    std::string c;
    EXPECT_FALSE(pngOfImage(argb.get(), c, serial));
    EXPECT_FALSE(pngOfImageOneStream(argb.get(), c));
}

}  // namespace
}  // namespace mvx::predict
