/*
 * Runs a Console over scripted answers and checks the three things it drives: the screen grid with
 * its cursor and colours, the calls made on the terminal, and the plain-text transcript of the
 * session. Text put at the cursor goes to both grid and transcript, and each answer is echoed
 * there before the line ends. The last two tests use Transcript directly, to check what it hands
 * out and how little it keeps.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/errors.h"
#include "tests/support/scripted_io.h"

namespace mvx {
namespace {

TEST(ScriptedConsole, AnswersEchoAtTheCursorAndEnterEndsTheLine) {
    ScriptedIO io({"12", "", "yes"});
    Console con(io);
    con.put("Enter Selection ");
    EXPECT_EQ(con.readEntry(), "12");
    EXPECT_EQ(con.screen().rowTrimmed(1), "Enter Selection 12");
    EXPECT_EQ(con.row(), 2);
    EXPECT_EQ(con.column(), 1);
    EXPECT_EQ(io.remaining(), 2u);
    EXPECT_EQ(con.readEntry(), "");
    EXPECT_EQ(con.row(), 3);
    EXPECT_EQ(con.readEntry(), "yes");
    EXPECT_EQ(io.remaining(), 0u);
    // With the script used up, a read throws instead of returning an empty entry, which is what a
    // bare Enter gives.
    EXPECT_THROW(con.readEntry(), EndOfInput);
    // Four reads were tried, but the one that threw is not counted, although the screen was
    // presented for it.
    EXPECT_EQ(io.readCount(), 3);
    EXPECT_EQ(io.presentCount(), 4);  // shown before every read
}

TEST(ScriptedConsole, EchoTakesTheCurrentColours) {
    ScriptedIO io;
    io.add("ab");
    Console con(io);
    con.setColor(14, 1);
    con.readEntry();
    EXPECT_EQ(con.screen().cell(1, 2), (Cell{'b', 14, 1}));
}

TEST(ScriptedConsole, HandOverGivesTheTerminalAwayAndTakesItBackAlsoOnFailure) {
    ScriptedIO io;
    Console con(io);
    int suspended_inside = -1;
    // One suspend minus no resume gives 1 while the callback runs. The starting value of -1 would
    // show that it never ran.
    con.handOver([&] { suspended_inside = io.suspendCount() - io.resumeCount(); });
    EXPECT_EQ(suspended_inside, 1);
    // The exception must reach the caller, and the terminal must be resumed on the way out, hence
    // two of each below.
    EXPECT_THROW(con.handOver([] { throw RuntimeError(err::kFileNotFound); }), RuntimeError);
    EXPECT_EQ(io.suspendCount(), 2);
    EXPECT_EQ(io.resumeCount(), 2);
}

TEST(Transcript, FollowsThePrintOperationsReadably) {
    ScriptedIO io({"5", "HFP_CTY.DAT"});
    Console con(io);
    con.line("***** MENU *****");
    con.tab(10);
    con.put("Choice: ");
    con.readEntry();
    con.locate(10, 5);  // another row: a new line padded to the column
    con.put("A");
    con.locate(10, 9);  // same row, further right: blanks
    con.put("B");
    con.locate(10, 2);  // same row, to the left: written over the open line
    con.put("C");
    con.clear();  // ends the open line and leaves an empty one
    con.put("File? ");
    con.readEntry();
    // A jump from row 3 to row 10 adds no empty lines. C, A and B land in columns 2, 5 and 9
    // whatever order they were written in.
    EXPECT_EQ(io.transcript(),
              "***** MENU *****\n"
              "         Choice: 5\n"
              " C  A   B\n"
              "\n"
              "File? HFP_CTY.DAT\n");
}

TEST(Transcript, ATableDrawnCellByCellGivesOneLinePerRow) {
    // How the 24-hour summary draws: each cell re-places the hour and the MUFo.
    ScriptedIO io({""});
    Console con(io);
    for (int row = 2; row <= 3; ++row) {
        for (int cell = 1; cell <= 3; ++cell) {
            con.locate(row, 1);
            con.put(std::to_string(row - 2));
            con.locate(row, 5);
            con.put("9.5");
            // Columns 14, 20 and 26. Each pass first goes back left to columns 1 and 5 on the same
            // row, so the open line must be overwritten in place, not started again.
            con.locate(row, 6 * cell + 8);
            con.put("-" + std::to_string(cell));
        }
    }
    con.locate(25, 71);
    con.put("<C/Q> ");
    con.readEntry();
    EXPECT_EQ(io.transcript(),
              "0   9.5      -1    -2    -3\n"
              "1   9.5      -1    -2    -3\n"
              "                                                                      <C/Q> \n");
}

TEST(Transcript, WrapsWhereTheScreenWrapsAndHidesControlCharacters) {
    ScriptedIO io;
    Console con(io);
    // 78 dashes and "ab" fill the 80 columns, so the next character opens a new line. There the
    // escape becomes a blank and the byte 0x80 a question mark.
    con.put(std::string(78, '-'));
    con.put("ab\x1b[2Jcd\x80");
    con.endLine();
    EXPECT_EQ(io.transcript(), std::string(78, '-') + "ab\n [2Jcd?\n");
    // A raw escape followed by [2J would clear a real terminal that the transcript is written to.
    EXPECT_EQ(io.transcript().find('\x1b'), std::string::npos);
}

TEST(Transcript, TakeHandsOutOnlyWhatIsNew) {
    Transcript t;
    Screen s;
    t.put(s, "ab");
    EXPECT_EQ(t.take(), "ab");
    t.endLine();
    // Only the line end is new, because "ab" was already handed out while its line was still open.
    EXPECT_EQ(t.take(), "\n");
    EXPECT_EQ(t.take(), "");
    EXPECT_EQ(t.text(), "");
}

// A long piped run holds no more than the open line, however much it printed.
TEST(Transcript, WhatIsTakenIsNotKept) {
    Transcript t;
    Screen s;
    std::size_t most = 0;
    for (int i = 0; i < 20000; ++i) {
        t.locate(s, 5, 1);
        t.put(s, "row " + std::to_string(i));
        t.locate(s, 5, 40);
        t.put(s, "cell");
        t.endLine();
        if (i % 3 == 0) t.answer("an answer");
        EXPECT_FALSE(t.take().empty());
        most = std::max(most, t.retained());
    }
    // Each round adds at least 44 characters, "cell" ending in column 43 plus the line end, so
    // keeping them all would reach 880,000. After a take, one screen row is the limit.
    EXPECT_LE(most, static_cast<std::size_t>(kCols));
}

}  // namespace
}  // namespace mvx
