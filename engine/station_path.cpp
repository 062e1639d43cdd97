/*
 * Chains the path routines for two places given by value, then copies the outcome into a
 * prediction's input. Positions come first because the angle and the bearing both read the
 * possibly nudged receiver.
 */
#include "engine/station_path.h"

namespace mvx {

StationPath stationPath(float txlat_deg, float txlon_deg, float rxlat_deg, float rxlon_deg,
                        bool long_path, float minele_deg, float hf2_km) {
    StationPath p;
    p.pos = LOCCONVERT(txlat_deg, txlon_deg, rxlat_deg, rxlon_deg);
    p.len = pathDistances(pathAngleByAcos(p.pos), long_path);
    p.HOPFLAG = hopFlagFor(p.len.DISTKM);
    p.brg = BEARING(p.pos, long_path);
    // The hop search takes the path angle after any long-path turn, so it must follow
    // pathDistances.
    p.fhop = FHOPSEARCH(minele_deg, p.len.PATHANG, hf2_km, "Y");
    return p;
}

void setPath(PredictionInput& in, const StationPath& path) {
    in.TXLATD = path.pos.TXLATD;
    in.TXLOND = path.pos.TXLOND;
    in.RXLATD = path.pos.RXLATD;
    in.RXLOND = path.pos.RXLOND;
    in.PATHANG = path.len.PATHANG;
    in.DISTKM = path.len.DISTKM;
    in.BRNGEXACT = path.brg.BRNGEXACT;
    in.HOPFLAG = path.HOPFLAG;
    in.MINELE2 = path.fhop.MINELE2;
    in.MINFHOP = path.fhop.MINFHOP;
}

}  // namespace mvx
