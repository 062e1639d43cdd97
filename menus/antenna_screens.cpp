/*
 * Runs the transmit and receive antenna menus through one shared routine and prints the line of
 * unabsorbed figures. Each public screen passes a constant with its wording and rules, plus
 * references to its own code, gain and description, so answers land directly in the station
 * record. A digit becomes an antenna code, an empty answer becomes "I", and code "G" leads on to a
 * gain question.
 */
#include "menus/antenna_screens.h"

#include <array>
#include <cmath>
#include <string_view>

#include "text/input.h"
#include "text/numtext.h"

namespace mvx {

namespace {

constexpr std::array<std::string_view, 6> kMenuLines = {
    "10 dBi Gain Yagi-Uda array (over ground):",
    "2.15 dBi gain Vertical Monopole (over ground): ",
    "5.2 dBi gain Horizontal or Vertical Dipole:",
    "7 to 12 dBi Var. gain (1.8-30 MHz) Log Periodic & Rhombic:",
    "23 to 28 dBi Variable gain (1.8-30 MHz) Curtain array:",
    "-40 to +40 dBi: Choose your own Isotropic gain:",
};
// Menu number 1..6 to antenna code.
constexpr std::array<std::string_view, 6> kMenuCodes = {"Y", "V", "D", "L", "C", "G"};

constexpr float kMaxUserGainDbi = 40;

// What differs between the two sides of the station.
struct Side {
    std::string_view word;          // "TRANSMIT" / "RECEIVE"
    std::string_view choicePrompt;  // text at column 32
    std::string_view gainPrompt;    // the user-gain question
    bool emptyResetsGain;           // only the transmit side zeroes its gain on ENTER
};

constexpr Side kTransmit{"TRANSMIT", "Enter Choice <Return= 0 dBi (I)sotropic>: ",
                         "Total TX Gain (-40 to +40 dBi)  <Return= 0 dBi>", true};
constexpr Side kReceive{"RECEIVE", "Enter Choice:  <Return= 0 dB (I)sotropic> ",
                        "Total RX Gain (-40 to +40 dBi)  <Return= 0 dBi>", false};

void antennaScreen(App& app, const Side& side, std::string& code, float& gain, std::string& desc) {
    CurrentVariables& cv = app.cv;
    Console& con = app.con;
    if (cv.SETUPFLAG == "Y") {
        cv.PASSDONE = 1;
        return;
    }
    // The flag that zeroes the gain also picks the layout: the transmit screen starts on a cleared
    // console, while the receive screen continues two line ends below what is already there.
    if (side.emptyResetsGain) {
        con.clear();
    } else {
        con.endLine();
        con.endLine();
    }
    con.put("Enter the number code for the following ");
    con.put(side.word);
    con.line(" Antenna or Gain");
    con.endLine();
    for (int i = 1; i <= 6; ++i) {
        con.put(fileNum(static_cast<float>(i)) + ")");
        con.tab(5);
        con.put(kMenuLines[static_cast<std::size_t>(i - 1)]);
        con.tab(65);
        printNum(con, static_cast<float>(i));
        con.endLine();
    }
    // The text is built from the gain stored before this visit, so the ANT= line shows the
    // previous choice, not the one about to be made.
    if (code == "G") desc = builtNum(gain) + " dBi " + "Gain";
    con.put("ANT= ");
    con.put(desc);
    con.tab(32);
    con.put(side.choicePrompt);
    con.tab(74);
    const std::string answer = upper(inputText(con));

    if (answer.empty()) {
        code = std::string("I");
        if (side.emptyResetsGain) gain = 0;
    } else if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '6') {
        // The digit is turned into a zero-based index: "3" gives index 2 and so "D", while "6"
        // gives "G" and triggers the gain question below.
        code = std::string(kMenuCodes[static_cast<std::size_t>(answer[0] - '1')]);
    } else {
        // Letters are kept as typed; ANTGAIN turns an unknown one into "I".
        code = answer;
    }
    cv.PASSDONE = 1;

    if (code == "G") {
        do {
            con.put(side.gainPrompt);
            con.tab(50);
            gain = inputNumber(con);
            // The negated test also refuses a NaN. Both limits are accepted, so -40 passes and 41
            // is asked again.
            con.endLine();
        } while (!(std::fabs(gain) <= kMaxUserGainDbi));
    }
}

}  // namespace

void transmitAntennaScreen(App& app) {
    antennaScreen(app, kTransmit, app.cv.ANTTX, app.cv.GAINTX, app.cv.ANTTXDESC);
}

void receiveAntennaScreen(App& app) {
    antennaScreen(app, kReceive, app.cv.ANTRX, app.cv.GAINRX, app.cv.ANTRXDESC);
}

void printUnabsorbedLine(Console& con, const UfsDisplay& figures) {
    con.put("Unabsorbed Iso. RX PWR Density & Field Strength:");
    con.tab(52);
    printNum(con, figures.density);
    con.put("dBW/M^2");
    con.put(" ;");
    printNum(con, figures.field);
    con.line("dBuV/M");
}

}  // namespace mvx
