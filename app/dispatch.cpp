#include "app/dispatch.h"

#include "app/actions.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "core/colors.h"
#include "core/error_report.h"
#include "menus/location_steps.h"
#include "menus/model_steps.h"
#include "menus/steps.h"
#include "reports/steps.h"

namespace mvx {

Step dispatch(App& app, Step step) {
    switch (step) {
        case Step::StartUp:
            return StartUp(app, false);
        case Step::Reload:
            return StartUp(app, true);
        case Step::MainMenu:
            return MainMenu(app);
        case Step::Exit:
            return Step::Exit;
        case Step::Location:
            return locationStep(app);
        case Step::LocationSummary:
            return locationSummaryStep(app);
        case Step::Swap:
            return swapStep(app);
        case Step::StationVars:
            return stationVarsStep(app);
        case Step::NoiseAndAntennas:
            return noiseAndAntennasStep(app);
        case Step::PowerOnly:
            return powerOnlyStep(app);
        case Step::SolarIndex:
            return solarIndexStep(app);
        case Step::LayerHeights:
            return layerHeightsStep(app);
        case Step::MinElevation:
            return minElevationStep(app);
        case Step::Frequencies:
            return frequenciesStep(app);
        case Step::Months:
            return monthsStep(app);
        case Step::Times:
            return timesStep(app);
        case Step::ModeMenu:
            return modeMenuStep(app);
        case Step::Prediction:
            return predictionStep(app);
        case Step::ColorMenu:
            ColorRoutine(app);
            return Step::MainMenu;
        case Step::CommandShell:
            CommandShell(app);
            return Step::MainMenu;
        case Step::GainTable:
            return gainTableStep(app);
        case Step::LobesNulls:
            return lobesNullsStep(app);
        case Step::LocationFile:
            ChooseLocationFile(app);
            return Step::MainMenu;
        case Step::DistanceTable:
            return distanceTableStep(app);
        case Step::DisplayTypes:
            ChooseDisplayTypes(app);
            return Step::MainMenu;
        case Step::StoreLoadExit:
            return StoreLoadExit(app);
    }
    return Step::MainMenu;
}

int run(App& app) {
    Step step = Step::StartUp;
    while (step != Step::Exit) {
        // A run-time error that a step left unguarded still gets its report;
        // the run then goes on at the main menu instead of ending.
        Step next = Step::MainMenu;
        if (!attempt(app, [&] { next = dispatch(app, step); })) next = Step::MainMenu;
        step = next;
    }
    return 0;
}

}  // namespace mvx
