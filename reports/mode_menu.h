#pragma once
// The prediction type asked before every single-time prediction: how many
// modes to find per frequency, a list of F and E hop combinations, or one E hop.
#include "core/app.h"

namespace mvx {

// Shows the menu on a cleared screen and reads the choice into MCHOICE,
// LASTMODES, HOPFLAG and, for choice 11, the hop-combination list. Returns
// false on choice 13 (back to the main menu), true to go on with the output
// question.
bool MODEMENU(App& app);

}  // namespace mvx
