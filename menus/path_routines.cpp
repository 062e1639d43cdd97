/*
 * Runs the path geometry on the shared record: each routine passes stored positions, PATHANG or
 * PATHCH to the pure function and writes the results back. Order matters, because the positions
 * stored by LOCCONVERT feed the angle, and the angle feeds the distances. The angle ends up in
 * PATHANG, where the long-path turn overwrites it.
 */
#include "menus/path_routines.h"

#include "geometry/path.h"

namespace mvx {
namespace {

Positions positionsOf(const CurrentVariables& cv) {
    Positions p;
    p.TXLATD = cv.TXLATD;
    p.TXLOND = cv.TXLOND;
    p.RXLATD = cv.RXLATD;
    p.RXLOND = cv.RXLOND;
    return p;
}

}  // namespace

void LOCCONVERT(CurrentVariables& cv) {
    const Positions p = LOCCONVERT(cv.TXLATIN, cv.TXLONIN, cv.RXLATIN, cv.RXLONIN);
    cv.TXLATD = p.TXLATD;
    cv.TXLOND = p.TXLOND;
    cv.RXLATD = p.RXLATD;
    cv.RXLOND = p.RXLOND;
    cv.TXLAT = p.TXLAT;
    cv.TXLON = p.TXLON;
    cv.RXLAT = p.RXLAT;
    cv.RXLON = p.RXLON;
}

void pathDistances(CurrentVariables& cv) {
    const bool long_path = cv.PATHCH == "L";
    // PATHANG goes in as the short-path angle and comes back turned for "L", so it must be
    // computed afresh before each call.
    const PathLength len = pathDistances(cv.PATHANG, long_path);
    cv.PATHANG = len.PATHANG;
    cv.DISTKM = len.DISTKM;
    cv.DISTKMR = len.DISTKMR;
    cv.DISTMI = len.DISTMI;
    if (long_path) {
        cv.PATHTXT = " (L PATH)";
    } else {
        cv.PATHTXT = " (S PATH)";
        cv.PATHCH.assign(1, 'S');
    }
}

void PATHDIST(CurrentVariables& cv) {
    cv.PATHANG = PATHANGLE(positionsOf(cv));
    pathDistances(cv);
}

void BEARING(CurrentVariables& cv) {
    const Bearings b = BEARING(positionsOf(cv), cv.PATHCH != "S");
    cv.BRNGEXACT = b.BRNGEXACT;
    cv.BRNG = b.BRNG;
    cv.BACKBRNG = b.BACKBRNG;
}

void runPathRoutines(CurrentVariables& cv) {
    LOCCONVERT(cv);
    PATHDIST(cv);
    BEARING(cv);
}

void pathAngleByAcos(CurrentVariables& cv) {
    cv.PATHANG = pathAngleByAcos(positionsOf(cv));
}

void finishPathDist(CurrentVariables& cv) {
    // Must precede BEARING, which treats anything but "S" as long; this call first turns an empty
    // PATHCH into "S".
    pathDistances(cv);
    cv.HOPFLAG = hopFlagFor(cv.DISTKM);
    BEARING(cv);
}

}  // namespace mvx
