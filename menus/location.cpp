// Choosing the two stations from the presets, the location summary and the swap.
#include <string>
#include <utility>

#include "geometry/path.h"
#include "geometry/presets.h"
#include "menus/location_steps.h"
#include "menus/path_ask.h"
#include "menus/path_routines.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx {

namespace {

// Where the preset list sits: presets 1-14 on the left, 15-21 on the right.
constexpr int kLeftColumnCount = 14;
constexpr int kLeftNameCol = 10;
constexpr int kRightNameCol = 46;
constexpr int kNumberOffset = 20;  // number column minus name column
constexpr int kPromptRow = 20;
constexpr int kPromptCol = 18;
constexpr int kAnswerCol = 58;

// One end of the path, as the shared menu code sees it.
struct Station {
    const char* title;
    const char* prompt;
    float& sel;
    float& last;
    std::string& name;
    float& lat;
    float& lon;
};

Station txStation(CurrentVariables& cv) {
    return {"***** TRANSMIT LOCATION SELECTION MENU *****",
            "Enter Transmitter Selection 1-21  <",
            cv.TXSEL,
            cv.TXLAST,
            cv.TXNAME,
            cv.TXLATIN,
            cv.TXLONIN};
}

Station rxStation(CurrentVariables& cv) {
    return {"***** RX LOCATION SELECTION MENU *****",
            "Enter Receiver Selection 1-21  <",
            cv.RXSEL,
            cv.RXLAST,
            cv.RXNAME,
            cv.RXLATIN,
            cv.RXLONIN};
}

void drawPresetList(Console& con) {
    for (int i = 1; i <= kPresetCount; ++i) {
        const bool left = i <= kLeftColumnCount;
        const int row = left ? i + 2 : i - kLeftColumnCount + 2;
        const int name_col = left ? kLeftNameCol : kRightNameCol;
        con.locate(row, name_col);
        con.put(presetNumber(i).name);
        con.locate(row, name_col + kNumberOffset);
        printNum(con, static_cast<float>(i));
    }
}

// Shows the menu until a preset can be taken. An entry outside 1-21 falls back
// to the remembered number; when that is no preset either (0 on a first start,
// or a larger number from the settings file) the menu is shown again.
void chooseStation(App& app, const Station& st) {
    Console& con = app.con;
    int number = 0;
    for (;;) {
        con.clear();
        con.tab(17);
        con.line(st.title);
        drawPresetList(con);
        con.locate(kPromptRow, kPromptCol);
        con.put(st.prompt);
        printNum(con, st.last);
        con.put(">");
        con.tab(kAnswerCol);
        st.sel = static_cast<float>(roundHalfEven(inputNumber(con)));
        if (st.sel < 1 || st.sel > kPresetCount) {
            st.sel = st.last;
        } else {
            st.last = st.sel;
        }
        const double rounded = roundHalfEven(st.sel);
        if (rounded >= 1 && rounded <= kPresetCount) {
            number = static_cast<int>(rounded);
            break;
        }
    }
    const Preset& p = presetNumber(number);
    st.name = std::string(p.name);
    st.lat = p.lat;
    st.lon = p.lon;
    runPathRoutines(app.cv);
}

// Both answers are upper-cased and compared with one letter.
bool answeredLetter(Console& con, const char* question, char letter) {
    con.endLine();
    con.put(question);
    con.tab(kAnswerCol);
    return upper(inputText(con)) == std::string(1, letter);
}

// Labels of the two places that show the station pair; the location summary
// writes them with other capitals than the receiver question.
struct PairLabels {
    const char* lat;
    const char* lon;
    const char* dist;
    const char* bearing;
    const char* degrees;
};

void printStationLine(Console& con, const char* which, const std::string& name, float lat,
                      float lon, const PairLabels& labels) {
    con.put(which);
    con.put(name);
    con.tab(45);
    con.put(labels.lat);
    printNum(con, lat);
    con.tab(60);
    con.put(labels.lon);
    printNum(con, lon);
    con.endLine();
}

void printPair(Console& con, const CurrentVariables& cv, const PairLabels& labels) {
    printStationLine(con, "TX LOC is: ", cv.TXNAME, cv.TXLATIN, cv.TXLONIN, labels);
    con.endLine();
    printStationLine(con, "RX LOC is: ", cv.RXNAME, cv.RXLATIN, cv.RXLONIN, labels);
    con.endLine();
    con.tab(3);
    con.put(labels.dist);
    printNum(con, cv.DISTMI);
    con.put("Miles");
    con.put(cv.PATHTXT);
    con.put(labels.bearing);
    printNum(con, cv.BRNG);
    con.put("/");
    printNum(con, cv.BACKBRNG);
    con.put(labels.degrees);
    con.endLine();
}

constexpr PairLabels kQuestionLabels{
    "LAT= ", "LON= ", "DIST= ", "  Front/Back Bearing at Tx= ", " DEGREES"};
constexpr PairLabels kSummaryLabels{
    "Lat= ", "Lon= ", "Dist= ", "  Front/Back Bearing at TX= ", " degrees"};

}  // namespace

Step locationStep(App& app) {
    CurrentVariables& cv = app.cv;
    Console& con = app.con;
    const bool asked_before = cv.PASSDONE == 1;

    bool keep_tx =
        asked_before &&
        !answeredLetter(con, "Previous Transmitter Location?  Type Y or N <ENTER=Yes>", 'N');
    if (!keep_tx) {
        chooseStation(app, txStation(cv));
        con.clear();
        con.put("Transmit Location is:");
        con.tab(25);
        con.line(cv.TXNAME);
    }

    cv.SWAPPED = 0;
    con.clear();
    runPathRoutines(cv);
    bool keep_rx = false;
    if (asked_before) {
        printPair(con, cv, kQuestionLabels);
        keep_rx = answeredLetter(con, "Previous Receiver Location?   Type Y or N <ENTER=No>", 'Y');
        runPathRoutines(cv);
    }
    if (!keep_rx) {
        chooseStation(app, rxStation(cv));
        con.clear();
        con.put("TX Location is:  ");
        con.put(cv.TXNAME);
        con.tab(40);
        con.put("RX Location is:");
        con.tab(56);
        con.line(cv.RXNAME);
    }

    cv.SWAPPED = 0;
    runPathRoutines(cv);
    return PATHDISTASK(app) ? Step::NoiseAndAntennas : Step::MainMenu;
}

Step locationSummaryStep(App& app) {
    app.con.clear();
    printPair(app.con, app.cv, kSummaryLabels);
    return Step::Location;
}

Step swapStep(App& app) {
    CurrentVariables& cv = app.cv;
    std::swap(cv.TXLATIN, cv.RXLATIN);
    std::swap(cv.TXLONIN, cv.RXLONIN);
    std::swap(cv.TXNAME, cv.RXNAME);
    std::swap(cv.TXNOISECODE, cv.RXNOISECODE);
    std::swap(cv.TXNOISE, cv.RXNOISE);
    std::swap(cv.ANTTX, cv.ANTRX);
    std::swap(cv.GAINTX, cv.GAINRX);
    std::swap(cv.ANTTXDESC, cv.ANTRXDESC);
    cv.SWAPPED = cv.SWAPPED == 0 ? 1.0f : 0.0f;
    runPathRoutines(cv);
    return Step::MainMenu;
}

}  // namespace mvx
