#pragma once
// Entry points of the input menus.
#include "core/app.h"
#include "core/step.h"

namespace mvx {

Step stationVarsStep(App& app);       // main-menu choice 5
Step noiseAndAntennasStep(App& app);  // guided sequence, after the location step
Step powerOnlyStep(App& app);         // main-menu choice 7
Step solarIndexStep(App& app);        // choice 2
Step layerHeightsStep(App& app);      // choice 12
Step minElevationStep(App& app);      // choice 8
Step frequenciesStep(App& app);       // choice 3
Step monthsStep(App& app);            // choice 4
Step timesStep(App& app);             // choice 0

}  // namespace mvx
