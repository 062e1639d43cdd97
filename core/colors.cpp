#include "core/colors.h"

#include "text/input.h"
#include "text/numtext.h"

namespace mvx {

namespace {

// Clears the screen and sets the colours of the nearest whole COLORSET; a
// number outside the table applies set 5 and stores it.
void applyColorSet(App& app) {
    CurrentVariables& cv = app.cv;
    app.con.clear();
    const double set = roundHalfEven(cv.COLORSET);
    if (!(set >= 1 && set <= 10)) {
        cv.COLORSET = kDefaultColorSet;
    }
    const int chosen = (set >= 1 && set <= 10) ? static_cast<int>(set) : kDefaultColorSet;
    const ColorSet& c = kColorSets[static_cast<std::size_t>(chosen - 1)];
    app.con.setColor(c.fg, c.bg);
}

}  // namespace

void ColorRoutine(App& app) {
    CurrentVariables& cv = app.cv;
    Console& con = app.con;
    if (cv.SETUPFLAG != "Y") {
        if (cv.COLORMODE == "N") {
            con.clear();
            con.put("Invalid Selection of Color Mode: Type ENTER to Continue ");
            (void)inputText(con);
            return;
        }
        cv.COLORMODE.assign(1, 'Y');
        cv.HERCULES.assign(1, 'N');
        con.clear();
        con.tab(20);
        con.line("***** COLOR SELECTION MENU *****");
        con.endLine();
        for (const ColorSet& c : kColorSets) {
            con.tab(15);
            con.line(c.menu_line);
        }
        con.endLine();
        con.tab(17);
        con.line("[NOTE: Actual Monitor Colors may vary]");
        con.endLine();
        con.tab(22);
        con.put("Enter Selection  <Default = 5>");
        con.tab(60);
        const double set = roundHalfEven(inputNumber(con));
        cv.COLORSET = (set >= 1 && set <= 10) ? static_cast<float>(set) : kDefaultColorSet;
        con.endLine();
        con.tab(10);
        con.put("For EGA or VGA Color Monitor Type Y; CGA Type N  <Y>  ");
        // Kept for the record only: the answer changes nothing on a terminal.
        cv.MONITORANS = upper(inputText(con)) == "N" ? "N" : "Y";
    }
    applyColorSet(app);
}

}  // namespace mvx
