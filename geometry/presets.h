#pragma once
// The 21 preset regions the stations are chosen from.
#include <array>
#include <string_view>

namespace mvx {

struct Preset {
    std::string_view name;  // shown and stored as TXNAME / RXNAME (at most 18 characters)
    float lat;              // decimal degrees, north positive
    float lon;              // decimal degrees, WEST positive
};

inline constexpr int kPresetCount = 21;

// Entry i - 1 is preset number i.
// clang-format off
inline constexpr std::array<Preset, kPresetCount> PRESETS{{
    {"Alaska",              61.00f,  150.00f},  // 1
    {"Australia",          -33.87f, -151.22f},  // 2
    {"Central Asia",        28.50f,  -77.50f},  // 3
    {"East Coast (USA)",    39.00f,   77.00f},  // 4
    {"Eastern Europe",      50.50f,  -30.50f},  // 5
    {"Hawaii",              21.33f,  157.80f},  // 6
    {"Japan",               35.75f, -139.80f},  // 7
    {"Midwest (USA)",       39.00f,   95.00f},  // 8
    {"Caribbean",           18.50f,   66.00f},  // 9
    {"South America",      -25.00f,   57.50f},  // 10
    {"South Pacific",      -14.33f,  170.70f},  // 11
    {"Southern Africa",    -15.50f,  -28.00f},  // 12
    {"West Coast (USA)",    38.00f,  122.00f},  // 13
    {"Western Europe",      51.50f,    0.20f},  // 14
    {"Central America",      15.0f,    90.0f},  // 15
    {"East Mediterranean",   31.5f,   -35.0f},  // 16
    {"Indian Ocean",         -6.5f,  -107.0f},  // 17
    {"Northeast (USA)",     42.35f,   71.05f},  // 18
    {"Northwest (USA)",      47.5f,   122.5f},  // 19
    {"Southeast (USA)",     30.25f,    81.5f},  // 20
    {"Southwest (USA)",      33.5f,   112.0f},  // 21
}};
// clang-format on

// Preset by its menu number 1 to 21; any other number is error 9.
const Preset& presetNumber(int number);

}  // namespace mvx
