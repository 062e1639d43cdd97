#pragma once
// The ten colour sets and the colour routine (main-menu choice 10, and its
// quiet form at start-up).
#include <array>
#include <string_view>

#include "core/app.h"

namespace mvx {

struct ColorSet {
    std::string_view menu_line;
    int fg;
    int bg;
};

inline constexpr int kDefaultColorSet = 5;

// Entry i - 1 is colour set i.
inline constexpr std::array<ColorSet, 10> kColorSets{{
    {"Color Set 1  (YELLOW Text on BLACK)  Type 1", 14, 0},
    {"Color Set 2  (YELLOW Text on RED)    Type 2", 14, 4},
    {"Color Set 3  (BLUE Text on WHITE)    Type 3", 1, 15},
    {"Color Set 4  (Normal WHITE on BLACK) Type 4", 7, 0},
    {"Color Set 5  (WHITE Text on BLUE)    Type 5", 15, 1},
    {"Color Set 6  (BLACK Text on WHITE)   Type 6", 0, 15},
    {"Color Set 7  (YELLOW Text on BLUE)   Type 7", 14, 1},
    {"Color Set 8  (WHITE Text on GREEN)   Type 8", 15, 10},
    {"Color Set 9  (WHITE Text on BLACK)   Type 9", 15, 0},
    {"Color Set 10 (RED Text on BLACK)     Type 10", 4, 0},
}};

// With SETUPFLAG "Y" applies COLORSET without asking; otherwise shows the
// colour menu (or refuses it in monochrome mode, COLORMODE "N").
void ColorRoutine(App& app);

}  // namespace mvx
