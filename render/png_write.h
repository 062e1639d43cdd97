#pragma once
// A cairo RGB24 image as PNG bytes, at zlib's fastest setting and with no
// row filter: maps are mostly even areas, which that packs nearly as well as
// the slower settings in a fraction of the time (and smaller than the "sub"
// filter does).
#include <cairo.h>

#include <string>

#include "base/worker_pool.h"

namespace mvx::predict {

// Rows compressed a band at a time, the bands shared among the pool's
// workers: each band is its own deflate stream (no back-reference before
// its first row), flushed to a byte boundary, so that laid end to end they
// are one valid zlib stream; the checksum is combined from the bands'. The
// band height is fixed, so the bytes do not depend on the number of workers.
// libpng writes the signature, the header and every chunk (each band is an
// IDAT chunk of its own); zlib compresses.
// Returns false when the surface is not a readable RGB24 image or zlib fails.
bool pngOfImage(cairo_surface_t* image, std::string& bytes, WorkerPool& pool);

// The same pixels through libpng's own row writer in one stream on the
// calling thread (the reference the banded writer is held against).
bool pngOfImageOneStream(cairo_surface_t* image, std::string& bytes);

// Rows in each independently compressed band.
inline constexpr int kPngBandRows = 32;

}  // namespace mvx::predict
