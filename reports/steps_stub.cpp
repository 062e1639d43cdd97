// Placeholder entry points until the prediction subsystem exists.
#include "reports/steps.h"

namespace mvx {
Step modeMenuStep(App&) { return Step::MainMenu; }
Step predictionStep(App& app) {
    app.cv.SUMMARYSEEN = 1;
    return Step::MainMenu;
}
}  // namespace mvx
