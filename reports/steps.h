#pragma once
// Entry points of the prediction subsystem.
#include "core/app.h"
#include "core/step.h"

namespace mvx {

Step modeMenuStep(App& app);    // main-menu choice 6: prediction type
Step predictionStep(App& app);  // prediction type (when asking), then the engine

}  // namespace mvx
