// Placeholder entry points until the location subsystem exists.
#include "geometry/steps.h"

namespace mvx {
Step locationStep(App&) { return Step::NoiseAndAntennas; }
Step locationSummaryStep(App&) { return Step::Location; }
Step swapStep(App&) { return Step::MainMenu; }
}  // namespace mvx
