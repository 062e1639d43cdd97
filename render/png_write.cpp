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

// libpng writing into a string; destroyed with its scope. Nothing with a
// destructor may be made between its setjmp and the end of the writing.
struct StringPng {
    png_structp write = nullptr;
    png_infop info = nullptr;

    explicit StringPng(std::string& out) {
        write = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (write == nullptr) return;
        info = png_create_info_struct(write);
        png_set_write_fn(
            write, &out,
            [](png_structp p, png_bytep d, png_size_t n) {
                static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
            },
            [](png_structp) {});
    }
    ~StringPng() { png_destroy_write_struct(&write, &info); }
    StringPng(const StringPng&) = delete;
    StringPng& operator=(const StringPng&) = delete;

    bool ok() const { return write != nullptr && info != nullptr; }
};

// An 8-bit RGB PNG of the image's size written into `bytes` by libpng, what
// comes after the header left to `body(png, info)`. libpng reports its errors
// by longjmp back here, so the body makes nothing that needs destroying.
template <typename Body>
bool writeRgbPng(const Image& img, std::string& bytes, Body body) {
    StringPng png(bytes);
    if (!png.ok()) return false;
    // NOLINTNEXTLINE(cert-err52-cpp): libpng reports its errors by longjmp.
    if (setjmp(png_jmpbuf(png.write))) return false;
    png_set_IHDR(png.write, png.info, static_cast<png_uint_32>(img.w),
                 static_cast<png_uint_32>(img.h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    body(png.write, png.info);
    return true;
}

// Rows y0..y1-1 as PNG keeps them: each after its filter type (0, none) and
// in R, G, B order.
void pngRows(const Image& img, int y0, int y1, std::vector<unsigned char>& out) {
    const std::size_t row_bytes = 1 + 3 * static_cast<std::size_t>(img.w);
    out.resize(row_bytes * static_cast<std::size_t>(y1 - y0));
    unsigned char* o = out.data();
    for (int y = y0; y < y1; ++y) {
        const unsigned char* in = img.data + static_cast<std::ptrdiff_t>(y) * img.stride;
        *o++ = 0;
        for (int x = 0; x < img.w; ++x) {
            std::uint32_t px;
            std::memcpy(&px, in + 4 * static_cast<std::ptrdiff_t>(x), 4);  // 0x00RRGGBB
            o[0] = static_cast<unsigned char>(px >> 16);
            o[1] = static_cast<unsigned char>(px >> 8);
            o[2] = static_cast<unsigned char>(px);
            o += 3;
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
    pngRows(img, y0, y1, rows);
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
    std::size_t total = 64 + 12 * bands;
    auto adler = static_cast<std::uint32_t>(adler32(0, nullptr, 0));
    for (const Band& b : done) {
        if (!b.ok) return false;
        total += b.deflated.size();
        adler = static_cast<std::uint32_t>(
            adler32_combine(adler, b.adler, static_cast<z_off_t>(b.length)));
    }
    // zlib's header (deflate, a 32 KiB window, the fastest level) before the
    // first band, the checksum of all the rows after the last, big-endian.
    static constexpr unsigned char kZlibHeader[2] = {0x78, 0x01};
    const unsigned char trailer[4] = {
        static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
        static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)};
    bytes.reserve(bytes.size() + total);

    // libpng writes the signature, the header and every chunk with its length
    // and checksum; the bands go in as IDAT chunks of their own, which PNG
    // reads as one zlib stream laid end to end.
    return writeRgbPng(img, bytes, [&](png_structp p, png_infop info) {
        png_write_info(p, info);
        static constexpr png_byte kIdat[5] = "IDAT";
        for (std::size_t i = 0; i < bands; ++i) {
            const std::string& d = done[i].deflated;
            const bool first = i == 0, last = i + 1 == bands;
            const std::size_t n = d.size() + (first ? sizeof kZlibHeader : 0) + (last ? 4 : 0);
            png_write_chunk_start(p, kIdat, static_cast<png_uint_32>(n));
            if (first) png_write_chunk_data(p, kZlibHeader, sizeof kZlibHeader);
            png_write_chunk_data(p, reinterpret_cast<png_const_bytep>(d.data()), d.size());
            if (last) png_write_chunk_data(p, trailer, sizeof trailer);
            png_write_chunk_end(p);
        }
        static constexpr png_byte kIend[5] = "IEND";
        png_write_chunk(p, kIend, nullptr, 0);
    });
}

bool pngOfImageOneStream(cairo_surface_t* image, std::string& bytes) {
    Image img;
    if (!imageOf(image, img)) return false;
    return writeRgbPng(img, bytes, [&](png_structp p, png_infop info) {
        png_set_compression_level(p, 1);
        png_set_filter(p, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(p, info);
        // cairo's RGB24 pixels are 32-bit words 0x00RRGGBB: B, G, R, unused in
        // memory on a little-endian machine, R first on a big-endian one.
        if constexpr (std::endian::native == std::endian::little) {
            png_set_bgr(p);
            png_set_filler(p, 0, PNG_FILLER_AFTER);
        } else {
            png_set_filler(p, 0, PNG_FILLER_BEFORE);
        }
        for (int y = 0; y < img.h; ++y)
            png_write_row(
                p, const_cast<png_bytep>(img.data + static_cast<std::ptrdiff_t>(y) * img.stride));
        png_write_end(p, nullptr);
    });
}

}  // namespace mvx::predict
