/*
 * Exercises the 25 by 80 Screen model through its rows, columns and cells, counted from 1. Text,
 * line ends, tabs and zones move the cursor, and the colours set last are used for new text, for
 * cleared cells and for the row a scroll brings in. Several cases rest on one rule: filling column
 * 80 leaves the cursor on that row until more text or a line end comes.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace mvx {
namespace {

TEST(Screen, TextPastColumn80ContinuesOnTheNextRow) {
    Screen s;
    s.put(std::string(79, 'a'));
    s.put("bcd");
    EXPECT_EQ(s.rowText(1), std::string(79, 'a') + "b");
    EXPECT_EQ(s.rowTrimmed(2), "cd");
    EXPECT_EQ(s.row(), 2);
    EXPECT_EQ(s.column(), 3);
}

TEST(Screen, AFullLineThenALineEndAdvancesOnlyOneRow) {
    Screen s;
    s.put(std::string(80, 'x'));
    // The wrap waits: after 80 characters the cursor is still on row 1, so endLine() makes the
    // single move to row 2 instead of leaving a blank row.
    EXPECT_EQ(s.row(), 1);
    s.endLine();
    s.put("y");
    EXPECT_EQ(s.rowTrimmed(2), "y");
}

TEST(Screen, EndingALineOnRow25ScrollsUpOneRowInTheCurrentColours) {
    Screen s;
    for (int r = 1; r <= 25; ++r) {
        s.put("row" + std::to_string(r));
        // Row 25 is left without a line end so that the one scroll happens below, after the
        // colours change.
        if (r < 25) s.endLine();
    }
    EXPECT_EQ(s.row(), 25);
    s.setColor(14, 1);
    s.endLine();
    EXPECT_EQ(s.rowTrimmed(1), "row2");
    EXPECT_EQ(s.rowTrimmed(24), "row25");
    EXPECT_EQ(s.rowTrimmed(25), "");
    EXPECT_EQ(s.cell(25, 1).bg, 1);
    EXPECT_EQ(s.row(), 25);
    EXPECT_EQ(s.column(), 1);
}

TEST(Screen, WrappingOnRow25ScrollsToo) {
    Screen s;
    s.locate(25, 79);
    // a and b take columns 79 and 80; c scrolls them to row 24 and starts row 25 afresh.
    s.put("abcd");
    EXPECT_EQ(s.rowText(24).substr(78), "ab");
    EXPECT_EQ(s.rowTrimmed(25), "cd");
}

// start_col is the cursor column before the tab, reached by writing start_col - 1 characters on
// row 1.
struct TabCase {
    int start_col;
    int n;
    int want_row;
    int want_col;
};

TEST(Screen, TabWritesBlanksOrEndsTheLineFirst) {
    const TabCase cases[] = {
        {50, 45, 2, 45},                 // past the tab: next line, column 45
        {45, 45, 1, 45},                 // already there: nothing written
        {1, 45, 1, 45},  {10, 1, 2, 1},  // TAB(1) from a later column ends the line
        {1, 0, 1, 1},                    // below 1 counts as 1
    };
    for (const TabCase& c : cases) {
        Screen s;
        s.put(std::string(static_cast<std::size_t>(c.start_col - 1), 'x'));
        s.tab(c.n);
        EXPECT_EQ(s.row(), c.want_row) << "from " << c.start_col << " TAB(" << c.n << ")";
        EXPECT_EQ(s.column(), c.want_col) << "from " << c.start_col << " TAB(" << c.n << ")";
        // Nothing beyond the original text was overwritten with anything but blanks.
        EXPECT_EQ(s.rowTrimmed(1), std::string(static_cast<std::size_t>(c.start_col - 1), 'x'));
    }
}

TEST(Screen, ZonesStartEvery14Columns) {
    // Zones start at 1, 15, 29, 43, 57 and 71. A cursor already on a start moves on to the next,
    // as 15 goes to 29.
    const std::pair<int, int> cases[] = {{1, 15}, {14, 15}, {15, 29}, {16, 29}, {70, 71}};
    for (auto [from, want] : cases) {
        Screen s;
        s.locate(1, from);
        s.zone();
        EXPECT_EQ(s.row(), 1) << from;
        EXPECT_EQ(s.column(), want) << from;
    }
    Screen s;
    s.locate(1, 71);  // the last zone: the next one starts a new line
    s.zone();
    EXPECT_EQ(s.row(), 2);
    EXPECT_EQ(s.column(), 1);
}

TEST(Screen, ClearFillsWithTheBackgroundAndHomesTheCursor) {
    Screen s;
    s.put("abc");
    s.setColor(15, 4);
    s.clear();
    EXPECT_EQ(s.rowTrimmed(1), "");
    EXPECT_EQ(s.cell(13, 40), (Cell{' ', 15, 4}));
    EXPECT_EQ(s.row(), 1);
    EXPECT_EQ(s.column(), 1);
    s.put("Z");
    EXPECT_EQ(s.cell(1, 1), (Cell{'Z', 15, 4}));
}

TEST(Screen, LocateClampsToTheScreen) {
    Screen s;
    s.locate(0, 0);
    EXPECT_EQ(s.row(), 1);
    EXPECT_EQ(s.column(), 1);
    s.locate(30, 99);
    EXPECT_EQ(s.row(), 25);
    EXPECT_EQ(s.column(), 80);
}

}  // namespace
}  // namespace mvx
