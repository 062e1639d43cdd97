/*
 * Types characters into an EntryEditor laid over a Screen, then compares the collected text with
 * the screen's cells and cursor. type(), erase() and kill() change both sides, and finish() hands
 * back the text and moves to the next row. The prompt has to be on the screen before the editor is
 * built, because the entry begins where the cursor then stands.
 */
#include "platform/entry_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace mvx {
namespace {

void typeAll(EntryEditor& e, const std::string& s) {
    for (char ch : s) e.type(ch);
}

TEST(EntryEditor, EchoesAtTheCursorAndBackspaceErases) {
    Screen s;
    s.put("Enter Selection  <Default = 5>  ");
    EntryEditor e(s);
    typeAll(e, "123");
    EXPECT_EQ(s.rowTrimmed(1), "Enter Selection  <Default = 5>  123");
    EXPECT_TRUE(e.erase());
    typeAll(e, "9");
    EXPECT_EQ(e.text(), "129");
    EXPECT_EQ(s.rowTrimmed(1), "Enter Selection  <Default = 5>  129");
    e.kill();
    EXPECT_EQ(e.text(), "");
    EXPECT_FALSE(e.erase());  // nothing more: the prompt stays
    EXPECT_EQ(s.rowTrimmed(1), "Enter Selection  <Default = 5>");
    // The prompt is 32 characters long with its two trailing blanks, so column 33 shows that
    // kill() stopped at the start of the entry; rowTrimmed() cannot see those blanks.
    EXPECT_EQ(s.column(), 33);
    typeAll(e, "7");
    EXPECT_EQ(e.finish(), "7");
    EXPECT_EQ(s.row(), 2);
    EXPECT_EQ(s.column(), 1);
}

TEST(EntryEditor, BackspaceWorksAcrossAWrappedRow) {
    Screen s;
    s.locate(3, 75);
    EntryEditor e(s);
    typeAll(e, "abcdefghij");  // 6 on row 3, 4 on row 4
    EXPECT_EQ(s.rowText(3).substr(74), "abcdef");
    EXPECT_EQ(s.rowTrimmed(4), "ghij");
    // Four erases empty row 4, and the fifth has to step back to row 3 and blank the f at column
    // 80.
    for (int i = 0; i < 5; ++i) e.erase();
    EXPECT_EQ(s.rowTrimmed(4), "");
    EXPECT_EQ(s.rowText(3).substr(74), "abcde ");
    EXPECT_EQ(s.row(), 3);
    EXPECT_EQ(s.column(), 80);
    typeAll(e, "XY");
    EXPECT_EQ(s.rowText(3).substr(74), "abcdeX");
    EXPECT_EQ(s.rowTrimmed(4), "Y");
    EXPECT_EQ(e.text(), "abcdeXY");
}

TEST(EntryEditor, ALongEntryOnTheLastRowScrollsAndStillErases) {
    Screen s;
    s.locate(1, 1);
    s.put("top");
    s.locate(25, 1);
    s.put("File: ");
    EntryEditor e(s);
    const std::string name(100, 'n');
    typeAll(e, name);
    // Six prompt characters and 74 letters fill the 80 columns. The other 26 wrap and scroll the
    // prompt from row 25 to 24, and the editor's starting point must move with it.
    EXPECT_EQ(s.rowTrimmed(24), "File: " + std::string(74, 'n'));
    EXPECT_EQ(s.rowTrimmed(25), std::string(26, 'n'));
    EXPECT_EQ(e.text(), name);
    for (int i = 0; i < 30; ++i) e.erase();
    EXPECT_EQ(s.rowTrimmed(24), "File: " + std::string(70, 'n'));
    EXPECT_EQ(s.rowTrimmed(25), "");
    e.kill();
    EXPECT_EQ(s.rowTrimmed(24), "File:");
    EXPECT_EQ(s.row(), 24);
    EXPECT_EQ(s.column(), 7);
}

TEST(EntryEditor, APromptEndingAtColumn80StartsTheEntryOnTheNextRow) {
    Screen s;
    s.locate(25, 1);
    s.put(std::string(80, 'p'));
    // The cursor still waits on the full row here; the first typed letter scrolls the prompt up
    // and lands in column 1.
    EntryEditor e(s);
    typeAll(e, "ab");
    EXPECT_EQ(s.rowText(24), std::string(80, 'p'));
    EXPECT_EQ(s.rowTrimmed(25), "ab");
    e.erase();
    e.erase();
    EXPECT_EQ(s.rowText(24), std::string(80, 'p'));
    EXPECT_EQ(s.rowTrimmed(25), "");
}

TEST(EntryEditor, TheEntryStopsAtItsLongestLength) {
    Screen s;
    EntryEditor e(s);
    typeAll(e, std::string(EntryEditor::kMaxLength, 'x'));
    EXPECT_FALSE(e.type('y'));
    EXPECT_EQ(e.text(), std::string(EntryEditor::kMaxLength, 'x'));
}

TEST(EntryEditor, EchoUsesTheCurrentColours) {
    Screen s;
    s.setColor(14, 4);
    EntryEditor e(s);
    typeAll(e, "ab");
    e.erase();
    EXPECT_EQ(s.cell(1, 1), (Cell{'a', 14, 4}));
    EXPECT_EQ(s.cell(1, 2), (Cell{' ', 14, 4}));
}

}  // namespace
}  // namespace mvx
