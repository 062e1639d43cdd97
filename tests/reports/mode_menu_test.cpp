#include "reports/mode_menu.h"

#include <gtest/gtest.h>

#include "reports/steps.h"
#include "tests/support/report_rig.h"

namespace mvx {
namespace {

using report_tests::Rig;

TEST(ModeMenu, DrawsTitleMenuAndPrompt) {
    Rig rig("mode_draw");
    rig.cv.MINFHOP = 2;
    rig.answer({"3"});
    ASSERT_TRUE(MODEMENU(rig.app));

    EXPECT_EQ(rig.row(1), "Minimum F-Layer Hop Mode is  2F : Choose Prediction Type");
    EXPECT_EQ(rig.row(2),
              std::string(9, ' ') + "Choose # of Propagating Modes" + std::string(6, ' ') + "1-10");
    EXPECT_EQ(rig.at(3, 10, 30), "Specify E & F Hop Combinations");
    EXPECT_EQ(rig.at(3, 45, 2), "11");
    EXPECT_EQ(rig.at(4, 10, 17), "Single E Mode Hop");
    EXPECT_EQ(rig.at(4, 45, 2), "12");
    EXPECT_EQ(rig.at(5, 10, 9), "Main Menu");
    EXPECT_EQ(rig.at(5, 45, 2), "13");
    EXPECT_EQ(rig.at(6, 1, 39), "Enter Choice  <Return=Lowest Mode>  <1>");
    EXPECT_EQ(rig.io.prompts.at(0).cursor(), (std::pair{6, 50}));
    // The empty line after the entry: the output question comes on row 8.
    EXPECT_EQ(rig.con.row(), 8);
    EXPECT_EQ(rig.con.column(), 1);
}

TEST(ModeMenu, ChoiceRules) {
    struct Case {
        const char* entry;
        bool goesOn;
        float mchoice, lastmodes, hopflag;
    };
    const Case cases[] = {
        {"", true, 1, 1, 0},       {"0", true, 1, 1, 0},     {"-3", true, 1, 1, 0},
        {"14", true, 1, 1, 0},     {"1", true, 1, 1, 0},     {"10.7", true, 10, 10, 0},
        {"4", true, 4, 4, 0},      {"12.9", true, 12, 1, 1}, {"13", false, 13, 7, 0},
        {"13.2", false, 13, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Rig rig("mode_rules");
        rig.cv.LASTMODES = 7;
        rig.cv.HOPFLAG = 1;
        rig.answer({c.entry});
        EXPECT_EQ(MODEMENU(rig.app), c.goesOn);
        EXPECT_EQ(rig.cv.MCHOICE, c.mchoice);
        EXPECT_EQ(rig.cv.LASTMODES, c.lastmodes);
        EXPECT_EQ(rig.cv.HOPFLAG, c.hopflag);
    }
}

TEST(ModeMenu, LettersAtTheChoiceAreAskedAgain) {
    Rig rig("mode_redo");
    rig.answer({"abc", "2"});
    ASSERT_TRUE(MODEMENU(rig.app));
    EXPECT_EQ(rig.row(7), "Redo from start");
    EXPECT_EQ(rig.cv.MCHOICE, 2);
}

TEST(ModeMenu, FirstListAsksLengthUntilInRangeThenEveryMode) {
    Rig rig("mode_list");
    rig.cv.FHOPS[3] = 5;  // beyond the new list: kept
    rig.answer({"11.5", "0", "-1", "11", "2.5", "2.7,1.2", "0,1"});
    ASSERT_TRUE(MODEMENU(rig.app));

    EXPECT_EQ(rig.cv.MCHOICE, 11);
    EXPECT_EQ(rig.cv.MODELISTSET, 1);
    EXPECT_EQ(rig.cv.MODELISTLEN, 2);
    EXPECT_EQ(rig.cv.LASTMODES, 2);
    EXPECT_EQ(rig.cv.HOPFLAG, 0);
    EXPECT_EQ(rig.cv.FHOPS[1], 2);
    EXPECT_EQ(rig.cv.EHOPS[1], 1);
    EXPECT_EQ(rig.cv.FHOPS[2], 0);
    EXPECT_EQ(rig.cv.EHOPS[2], 1);
    EXPECT_EQ(rig.cv.FHOPS[3], 5);

    // No previous-values question the first time: the length prompt follows the
    // choice and its empty line, and is written again for every refused entry.
    for (int r = 8; r <= 11; ++r) {
        EXPECT_EQ(rig.at(r, 1, 41), "Enter Number of Modes to predict up to 10") << r;
    }
    EXPECT_EQ(rig.row(12), std::string(9, ' ') + "Enter Mode # for F and E  1 (#F,#E)" +
                               std::string(5, ' ') + "2.7,1.2");
    EXPECT_EQ(rig.at(13, 10, 35), "Enter Mode # for F and E  2 (#F,#E)");
    EXPECT_EQ(rig.io.prompts.at(6).cursor(), (std::pair{13, 50}));
    EXPECT_EQ(rig.con.row(), 15);  // an empty line before the output question
}

TEST(ModeMenu, ListLengthJustAboveTenIsTakenAsTen) {
    Rig rig("mode_tenhalf");
    rig.answer({"11", "11", "10.5", "1,0", "2,0", "3,0", "4,0", "5,0", "6,0", "7,0", "8,0", "9,0",
                "10,0"});
    ASSERT_TRUE(MODEMENU(rig.app));
    EXPECT_TRUE(rig.io.remaining() == 0);
    EXPECT_EQ(rig.cv.MODELISTLEN, 10);
    EXPECT_EQ(rig.cv.LASTMODES, 10);
    EXPECT_EQ(rig.cv.FHOPS[10], 10);
}

TEST(ModeMenu, ListLengthOfOneHalfIsTakenAsNoModes) {
    Rig rig("mode_half");
    rig.answer({"11", "0.5"});
    ASSERT_TRUE(MODEMENU(rig.app));
    EXPECT_EQ(rig.cv.MODELISTLEN, 0);
    EXPECT_EQ(rig.cv.LASTMODES, 0);
    EXPECT_EQ(rig.cv.MODELISTSET, 1);
    EXPECT_TRUE(rig.io.remaining() == 0);
}

TEST(ModeMenu, HopPairsAreTakenAsEnteredUnlessNotTwoNumbers) {
    Rig rig("mode_pairs");
    // Seven modes; the first entry needs three tries: one number alone, three
    // items and letters are not two numbers separated by a comma.
    rig.answer(
        {"11", "7", "2", "1,2,3", "x,1", "-1,2", "0,0", "", "100,0", "3,-0.5", " 2 , ", ",1"});
    ASSERT_TRUE(MODEMENU(rig.app));
    EXPECT_TRUE(rig.io.remaining() == 0);
    EXPECT_EQ(rig.cv.MODELISTLEN, 7);
    EXPECT_EQ(rig.cv.LASTMODES, 7);

    // No range test: counts without a geometry are the engine's to skip.
    const std::pair<float, float> want[] = {{-1, 2}, {0, 0}, {0, 0}, {100, 0},
                                            {3, -1}, {2, 0}, {0, 1}};
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rig.cv.FHOPS[k], want[k - 1].first);
        EXPECT_EQ(rig.cv.EHOPS[k], want[k - 1].second);
    }

