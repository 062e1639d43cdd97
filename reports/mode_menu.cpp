#include "reports/mode_menu.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/prediction_input.h"
#include "reports/steps.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx {
namespace {

struct MenuLine {
    const char* text;
    const char* number;
};

constexpr MenuLine kMenu[] = {
    {"Choose # of Propagating Modes", "1-10"},
    {"Specify E & F Hop Combinations", "11"},
    {"Single E Mode Hop", "12"},
    {"Main Menu", "13"},
};

// Two numbers separated by a comma, as "#F,#E". As with any numeric entry, an
// empty entry, or an empty item on either side of the comma, reads as 0;
// anything that is not two numbers (one number alone, three items, letters) is
// asked again after "Redo from start", at the start of the next line.
std::pair<float, float> readHopPair(Console& con) {
    for (;;) {
        const std::string entry = con.readEntry();
        const std::size_t comma = entry.find(',');
        if (comma == std::string::npos) {
            if (entry.find_first_not_of(" \t") == std::string::npos) return {0.0f, 0.0f};
        } else if (entry.find(',', comma + 1) == std::string::npos) {
            const std::optional<double> f = parseNumberEntry(entry.substr(0, comma));
            const std::optional<double> e = parseNumberEntry(entry.substr(comma + 1));
            if (f && e) return {static_cast<float>(*f), static_cast<float>(*e)};
        }
        con.line("Redo from start");
    }
}

void askHopList(App& app) {
    CurrentVariables& cv = app.cv;
    Console& con = app.con;

    if (cv.MODELISTSET == 1.0f) {
        con.put("Do you want previous Mode values: Y or N  <N>");
        con.tab(50);
        if (upper(inputText(con)) == "Y") return;
    }

    // Tested before the whole part is taken: 0.5 is accepted (and gives no
    // mode), and so is anything whose whole part is 10 (10.5 gives 10 modes).
    do {
        con.put("Enter Number of Modes to predict up to 10");
        con.tab(50);
        cv.MODELISTLEN = inputNumber(con);
    } while (!(cv.MODELISTLEN > 0.0f && cv.MODELISTLEN < 11.0f));

    cv.MODELISTSET = 1;
    cv.MODELISTLEN = floorWhole(cv.MODELISTLEN);

    // Every pair is taken as entered: a combination the path walk cannot follow
    // (a negative count, no hop at all, more hops than kMaxListedHops) is
    // skipped by the engine as a mode that does not propagate.
    for (int k = 1; k <= static_cast<int>(cv.MODELISTLEN); ++k) {
        con.tab(10);
        con.put("Enter Mode # for F and E ");
        con.put(builtNum(static_cast<float>(k)));
        con.put(" (#F,#E)");
        con.tab(50);
        const auto [f_hops, e_hops] = readHopPair(con);
        cv.FHOPS[k] = static_cast<float>(floorInt(f_hops));
        cv.EHOPS[k] = static_cast<float>(floorInt(e_hops));
    }
}

}  // namespace

bool MODEMENU(App& app) {
    CurrentVariables& cv = app.cv;
    Console& con = app.con;

    con.clear();
    con.put("Minimum F-Layer Hop Mode is ");
    con.put(builtNum(cv.MINFHOP) + "F");
    con.line(" : Choose Prediction Type");
    for (const MenuLine& m : kMenu) {
        con.tab(10);
        con.put(m.text);
        con.tab(45);
        con.line(m.number);
    }
    con.put("Enter Choice  <Return=Lowest Mode>  <1>");
    con.tab(50);
    cv.MCHOICE = inputNumber(con);

    cv.MCHOICE = floorWhole(cv.MCHOICE);
    cv.HOPFLAG = 0;
    con.endLine();

    if (cv.MCHOICE == 13.0f) return false;
    // ENTER, 0, negatives and anything above 13 all mean the lowest mode.
    if (!(cv.MCHOICE >= 1.0f && cv.MCHOICE <= 13.0f)) cv.MCHOICE = 1;

    if (cv.MCHOICE <= kMaxAutomaticChoice) {
        cv.LASTMODES = cv.MCHOICE;
    } else if (cv.MCHOICE == kSingleEHopChoice) {
        cv.HOPFLAG = 1;
        cv.LASTMODES = 1;
    } else {
        askHopList(app);
        cv.LASTMODES = cv.MODELISTLEN;
        con.endLine();
    }
    return true;
}

// Main-menu choice 6 re-uses the time list already held. The prediction step
// asks the prediction type itself whenever SETUPFLAG is "N", as the main menu
// leaves it, so this step only passes on.
Step modeMenuStep(App&) {
    return Step::Prediction;
}

}  // namespace mvx
