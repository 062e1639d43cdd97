#pragma once
// Side tools over the model reached from the main menu.
#include "core/app.h"
#include "core/step.h"

namespace mvx {

Step gainTableStep(App& app);   // main-menu choice 13
Step lobesNullsStep(App& app);  // main-menu choice 14

}  // namespace mvx
