#pragma once
// What every picture shares: text as cairo takes it, colours,
// cairo's writer into memory, and owners that free cairo's objects.
#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "predict/heatmap.h"

namespace mvx::predict {

// Text as cairo needs it: UTF-8. A byte that does not start a well-formed
// sequence (a location file in an old code page) is taken as Latin-1.
std::string utf8Text(std::string_view s);

inline void setColour(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// A cairo write function appending to the std::string given as closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length);

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

}  // namespace mvx::predict