    int redo = 0;
    int first_prompts = 0;
    for (int r = 1; r <= 25; ++r) {
        if (rig.row(r) == "Redo from start") ++redo;
        if (rig.row(r).find("Enter Mode # for F and E  1 (#F,#E)") != std::string::npos) {
            ++first_prompts;
        }
    }
    EXPECT_EQ(redo, 3);
    EXPECT_EQ(first_prompts, 1);  // the prompt is not written again
    // The fresh entries start at column 1 of the line after each message.
    EXPECT_EQ(rig.io.prompts.at(3).cursor(), (std::pair{11, 1}));
    EXPECT_EQ(rig.io.prompts.at(5).cursor(), (std::pair{15, 1}));
    EXPECT_EQ(rig.at(16, 10, 35), "Enter Mode # for F and E  2 (#F,#E)");
}

TEST(ModeMenu, PreviousListIsOfferedOnceSet) {
    Rig rig("mode_prev");
    rig.answer({"11", "2", "1,0", "2,1"});
    ASSERT_TRUE(MODEMENU(rig.app));

    rig.answer({"11", "y"});
    ASSERT_TRUE(MODEMENU(rig.app));
    EXPECT_EQ(rig.at(8, 1, 45), "Do you want previous Mode values: Y or N  <N>");
    EXPECT_EQ(rig.io.prompts.back().cursor(), (std::pair{8, 50}));
    EXPECT_EQ(rig.cv.MODELISTLEN, 2);
    EXPECT_EQ(rig.cv.LASTMODES, 2);
    EXPECT_EQ(rig.cv.FHOPS[2], 2);

    // Anything but "Y" (ENTER too) asks for a new list.
    rig.answer({"11", "", "1", "3,0"});
    ASSERT_TRUE(MODEMENU(rig.app));
    EXPECT_EQ(rig.cv.MODELISTLEN, 1);
    EXPECT_EQ(rig.cv.LASTMODES, 1);
    EXPECT_EQ(rig.cv.FHOPS[1], 3);
    EXPECT_EQ(rig.cv.FHOPS[2], 2);  // beyond the list: kept
}

TEST(ModeMenu, MainMenuChoiceSixGoesToThePredictionStep) {
    Rig rig("mode_step");
    rig.cv.SETUPFLAG = "N";
    EXPECT_EQ(modeMenuStep(rig.app), Step::Prediction);
    EXPECT_TRUE(rig.io.prompts.empty());
}

}  // namespace
}  // namespace mvx
