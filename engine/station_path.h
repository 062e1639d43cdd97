#pragma once
// The path part of a prediction's input for any two places, formed as
// choosing them in the location menus forms it (the asking route of the path
// routines) together with the lowest F-hop search of the elevation step, so
// that a prediction for a place given by value equals the interactive one.
#include "engine/prediction_input.h"
#include "geometry/path.h"
#include "model/hops.h"

namespace mvx {

struct StationPath {
    Positions pos;          // working positions (the receiver nudged off a coincident transmitter)
    PathLength len;         // path angle (turned for the long path) and lengths
    Bearings brg;           // bearings from the transmitter, turned for the long path
    float HOPFLAG = 0;      // 2 beyond one hop's reach, else 0
    FhopSearchResult fhop;  // the lowest F-hop mode above the minimum elevation
};

// Latitudes north positive, longitudes WEST positive, degrees; minele_deg the
// entered minimum elevation, hf2_km the F2 height.
StationPath stationPath(float txlat_deg, float txlon_deg, float rxlat_deg, float rxlon_deg,
                        bool long_path, float minele_deg, float hf2_km);

// Copies the path figures into the input (positions, PATHANG, DISTKM,
// BRNGEXACT, HOPFLAG, MINELE2, MINFHOP).
void setPath(PredictionInput& in, const StationPath& path);

}  // namespace mvx
