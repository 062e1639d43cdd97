#include "render/png_write.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace mvx::predict {

namespace {

struct Image {
    const unsigned char* data = nullptr;
    int w = 0, h = 0, stride = 0;
};

bool imageOf(cairo_surface_t* s, Image& img) {
    if (s == nullptr || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24)
        return false;
    cairo_surface_flush(s);
    img.data = cairo_image_surface_get_data(s);
    img.w = cairo_image_surface_get_width(s);
    img.h = cairo_image_surface_get_height(s);
    img.stride = cairo_image_surface_get_stride(s);
    return img.data != nullptr && img.w > 0 && img.h > 0;
}

void putBig32(std::string& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(b, 4);
}

std::uint32_t crcOf(std::uint32_t crc, const std::string& s, std::size_t from) {
    return static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(s.data() + from),
                                            static_cast<uInt>(s.size() - from)));
}

// A chunk whose data is appended by `fill` after its type.
template <typename Fill>
void chunk(std::string& out, const char (&type)[5], Fill fill) {
    const std::size_t length_at = out.size();
    putBig32(out, 0);
    const std::size_t type_at = out.size();
    out.append(type, 4);
    fill(out);
    const std::size_t length = out.size() - type_at - 4;
    for (int i = 0; i < 4; ++i)
        out[length_at + static_cast<std::size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
    putBig32(out, crcOf(static_cast<std::uint32_t>(crc32(0, nullptr, 0)), out, type_at));
}

// The filtered rows y0..y1-1 ("sub": each byte less the one a pixel before),
// each after its filter byte, in PNG's R, G, B order.
void filteredRows(const Image& img, int y0, int y1, std::vector<unsigned char>& out) {
    const std::size_t row_bytes = 1 + 3 * static_cast<std::size_t>(img.w);
    out.resize(row_bytes * static_cast<std::size_t>(y1 - y0));
    unsigned char* o = out.data();
    for (int y = y0; y < y1; ++y) {
        const unsigned char* in = img.data + static_cast<std::ptrdiff_t>(y) * img.stride;
        *o++ = 1;  // sub
        unsigned char pr = 0, pg = 0, pb = 0;
        for (int x = 0; x < img.w; ++x) {
            std::uint32_t px;
            std::memcpy(&px, in + 4 * static_cast<std::ptrdiff_t>(x), 4);  // 0x00RRGGBB
            const auto r = static_cast<unsigned char>(px >> 16);
            const auto g = static_cast<unsigned char>(px >> 8);
            const auto b = static_cast<unsigned char>(px);
            o[0] = static_cast<unsigned char>(r - pr);
            o[1] = static_cast<unsigned char>(g - pg);
            o[2] = static_cast<unsigned char>(b - pb);
            o += 3;
            pr = r;
            pg = g;
            pb = b;
        }
    }
}

struct Band {
    std::string deflated;
    std::uint32_t adler = 0;
    std::size_t length = 0;  // uncompressed bytes
    bool ok = false;
};

// One band as a raw deflate stream: the last one ends the stream, the others
// end on a byte boundary with no end mark, so the next may follow directly.
// Its working buffers go when it is done: only the packed bytes are kept.
void compressBand(const Image& img, int y0, int y1, bool last, Band& band) {
    std::vector<unsigned char> rows;
    filteredRows(img, y0, y1, rows);
    band.length = rows.size();
    band.adler = static_cast<std::uint32_t>(
        adler32(adler32(0, nullptr, 0), rows.data(), static_cast<uInt>(rows.size())));
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(rows.size())) + 16);
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rows.size());
    std::size_t used = 0;
    int rc = Z_OK;
    for (;;) {
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(out.size() - used);
        rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        used = out.size() - z.avail_out;
        const bool done = last ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_out > 0);
        if (done || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
        out.resize(out.size() * 2);
    }
    deflateEnd(&z);
    band.deflated.assign(reinterpret_cast<const char*>(out.data()), used);
    band.ok = last ? rc == Z_STREAM_END : rc == Z_OK;
}

}  // namespace

bool pngOfImage(cairo_surface_t* image, std::string& bytes, WorkerPool& pool) {
    Image img;
    if (!imageOf(image, img)) return false;
    const std::size_t bands = static_cast<std::size_t>((img.h + kPngBandRows - 1) / kPngBandRows);
    std::vector<Band> done(bands);
    pool.forEach(bands, [&](std::size_t, std::size_t i) {
        const int y0 = static_cast<int>(i) * kPngBandRows;
        const int y1 = std::min(img.h, y0 + kPngBandRows);
        compressBand(img, y0, y1, i + 1 == bands, done[i]);
    });
    std::size_t total = 64;
    for (const Band& b : done) {
        if (!b.ok) return false;
        total += b.deflated.size();
    }
    bytes.reserve(bytes.size() + total);
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    bytes.append(kSignature, 8);
    chunk(bytes, "IHDR", [&](std::string& out) {
        putBig32(out, static_cast<std::uint32_t>(img.w));
        putBig32(out, static_cast<std::uint32_t>(img.h));
        // 8 bits, RGB, deflate, adaptive filtering, not interlaced.
        const char rest[5] = {8, 2, 0, 0, 0};
        out.append(rest, 5);
    });
    chunk(bytes, "IDAT", [&](std::string& out) {
        // zlib's header: deflate with a 32 KiB window, the fastest level.
        out += '\x78';
        out += '\x01';
        std::uint32_t adler = static_cast<std::uint32_t>(adler32(0, nullptr, 0));
        for (const Band& b : done) {
            out += b.deflated;
            adler = static_cast<std::uint32_t>(
                adler32_combine(adler, b.adler, static_cast<z_off_t>(b.length)));
        }
        putBig32(out, adler);
    });
    chunk(bytes, "IEND", [](std::string&) {});
    return true;
}

bool pngOfImageOneStream(cairo_surface_t* image, std::string& bytes) {
    Image img;
    if (!imageOf(image, img)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.w), static_cast<png_uint_32>(img.h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    // cairo's RGB24 pixels are 32-bit words 0x00RRGGBB: B, G, R, unused in memory
    // on a little-endian machine, R first on a big-endian one.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < img.h; ++y)
        png_write_row(
            png, const_cast<png_bytep>(img.data + static_cast<std::ptrdiff_t>(y) * img.stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace mvx::predict
