// Main-menu choice 14: the lobe and null calculator.
#include <gtest/gtest.h>

#include <string>

#include "menus/model_steps.h"
#include "screen_rig.h"

namespace mvx::model_tests {
namespace {

// The text is 57 characters long with its closing blank, so the cursor waits in column 58.
const std::string kPrompt = "FOR MORE LOBE/NULL CALCULATIONS TYPE Y OR N  <DEFAULT=Y> ";

TEST(LobesNullsScreen, SixtyFeetAtFourteenMegahertz) {
    Rig rig;
    // The answers in order: units (ENTER for feet), height, frequency, number of lobes (ENTER for
    // 6), and a small "n" to stop.
    rig.answer({"", "60", "14", "", "n"});
    const CurrentVariables before = rig.cv;
    EXPECT_EQ(lobesNullsStep(rig.app), Step::MainMenu);
    EXPECT_TRUE(rig.cv == before);

    // The questions.
    ASSERT_EQ(rig.io.prompts.size(), 5u);
    // Each prompt keeps the screen rows as they stood when it was asked, so earlier questions can
    // still be checked after the table has replaced them.
    const auto& q = rig.io.prompts;
    EXPECT_EQ(at(q[0].rows, 1, 1, 64),
              std::string(19, ' ') + "********** ANTENNA LOBES AND NULLS **********");
    EXPECT_EQ(at(q[0].rows, 2, 1, 80), std::string(80, ' '));
    EXPECT_EQ(at(q[0].rows, 3, 1, 40), "ENTER SELECTION OF ANTENNA HEIGHT UNITS:");
    EXPECT_EQ(at(q[0].rows, 4, 1, 44), "         F=Feet or M=Meters   <Default = F> ");
    EXPECT_EQ(std::make_pair(q[0].row, q[0].col), std::make_pair(4, 45));
    EXPECT_EQ(at(q[1].rows, 6, 1, 26), "Height above ground (ft): ");
    EXPECT_EQ(std::make_pair(q[1].row, q[1].col), std::make_pair(6, 27));
    EXPECT_EQ(at(q[2].rows, 8, 1, 29), "Enter frequency (1.8-30 MHz) ");
    EXPECT_EQ(std::make_pair(q[2].row, q[2].col), std::make_pair(8, 30));
    EXPECT_EQ(at(q[3].rows, 10, 1, 50), "Maximum number of Lobes desired (1-6) <DEFAULT=6> ");
    EXPECT_EQ(std::make_pair(q[3].row, q[3].col), std::make_pair(10, 51));

    // The table, as it stood at the last question.
    const auto& t = q[4].rows;
    // Screen rows count from 1, the vector from 0. On a blank row find_last_not_of returns npos,
    // and npos + 1 wraps to 0, which gives an empty string.
    auto trimmed = [&](int r) {
        std::string s = t[static_cast<std::size_t>(r - 1)];
        return s.substr(0, s.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(trimmed(1), std::string(19, ' ') + "********** ANTENNA LOBES AND NULLS **********");
    EXPECT_EQ(trimmed(2), std::string(19, ' ') + "Vertical Takeoff Angle (F layer) Calculations");
    EXPECT_EQ(trimmed(3), std::string(19, ' ') + "for Antennas over Perfectly Conducting Ground");
    EXPECT_EQ(trimmed(4),
              std::string(13, ' ') + "and Multi-Hop Distances for E-Layer & F-Layer Propagation");
    EXPECT_EQ(trimmed(5), std::string(19, ' ') + "SS/FN= 100 / 145.45" + std::string(6, ' ') +
                              "Frequency=  14 MHz");
    EXPECT_EQ(trimmed(6), "");
    EXPECT_EQ(trimmed(7),
              "E-Layer ht=  115  km     F-Layer ht=  325  km    Ht of Antenna=  60 Feet");
    EXPECT_EQ(trimmed(8), "");
    EXPECT_EQ(trimmed(9),
              "Segment  HORIZ Ant VERT Ant  Ang(deg)  E Hop(mi) F Hop(mi) 2F Hops   3F Hops");
    // The sine of the angle grows by equal steps of about 0.293 at 60 ft and 14 MHz: 0.293 gives
    // 17.0 degrees, 0.585 gives 35.8 and 0.878 gives 61.4. The multi-hop columns are multiplied
    // before rounding, so 1036.3 becomes 2072.7 and not 2072.6.
    EXPECT_EQ(trimmed(10),
              "   1     1ST PEAK  1ST NULL    17.0     421.8    1036.3    2072.7    3109.0");
    EXPECT_EQ(trimmed(11),
              "   2     1ST NULL  1ST PEAK    35.8     191.1     509.5    1019.0    1528.6");
    EXPECT_EQ(trimmed(12),
              "   3     2ND PEAK  2ND NULL    61.4      76.2     207.7     415.4     623.1");
    EXPECT_EQ(trimmed(13), "");
    // A fourth segment would need a sine of about 1.17, which no angle has, so the list ends early
    // and says so.
    EXPECT_EQ(trimmed(14), "NO MORE LOBES/NULLS");
    EXPECT_EQ(trimmed(15), "");
    EXPECT_EQ(at(t, 16, 1, 57), kPrompt);
    EXPECT_EQ(std::make_pair(q[4].row, q[4].col), std::make_pair(16, 58));
}

TEST(LobesNullsScreen, MetresAreShownInFeet) {
    Rig rig;
    // One lobe means two segments, a peak and a null, so the table would have room for segment 2
    // if its angle existed.
    rig.answer({"m", "10", "14", "1", "N"});
    lobesNullsStep(rig.app);
    const auto& q = rig.io.prompts;
    EXPECT_EQ(at(q[1].rows, 6, 1, 25), "Height above ground (M): ");
    EXPECT_EQ(at(q[4].rows, 7, 50, 26), "Ht of Antenna=  32.808 Fee");
    // 32.808 ft at 14 MHz: segment 1 fits (x = 0.54), segment 2 would need 1.07.
    EXPECT_EQ(at(q[4].rows, 10, 10, 8), "1ST PEAK");
    // Segment 1 is on row 10 and row 11 stays empty, which puts the closing line on row 12.
    EXPECT_EQ(at(q[4].rows, 12, 1, 19), "NO MORE LOBES/NULLS");
}

TEST(LobesNullsScreen, WrongEntriesAreAskedAgainOrDefaulted) {
    Rig rig;
    // One answer for the units, three for the height (0 and -5 refused), three for the frequency
    // (1.7 and 31 refused), one for the lobe count and one to stop: nine prompts in all.
    rig.answer({"FEET", "0", "-5", "60", "1.7", "31", "14", "9", "N"});
    lobesNullsStep(rig.app);
    const auto& q = rig.io.prompts;
    ASSERT_EQ(q.size(), 9u);
    // "FEET" is not "M": feet. Heights are asked again on the next line, without a message.
    EXPECT_EQ(at(q[1].rows, 6, 1, 26), "Height above ground (ft): ");
    EXPECT_EQ(at(q[2].rows, 7, 1, 26), "Height above ground (ft): ");
    EXPECT_EQ(at(q[3].rows, 8, 1, 26), "Height above ground (ft): ");
    // Each frequency question follows an empty line.
    EXPECT_EQ(std::make_pair(q[4].row, q[4].col), std::make_pair(10, 30));
    EXPECT_EQ(std::make_pair(q[5].row, q[5].col), std::make_pair(12, 30));
    EXPECT_EQ(std::make_pair(q[6].row, q[6].col), std::make_pair(14, 30));
    EXPECT_EQ(at(q[6].rows, 13, 1, 80), std::string(80, ' '));
    // A lobe count of 9 is 6: the 60 ft table is the same three rows.
    EXPECT_EQ(at(q[8].rows, 12, 30, 6), "  61.4");
    EXPECT_EQ(at(q[8].rows, 14, 1, 19), "NO MORE LOBES/NULLS");
}

TEST(LobesNullsScreen, LobeCountRoundsHalfToEven) {
    const struct {
        const char* answer;
        int segments;
    } cases[] = {{"2.5", 4}, {"3.5", 8}, {"1", 2}, {"0", 12}, {"7", 12}, {"-1", 12}, {"6", 12}};
    for (const auto& c : cases) {
        Rig rig;
        // At 1000 ft and 30 MHz the sine grows by only about 0.008 per segment, so all 12 segments
        // have an angle and the lobe count alone decides the length.
        rig.answer({"F", "1000", "30", c.answer, "N"});
        lobesNullsStep(rig.app);
        const auto& t = rig.io.prompts.back().rows;
        for (int s = 1; s <= c.segments; ++s) {
            // The number starts in column 4 with a blank on either side; the closing blank keeps
            // segment 1 from matching 10, 11 or 12.
            const std::string want = " " + std::to_string(s) + " ";
            EXPECT_EQ(at(t, 9 + s, 3, static_cast<int>(want.size())), want) << c.answer;
        }
        // The list ended by the count, not by the angles: no "NO MORE" line.
        EXPECT_EQ(at(t, 10 + c.segments, 1, 80), std::string(80, ' ')) << c.answer;
        // The question follows one empty row after the last segment: row 15 for 4 segments, row 23
        // for 12.
        EXPECT_EQ(at(t, 11 + c.segments, 1, 57), kPrompt) << c.answer;
    }
}

TEST(LobesNullsScreen, VeryLowAntennaShowsOnlyTheHeading) {
    Rig rig;
    // At 10 ft and 1.8 MHz even the first segment would need a sine of about 13.7, so no row is
    // printed.
    rig.answer({"", "10", "1.8", "", "N"});
    lobesNullsStep(rig.app);
    const auto& t = rig.io.prompts.back().rows;
    EXPECT_EQ(at(t, 9, 1, 7), "Segment");
    EXPECT_EQ(at(t, 10, 1, 80), std::string(80, ' '));
    EXPECT_EQ(at(t, 11, 1, 19), "NO MORE LOBES/NULLS");
}

TEST(LobesNullsScreen, AnythingButNStartsAgain) {
    Rig rig;
    // Three rounds of five answers. The first ends with "y", the second with ENTER, which also
    // means yes, and the third with "N".
    rig.answer({"", "60", "14", "", "y", "", "60", "7", "", "", "", "120", "14", "", "N"});
    const CurrentVariables before = rig.cv;
    EXPECT_EQ(lobesNullsStep(rig.app), Step::MainMenu);
    EXPECT_TRUE(rig.cv == before);
    // An unread answer would mean that a round stopped too soon.
    EXPECT_EQ(rig.io.remaining(), 0u);
    // Every round starts on a cleared screen with the unit question.
    ASSERT_EQ(rig.io.prompts.size(), 15u);
    EXPECT_EQ(at(rig.io.prompts[5].rows, 3, 1, 40), "ENTER SELECTION OF ANTENNA HEIGHT UNITS:");
    EXPECT_EQ(at(rig.io.prompts[10].rows, 3, 1, 40), "ENTER SELECTION OF ANTENNA HEIGHT UNITS:");
    // The heading shows the height typed in the third round, so nothing is carried over from the
    // 60 ft rounds.
    EXPECT_EQ(at(rig.io.prompts[14].rows, 7, 50, 19), "Ht of Antenna=  120");
}

}  // namespace
}  // namespace mvx::model_tests
