// The transmit and receive antenna selection screens and the unabsorbed line.
#include "menus/antenna_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_rig.h"

namespace mvx::model_tests {
namespace {

// Scripted answers go into a fresh Rig, one of the screen functions runs, and the checks look at
// the screen as it stood at each read (rig.io.prompts, with the cursor position), the antenna code
// and gain left in rig.cv, and the answers left over. Answers must be queued before the screen
// function is called, since it reads them during the call. The closing test prints the unabsorbed
// power line straight to the console and needs no answers. Rows and columns given to at() count
// from 1, while indexes into p.rows start at 0.
const char* const kMenuLines[] = {
    "10 dBi Gain Yagi-Uda array (over ground):",
    "2.15 dBi gain Vertical Monopole (over ground): ",
    "5.2 dBi gain Horizontal or Vertical Dipole:",
    "7 to 12 dBi Var. gain (1.8-30 MHz) Log Periodic & Rhombic:",
    "23 to 28 dBi Variable gain (1.8-30 MHz) Curtain array:",
    "-40 to +40 dBi: Choose your own Isotropic gain:",
};

TEST(TransmitAntennaScreen, LayoutByRowAndColumn) {
    Rig rig;
    rig.con.line("left over from the last screen");
    rig.answer({"1"});
    transmitAntennaScreen(rig.app);
    ASSERT_EQ(rig.io.prompts.size(), 1u);
    const auto& p = rig.io.prompts[0];
    EXPECT_EQ(p.rows[0].find("left over"), std::string::npos);  // cleared first
    EXPECT_EQ(at(p.rows, 1, 1, 80),
              "Enter the number code for the following TRANSMIT Antenna or Gain                ");
    EXPECT_EQ(at(p.rows, 2, 1, 80), std::string(80, ' '));
    // The six entries fill rows 3 to 8. The number, bracket and two blanks take four columns, so
    // the text starts at column 5; the number comes again at column 65 with a blank on either
    // side.
    for (int i = 0; i < 6; ++i) {
        const int r = 3 + i;
        const std::string line = kMenuLines[i];
        EXPECT_EQ(at(p.rows, r, 1, 4), std::to_string(i + 1) + ")  ");
        EXPECT_EQ(at(p.rows, r, 5, static_cast<int>(line.size())), line);
        EXPECT_EQ(at(p.rows, r, 65, 3), " " + std::to_string(i + 1) + " ");
    }
    // The current antenna is padded to 31 characters, so the 42-character question starts at
    // column 32 and leaves the cursor at 32 + 42 = 74. ANT= shows the value held before the
    // answer: Vertical here, although the answer 1 then stores Y.
    EXPECT_EQ(at(p.rows, 9, 1, 31), "ANT= (V)ertical                ");
    EXPECT_EQ(at(p.rows, 9, 32, 42), "Enter Choice <Return= 0 dBi (I)sotropic>: ");
    EXPECT_EQ(p.row, 9);
    EXPECT_EQ(p.col, 74);
    EXPECT_EQ(rig.cv.ANTTX, "Y");
    EXPECT_EQ(rig.cv.PASSDONE, 1);
}

TEST(ReceiveAntennaScreen, TwoEmptyLinesInsteadOfClearing) {
    Rig rig;
    // This line must still be on row 1 at the prompt, because the receive screen adds to what is
    // shown. Everything then sits three rows lower than on the transmit screen: the title on row 4
    // instead of 1, the first entry on 6 instead of 3, the question on 12 instead of 9.
    rig.con.line("Choose RX Antenna identical to TX Antenna: Y/N <Default = Y>");
    rig.answer({"3"});
    receiveAntennaScreen(rig.app);
    const auto& p = rig.io.prompts[0];
    EXPECT_EQ(at(p.rows, 1, 1, 20), "Choose RX Antenna id");
    EXPECT_EQ(at(p.rows, 2, 1, 80), std::string(80, ' '));
    EXPECT_EQ(at(p.rows, 3, 1, 80), std::string(80, ' '));
    EXPECT_EQ(at(p.rows, 4, 1, 63),
              "Enter the number code for the following RECEIVE Antenna or Gain");
    EXPECT_EQ(at(p.rows, 6, 5, 41), kMenuLines[0]);
    EXPECT_EQ(at(p.rows, 12, 1, 31), "ANT= (D)ipole                  ");
    EXPECT_EQ(at(p.rows, 12, 32, 42), "Enter Choice:  <Return= 0 dB (I)sotropic> ");
    EXPECT_EQ(p.col, 74);
    EXPECT_EQ(rig.cv.ANTRX, "D");
    EXPECT_EQ(rig.cv.PASSDONE, 1);
}

TEST(AntennaScreens, AnswersMapToCodes) {
    // 6 is left out because it asks a second question, for the gain. The digit is matched against
    // the full answer, not its first character, so 12 stays 12; leading blanks do not count.
    const struct {
        const char* answer;
        const char* code;
    } cases[] = {
        {"1", "Y"},
        {"2", "V"},
        {"3", "D"},
        {"4", "L"},
        {"5", "C"},
        // Letters and anything else are kept (upper-cased); ANTGAIN later turns
        // an unknown one into "I".
        {"y", "Y"},
        {"l", "L"},
        {"i", "I"},
        {"x", "X"},
        {"7", "7"},
        {"  2", "V"},
        {"12", "12"},
    };
    for (const auto& c : cases) {
        for (bool transmit : {true, false}) {
            Rig rig;
            // Different gains on the two sides show a write to the wrong side as well as an
            // unwanted reset.
            rig.cv.GAINTX = 5;
            rig.cv.GAINRX = 6;
            rig.answer({c.answer});
            if (transmit) {
                transmitAntennaScreen(rig.app);
            } else {
                receiveAntennaScreen(rig.app);
            }
            EXPECT_EQ(transmit ? rig.cv.ANTTX : rig.cv.ANTRX, c.code) << c.answer;
            EXPECT_EQ(rig.cv.GAINTX, 5);  // only "G" or an empty transmit answer touch the gain
            EXPECT_EQ(rig.cv.GAINRX, 6);
            EXPECT_EQ(rig.io.remaining(), 0u);
        }
    }
}

TEST(AntennaScreens, EmptyAnswerIsIsotropic) {
    Rig tx;
    tx.cv.GAINTX = 12;
    tx.answer({""});
    transmitAntennaScreen(tx.app);
    EXPECT_EQ(tx.cv.ANTTX, "I");
    EXPECT_EQ(tx.cv.GAINTX, 0);  // the transmit side resets its gain

    Rig rx;
    rx.cv.GAINRX = 12;
    rx.answer({""});
    receiveAntennaScreen(rx.app);
    EXPECT_EQ(rx.cv.ANTRX, "I");
    EXPECT_EQ(rx.cv.GAINRX, 12);  // the receive side keeps it
}

TEST(AntennaScreens, UserGainIsAskedUntilWithinFortyDecibels) {
    Rig rig;
    // 50 and -40.5 lie outside the range and bring the question back, while -40 is accepted, so
    // the limit itself is allowed. With the menu answer this makes five reads, prompts[0] to
    // prompts[4].
    rig.answer({"6", "50", "-40.5", "abc", "-40"});
    transmitAntennaScreen(rig.app);
    EXPECT_EQ(rig.cv.ANTTX, "G");
    EXPECT_EQ(rig.cv.GAINTX, -40);
    EXPECT_EQ(rig.cv.PASSDONE, 1);
    // Three gain questions; the letters are refused by the number reading itself,
    // which reads again at the start of the next line.
    ASSERT_EQ(rig.io.prompts.size(), 5u);
    EXPECT_EQ(rig.io.prompts[4].col, 1);
    for (std::size_t i : {1u, 2u, 3u}) {
        const auto& p = rig.io.prompts[i];
        EXPECT_EQ(at(p.rows, p.row, 1, 49), "Total TX Gain (-40 to +40 dBi)  <Return= 0 dBi>  ")
            << i;
        EXPECT_EQ(p.col, 50) << i;
    }
    // Each question is followed by an empty line.
    const auto& second = rig.io.prompts[2];
    EXPECT_EQ(second.row, rig.io.prompts[1].row + 2);

    Rig rx;
    rx.answer({"6", ""});
    // Starting from 7 shows that ENTER at the gain question overwrites the old gain, unlike ENTER
    // at the receive menu, which leaves it alone.
    rx.cv.GAINRX = 7;
    receiveAntennaScreen(rx.app);
    EXPECT_EQ(rx.cv.ANTRX, "G");
    EXPECT_EQ(rx.cv.GAINRX, 0);  // ENTER gives 0
    EXPECT_EQ(at(rx.io.prompts[1].rows, rx.io.prompts[1].row, 1, 47),
              "Total RX Gain (-40 to +40 dBi)  <Return= 0 dBi>");

    // The letter itself also leads to the gain question.
    Rig letter;
    letter.answer({"g", "12"});
    transmitAntennaScreen(letter.app);
    EXPECT_EQ(letter.cv.ANTTX, "G");
    EXPECT_EQ(letter.cv.GAINTX, 12);
    EXPECT_EQ(letter.io.remaining(), 0u);
}

TEST(AntennaScreens, CurrentUserGainIsShownAsTheDescription) {
    const struct {
        float gain;
        const char* desc;
    } cases[] = {{12.5f, " 12.5 dBi Gain"}, {-3, "-3 dBi Gain"}, {0, " 0 dBi Gain"}};
    for (const auto& c : cases) {
        Rig rig;
        rig.cv.ANTTX = "G";
        rig.cv.GAINTX = c.gain;
        // The old text must be replaced from GAINTX before the prompt appears, or the ANT= line
        // would show it.
        rig.cv.ANTTXDESC = "stale";
        rig.answer({"2"});
        transmitAntennaScreen(rig.app);
        EXPECT_EQ(rig.cv.ANTTXDESC, c.desc);
        // A number that is not negative brings a leading blank in place of the sign, so 12.5
        // stands two blanks after ANT= and -3 only one.
        const std::string want = std::string("ANT= ") + c.desc;
        EXPECT_EQ(at(rig.io.prompts[0].rows, 9, 1, static_cast<int>(want.size())), want);
        // The description was made before the answer was read, so it still gives the old gain
        // although the code is now V.
        EXPECT_EQ(rig.cv.ANTTX, "V");
    }
}

TEST(AntennaScreens, GuidedSequenceOnlyMarksThePass) {
    for (bool transmit : {true, false}) {
        Rig rig;
        rig.cv.SETUPFLAG = "Y";
        rig.answer({"1"});
        // Copied after the setup, so PASSDONE is the one difference the comparison expects.
        CurrentVariables want = rig.cv;
        want.PASSDONE = 1;
        if (transmit) {
            transmitAntennaScreen(rig.app);
        } else {
            receiveAntennaScreen(rig.app);
        }
        EXPECT_TRUE(rig.cv == want);
        // The queued answer has to stay unread; taking it would mean that the screen still asks
        // during the guided sequence.
        EXPECT_EQ(rig.io.readCount(), 0);
        EXPECT_EQ(rig.row(1), "");
        EXPECT_EQ(rig.con.row(), 1);
    }
}

TEST(UnabsorbedLine, FiguresAtColumnFiftyTwo) {
    Rig rig;
    printUnabsorbedLine(rig.con, UfsDisplay{-106, 40});
    // A second call straight after the first shows that the line ends itself: rows 1 and 2 are
    // filled and the cursor waits at row 3, column 1. The label and its blanks take 51 columns,
    // which puts the figure at 52.
    printUnabsorbedLine(rig.con, UfsDisplay{-118, 28});
    EXPECT_EQ(rig.row(1),
              "Unabsorbed Iso. RX PWR Density & Field Strength:   -106 dBW/M^2 ; 40 dBuV/M");
    EXPECT_EQ(rig.at(1, 52, 4), "-106");
    EXPECT_EQ(rig.row(2),
              "Unabsorbed Iso. RX PWR Density & Field Strength:   -118 dBW/M^2 ; 28 dBuV/M");
    EXPECT_EQ(rig.con.row(), 3);
    EXPECT_EQ(rig.con.column(), 1);
}

}  // namespace
}  // namespace mvx::model_tests
