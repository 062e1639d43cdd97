#pragma once
// Reference paths for the path routines, both on values and on the record.
namespace mvx::testing {

inline constexpr float kNone = -1;  // reference value not given for this case

struct PathCase {
    const char* what;
    float txlat, txlon, rxlat, rxlon;
    const char* pathch;
    float distkmr, distmi, brng, backbrng;
};

// Stations (N+, W+), path choice, and the whole-number results.
inline constexpr PathCase kPathCases[] = {
    {"same place: receiver nudged west", 42.35f, 71.05f, 42.35f, 71.05f, "S", 8, 5, 270, 90},
    {"due south", 51.5f, 0.2f, -10, 0.2f, "S", 6833, 4246, 180, 0},
    {"due south, long path", 51.5f, 0.2f, -10, 0.2f, "L", kNone, kNone, 360, 180},
    {"due south beyond a quarter turn", 80, 0.2f, -10, 0.2f, "S", kNone, kNone, 180, 0},
    {"due north", -10, 0.2f, 51.5f, 0.2f, "S", kNone, kNone, 0, 180},
    {"due east on the equator", 0, 0, 0, -90, "S", 10000, 6214, 90, 270},
    {"due east on the equator, long path", 0, 0, 0, -90, "L", 30000, 18641, 270, 90},
    {"Alaska to Australia", 61, 150, -33.87f, -151.22f, "S", 11799, 7331, 228, 48},
};

}  // namespace mvx::testing
