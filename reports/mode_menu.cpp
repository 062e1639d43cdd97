#include "reports/mode_menu.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "main/input.h"
#include "main/numtext.h"
#include "reports/steps.h"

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

// Two numbers separated by one comma, as "#F,#E"; an empty entry or an empty
// side of the comma reads as 0. Anything else is asked again after
// "Redo from start", at the start of the next line.
std::pair<float, float> readHopPair(Console& con) {
    for (;;) {
        const std::string entry = con.readEntry();
        const std::size_t comma = entry.find(',');
        if (entry.find_first_not_of(' ') == std::string::npos) return {0.0f, 0.0f};
        if (comma != std::string::npos && entry.find(',', comma + 1) == std::string::npos) {
            const std::optional<double> f = parseNumberEntry(entry.substr(0, comma));
            const std::optional<double> e = parseNumberEntry(entry.substr(comma + 1));
            if (f && e) return {static_cast<float>(*f), static_cast<float>(*e)};
        }
        con.line("Redo from start");
    }
}

// A listed combination the path walk can follow: whole, non-negative counts
// within reach, and at least one hop.
bool usableCombination(float f_hops, float e_hops) {
    const auto inRange = [](float n) {
        return std::isfinite(n) && n >= 0.0f && n <= static_cast<float>(kMaxListedHops);
    };
    return inRange(f_hops) && inRange(e_hops) && (f_hops + e_hops) >= 1.0f;
}

void askHopList(App& app) {
    CurrentVariables& cv = app.cv;
    Console& con = app.con;

    if (cv.MODELISTSET == 1.0f) {
        con.put("Do you want previous Mode values: Y or N  <N>");
        con.tab(50);
        if (upper(inputLine(con)) == "Y") return;
    }

    // Tested before the whole part is taken, so 10.5 is accepted (as 10).
    do {
        con.put("Enter Number of Modes to predict up to 10");
        con.tab(50);
        cv.MODELISTLEN = inputNumber(con);
    } while (!(cv.MODELISTLEN > 0.0f && cv.MODELISTLEN <= 10.0f));

    cv.MODELISTSET = 1;
    cv.MODELISTLEN = static_cast<float>(floorInt(cv.MODELISTLEN));

    for (int k = 1; k <= static_cast<int>(cv.MODELISTLEN); ++k) {
        float f_hops = 0;
        float e_hops = 0;
        // A combination without any hop (or with a negative count) has no
        // geometry: the same entry is asked again.
        do {
            con.tab(10);
            con.put("Enter Mode # for F and E ");
            con.put(builtNum(static_cast<float>(k)));
            con.put(" (#F,#E)");
            con.tab(50);
            auto [f, e] = readHopPair(con);
            f_hops = static_cast<float>(floorInt(f));
            e_hops = static_cast<float>(floorInt(e));
        } while (!usableCombination(f_hops, e_hops));
        cv.FHOPS[k] = f_hops;
        cv.EHOPS[k] = e_hops;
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

    cv.MCHOICE = static_cast<float>(floorInt(cv.MCHOICE));
    cv.HOPFLAG = 0;
    con.endLine();

    if (cv.MCHOICE == 13.0f) return false;
    // ENTER, 0, negatives and anything above 13 all mean the lowest mode.
    if (!(cv.MCHOICE >= 1.0f && cv.MCHOICE <= 13.0f)) cv.MCHOICE = 1;

    if (cv.MCHOICE <= 10.0f) {
        cv.LASTMODES = cv.MCHOICE;
    } else if (cv.MCHOICE == 12.0f) {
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
