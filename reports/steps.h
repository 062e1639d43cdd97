#pragma once
// Entry points of the prediction subsystem.
#include "main/app.h"
#include "main/step.h"

namespace mvx {

Step modeMenuStep(App& app);    // main-menu choice 6: prediction type
Step predictionStep(App& app);  // prediction type (when asking), then the engine

}  // namespace mvx
