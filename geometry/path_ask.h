#pragma once
// The path routine of the location step: the short-path angle, the question
// for the short or long path, then the distances, HOPFLAG and the bearing.
#include "main/app.h"

namespace mvx {

// Asks the path question only when SETUPFLAG is not "Y" (started from the main
// menu); SETUPFLAG is "Y" afterwards. Returns false when the user quit with "Q":
// the short path is then in force, the lowest F hop has been searched afresh,
// HOPFLAG is unchanged and the caller goes back to the main menu.
bool PATHDISTASK(App& app);

}  // namespace mvx
