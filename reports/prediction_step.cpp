/*
 * Clears the screen, asks for modes and output unless SETUPFLAG is "Y", then runs the prediction
 * into a ReportSink; every path returns to the main menu.
 */
#include "core/error_report.h"
#include "reports/mode_menu.h"
#include "reports/prediction_input.h"
#include "reports/report_sink.h"
#include "reports/single_time.h"
#include "reports/steps.h"

namespace mvx {

Step predictionStep(App& app) {
    ReportSink sink(app);
    sink.clearScreen();
    if (app.cv.SETUPFLAG != "Y") {
        if (!MODEMENU(app)) return Step::MainMenu;
        if (!ASKOUTPUT(app)) return Step::MainMenu;
    }
    attempt(app, [&] { runFromRecord(app.cv, sink); });
    return Step::MainMenu;
}

}  // namespace mvx
