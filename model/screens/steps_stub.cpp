// Placeholder entry points until the model screens exist.
#include "model/screens/steps.h"

namespace mvx {
Step gainTableStep(App&) { return Step::MainMenu; }
Step lobesNullsStep(App&) { return Step::MainMenu; }
}  // namespace mvx
