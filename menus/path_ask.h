#pragma once
// The path routine of the location step: the short-path angle, the question
// for the short or long path, then the distances, HOPFLAG and the bearing; and
// the lowest F-hop search on the record, which the solar index and elevation
// steps run too.
#include "core/app.h"

namespace mvx {

// Asks the path question only when SETUPFLAG is not "Y" (started from the main
// menu); SETUPFLAG is "Y" afterwards. Returns false when the user quit with "Q":
// the short path is then in force, the lowest F hop has been searched afresh,
// HOPFLAG is unchanged and the caller goes back to the main menu.
bool PATHDISTASK(App& app);

// The lowest F-hop search (FHOPSEARCH) for the path and F2 height in force,
// stored in MINELE, MINELE2, MINFHOP, HOPANG, FHOPANGEXACT and FHOPANG. When the
// entered minimum was limited (only ever outside the guided sequence), an empty
// line and the limit message are printed first.
void storeLowestFHop(App& app);

}  // namespace mvx
