#include "app/actions.h"

#include <array>
#include <string>
#include <string_view>

#include "core/choices.h"
#include "core/error_report.h"
#include "core/settings.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx {

namespace {

struct DisplayTypeLine {
    std::string_view name;
    std::string_view description;
};

constexpr std::array<DisplayTypeLine, kDisplayTypeCount> kDisplayTypes{{
    {"1. S/N(dB)", "Signal-to-Noise Ratio in dB"},
    {"2. dBuV(dB)", "dB above or below 1 microvolt"},
    {"3. TOTREL%", "Total Reliability percentage (%)"},
    {"4. PATHREL%", "Path Reliability percentage (%)"},
    {"5. SIGREL%", "Signal Reliability percentage (%)"},
    {"6. ANG(deg)", "Takeoff elevation angle in degrees"},
    {"7. E/F Hops", "E layer and F layer propagation modes"},
    {"8. S MTR", "S Meter reading S0-S9 + dB above S9"},
}};

bool onlyBlanks(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// Reads a file name at a prompt, asking again (after an empty line) while it
// is longer than 14 characters or, when it goes into the settings file, holds
// a double quote, which the file's quoted texts cannot carry. An empty entry,
// or one of blanks only, gives the default name.
std::string readFileName(Console& con, std::string_view prompt, const char* default_name,
                         bool refuse_quote) {
    for (;;) {
        con.tab(10);
        con.put(prompt);
        std::string name = inputLine(con);
        const bool bad = name.size() > kMaxFileNameLength ||
                         (refuse_quote && name.find('"') != std::string::npos);
        if (!bad) return onlyBlanks(name) ? default_name : name;
        con.endLine();
    }
}

}  // namespace

void ChooseLocationFile(App& app) {
    Console& con = app.con;
    con.put("Present File for Latitudes, Longitudes and Countries is: ");
    con.line(app.cv.CTYFILE);
    con.endLine();
    app.cv.CTYFILE = readFileName(con, "Enter File Name (14 Char Max): <RET=HFP_CTY.DAT> ",
                                  kDefaultLocationFile, false);
}

void ChooseDisplayTypes(App& app) {
    Console& con = app.con;
    CurrentVariables& cv = app.cv;
    con.clear();
    con.tab(10);
    con.line("The Parameter Choices for the 24 Hour Displays are:");
    con.endLine();
    for (const DisplayTypeLine& d : kDisplayTypes) {
        con.tab(10);
        con.put(d.name);
        con.tab(30);
        con.line(d.description);
    }
    con.endLine();
    con.line("The current choices and order for the 24 Hour Displays are:");
    con.tab(5);
    con.line("<Note: '0' indication shows no choice has been made>");
    for (int i = 1; i <= kDisplayTypeCount; ++i) {
        printNum(con, cv.DISPTYPE[i]);
        con.put("    ");
    }
    con.endLine();
    con.put("To change choices and/or order type Y or N <Default=N> ");
    if (upper(inputText(con)) != "Y") return;

    float count = 0;
    do {
        con.put("Enter the total number of display types to be viewed (1 to 8): ");
        count = nearestWhole(inputNumber(con));
    } while (!(count >= 1 && count <= kDisplayTypeCount));
    cv.NDISP = count;
    const int n = static_cast<int>(count);
    for (int i = 1; i <= n; ++i) {
        con.tab(10);
        con.put("Enter choice #");
        printNum(con, static_cast<float>(i));
        con.put("display type (1-8) < Default=");
        printNum(con, static_cast<float>(i));
        con.put(">: ");
        const float type = nearestWhole(inputNumber(con));
        cv.DISPTYPE[i] = (type >= 1 && type <= kDisplayTypeCount) ? type : static_cast<float>(i);
    }
    for (int i = n + 1; i <= kDisplayTypeCount; ++i) cv.DISPTYPE[i] = 0;
    con.put("Save this set of choices to file MVX_DISP.DEF  <Default=N> ");
    if (upper(inputText(con, true)) == "Y") StoreDisplayTypes(app);
}

Step StoreLoadExit(App& app) {
    Console& con = app.con;
    CurrentVariables& cv = app.cv;
    con.clear();
    con.line("Store current variables, load variables, EXIT to DOS, or return to Main Menu");
    con.locate(5, 1);
    struct Item {
        std::string_view text;
        int tab;
        std::string_view key;
    };
    const std::array<Item, 6> items{{
        {"Type <Y> or <N> to File 24 Hour Table to: ", 70, "<Y> or <N>"},
        {"Type <C> to Change the Name of the 24 Hour Table Default File:", 74, "<C>"},
        {"Type <S> to Store variables to Variable Default File:", 74, "<S>"},
        {"Type <R> to Retrieve (Load) Default File Variables (Restart Program):", 74, "<R>"},
        {"Type <E> to EXIT to DOS (Quit Program):", 74, "<E>"},
        {"Hit <ENTER> to Return to Main Menu:", 72, "<ENTER>"},
    }};
    for (std::size_t i = 0; i < items.size(); ++i) {
        con.endLine();
        con.tab(3);
        con.put(items[i].text);
        if (i == 0) con.put(cv.SUMFILE);
        con.tab(items[i].tab);
        con.line(items[i].key);
    }
    con.endLine();
    con.tab(20);
    con.put("Enter Choice: <Default = Main Menu> ");
    const std::string answer = upper(inputText(con));
    if (answer == "Y" || answer == "N") {
        cv.FILE24 = answer;
    } else if (answer == "C") {
        con.clear();
        con.put("Present File Name for 24 Hr Summary Storage is: ");
        con.line(cv.SUMFILE);
        con.endLine();
        cv.SUMFILE = readFileName(con, "Enter File Name (14 Char Max):  <RET=HFP_24HR.DAT> ",
                                  kDefaultSummaryFile, true);
    } else if (answer == "S") {
        StoreSettings(app);
    } else if (answer == "R") {
        return Step::Reload;
    } else if (answer == "E") {
        con.setColor(7, 0);
        con.clear();
        return Step::Exit;
    }
    return Step::MainMenu;
}

void CommandShell(App& app) {
    // The console takes the terminal back however the shell ends, so a shell
    // that cannot be started is reported on our own screen.
    attempt(app, [&] { app.con.handOver([&] { app.shell.run(); }); });
}

}  // namespace mvx
