// Placeholder entry points until the input menus exist: the chain passes on.
#include "menus/steps.h"

namespace mvx {
Step stationVarsStep(App&) { return Step::MainMenu; }
Step noiseAndAntennasStep(App& app) {
    app.cv.PASSDONE = 1;
    return Step::SolarIndex;
}
Step powerOnlyStep(App&) { return Step::MainMenu; }
Step solarIndexStep(App& app) { return app.cv.SETUPFLAG == "Y" ? Step::LayerHeights : Step::MainMenu; }
Step layerHeightsStep(App& app) { return app.cv.SETUPFLAG == "Y" ? Step::MinElevation : Step::MainMenu; }
Step minElevationStep(App& app) { return app.cv.SETUPFLAG == "Y" ? Step::Frequencies : Step::MainMenu; }
Step frequenciesStep(App& app) { return app.cv.SETUPFLAG == "Y" ? Step::Months : Step::MainMenu; }
Step monthsStep(App& app) { return app.cv.SETUPFLAG == "Y" ? Step::Times : Step::MainMenu; }
Step timesStep(App& app) { return app.cv.SETUPFLAG == "Y" ? Step::Prediction : Step::MainMenu; }
}  // namespace mvx
