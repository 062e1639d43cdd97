// The colour menu (choice 10) and its quiet form at start-up.
#include "core/colors.h"

#include <gtest/gtest.h>

#include "tests/support/app_rig.h"
#include "text/numtext.h"

namespace mvx {
namespace {

using testing::AppRig;

// Checks how ColorRoutine picks a colour set and applies it to the screen. SETUPFLAG selects the
// path: "N" shows the menu and reads answers, while "Y" applies the stored set without reading
// anything. On both paths a number outside 1 to 10 becomes set 5, and COLORMODE "N" makes the menu
// path refuse and leave the stored set alone.
TEST(ColorRoutine, MenuChoices) {
    struct Case {
        const char* typed;
        float stored;
        int fg, bg;
    };
    // Halves go to the even number, so 2.5 stores 2 and 10.5 stores 10, which is still in range.
    const Case cases[] = {
        {"8", 8, 15, 10}, {"0", 5, 15, 1},  {"11", 5, 15, 1},  {"", 5, 15, 1},
        {"1", 1, 14, 0},  {"10", 10, 4, 0}, {"2.5", 2, 14, 4}, {"10.5", 10, 4, 0},
    };
    for (const Case& c : cases) {
        // The second line answers the monitor question; it is typed in lower case and stored as
        // "N".
        AppRig t({c.typed, "n"});
        t.cv.SETUPFLAG = "N";
        t.cv.COLORMODE = "Y";
        t.cv.HERCULES = "Y";
        ColorRoutine(t.app);
        EXPECT_EQ(t.cv.COLORSET, c.stored) << c.typed;
        EXPECT_EQ(t.con.screen().fg(), c.fg) << c.typed;
        EXPECT_EQ(t.con.screen().bg(), c.bg) << c.typed;
        EXPECT_EQ(t.cv.HERCULES, "N");
        EXPECT_EQ(t.cv.MONITORANS, "N");
        EXPECT_EQ(t.io.remaining(), 0u);
    }
}

TEST(ColorRoutine, MenuLayout) {
    // With no answer the routine stops at its first prompt, leaving the menu shown.
    AppRig shown;
    shown.cv.SETUPFLAG = "N";
    shown.cv.COLORMODE = "Y";
    EXPECT_THROW(ColorRoutine(shown.app), EndOfInput);
    EXPECT_EQ(shown.row(1), std::string(19, ' ') + "***** COLOR SELECTION MENU *****");
    EXPECT_EQ(shown.row(2), "");
    EXPECT_EQ(shown.row(3), std::string(14, ' ') + "Color Set 1  (YELLOW Text on BLACK)  Type 1");
    EXPECT_EQ(shown.row(12), std::string(14, ' ') + "Color Set 10 (RED Text on BLACK)     Type 10");
    EXPECT_EQ(shown.row(14), std::string(16, ' ') + "[NOTE: Actual Monitor Colors may vary]");
    EXPECT_EQ(shown.row(16), std::string(21, ' ') + "Enter Selection  <Default = 5>");
    EXPECT_EQ(shown.con.column(), 60);
    EXPECT_EQ(shown.cv.COLORMODE, "Y");
}

TEST(ColorRoutine, MonochromeRefusesTheMenu) {
    AppRig t({""});
    t.cv.SETUPFLAG = "N";
    t.cv.COLORMODE = "N";
    t.cv.COLORSET = 3;
    ColorRoutine(t.app);
    EXPECT_EQ(t.row(1), "Invalid Selection of Color Mode: Type ENTER to Continue");
    EXPECT_EQ(t.row(2), "");
    EXPECT_EQ(t.cv.COLORSET, 3);
    EXPECT_EQ(t.con.screen().fg(), 7);
    EXPECT_EQ(t.con.screen().bg(), 0);
}

TEST(ColorRoutine, QuietFormAppliesTheStoredSet) {
    // A usable fraction stays in the variable as it is: 6.5 is kept, and only the lookup rounds it
    // to 6.
    const std::pair<float, float> cases[] = {{7, 7}, {0, 5}, {11, 5}, {6.5f, 6.5f}};
    for (const auto& [stored, after] : cases) {
        AppRig t;
        t.cv.SETUPFLAG = "Y";
        t.cv.COLORMODE = "Y";
        t.cv.COLORSET = stored;
        t.con.put("old");
        ColorRoutine(t.app);
        EXPECT_EQ(t.cv.COLORSET, after);
        // Sets are numbered from 1 but the table starts at 0, so set 6 is entry 5.
        const ColorSet& c = kColorSets[static_cast<std::size_t>(roundHalfEven(after) - 1)];
        EXPECT_EQ(t.con.screen().fg(), c.fg);
        EXPECT_EQ(t.con.screen().bg(), c.bg);
        EXPECT_EQ(t.row(1), "");
        EXPECT_EQ(t.io.readCount(), 0);
    }
}

}  // namespace
}  // namespace mvx
