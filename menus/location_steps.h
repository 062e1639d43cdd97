#pragma once
// Entry points of the location subsystem into the flow of steps.
#include "core/app.h"
#include "core/step.h"

namespace mvx {

Step locationStep(App& app);         // location menus, path question, path routines
Step locationSummaryStep(App& app);  // main-menu choice 1
Step swapStep(App& app);             // main-menu choice 9
Step distanceTableStep(App& app);    // main-menu choice 16

}  // namespace mvx
