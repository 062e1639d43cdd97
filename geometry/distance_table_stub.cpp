// Placeholder until the distance/bearing table exists.
#include "geometry/steps.h"

namespace mvx {
Step distanceTableStep(App&) { return Step::MainMenu; }
}  // namespace mvx
