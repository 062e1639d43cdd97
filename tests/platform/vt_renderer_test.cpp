/*
 * Feeds the bytes of each VtRenderer frame to a small terminal model and compares what it then
 * shows, cell by cell, with the Screen behind the frame. The model keeps its cells, cursor and
 * colours between calls, so frames must be applied in the order they were made, beginning with the
 * first full one. Escape sequences are split off from plain characters and executed one at a time,
 * and anything outside the expected set fails the test. A separate test looks at the bytes
 * themselves to check how little is sent.
 */
#include "platform/vt_renderer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "platform/transcript.h"

namespace mvx {
namespace {

// A small VT terminal, 25 x 80 with autowrap off, understanding exactly what a
// terminal needs to understand to show the frames: cursor placement, SGR
// colours, erase display, cursor visibility.
class FakeTerminal {
  public:
    struct Cell {
        char ch = ' ';
        int fg = 39;
        int bg = 49;
    };
    FakeTerminal() : cells_(static_cast<std::size_t>(kRows) * kCols) {}

    // The index is left on the final byte of a sequence, so the loop's own increment steps past
    // it. For ESC [10;10H the inner loop collects "10;10" and H goes to command(). A failed ASSERT
    // leaves only this function; the calling test carries on.
    void apply(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char b = bytes[i];
            if (b != '\x1b') {
                ASSERT_GE(b, 0x20) << "raw control byte sent";
                ASSERT_LT(b, 0x7f);
                at(row_, col_) = Cell{b, fg_, bg_};
                // At the last column the cursor stays put, so a further character overwrites
                // column 80 instead of wrapping.
                if (col_ < kCols) ++col_;
                continue;
            }
            ASSERT_LT(i + 1, bytes.size());
            ASSERT_EQ(bytes[++i], '[');
            std::string params;
            while (++i < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[i])) ||
                                          bytes[i] == ';' || bytes[i] == '?'))
                params.push_back(bytes[i]);
            ASSERT_LT(i, bytes.size());
            command(params, bytes[i]);
        }
    }
    const Cell& cell(int r, int c) { return at(r, c); }
    int row() const { return row_; }
    int col() const { return col_; }
    bool cursorVisible() const { return visible_; }

  private:
    // Rows and columns count from 1: with 80 columns, row 2 column 1 is index 80.
    Cell& at(int r, int c) { return cells_[static_cast<std::size_t>((r - 1) * kCols + c - 1)]; }
    static std::vector<int> numbers(const std::string& p) {
        std::vector<int> out;
        std::size_t pos = 0;
        // The <= lets an empty string through once, giving {0}, so a bare ESC[m works as a reset.
        // "10;10" gives {10, 10}: after the second number pos is 6, past the size of 5.
        while (pos <= p.size()) {
            std::size_t end = p.find(';', pos);
            if (end == std::string::npos) end = p.size();
            out.push_back(end > pos ? std::stoi(p.substr(pos, end - pos)) : 0);
            pos = end + 1;
        }
        return out;
    }
    void command(const std::string& params, char final) {
        if (!params.empty() && params[0] == '?') {
            if (params == "?25") visible_ = final == 'h';
            return;
        }
        std::vector<int> n = numbers(params);
        switch (final) {
            case 'H':
                row_ = !n.empty() && n[0] > 0 ? n[0] : 1;
                col_ = n.size() > 1 && n[1] > 0 ? n[1] : 1;
                break;
            case 'm':
                for (int v : n) {
                    if (v == 0)
                        fg_ = 39, bg_ = 49;
                    else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
                        fg_ = v;
                    else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107))
                        bg_ = v;
                    else
                        ADD_FAILURE() << "SGR " << v;
                }
                break;
            case 'J':
                EXPECT_EQ(n[0], 2);
                // Erasing fills with the current colours and leaves the cursor alone, so a frame
                // has to reset its colours before the erase to get default blanks.
                for (Cell& c : cells_) c = Cell{' ', fg_, bg_};
                break;
            default:
                ADD_FAILURE() << "unexpected final " << final;
        }
    }

    std::vector<Cell> cells_;
    int row_ = 1;
    int col_ = 1;
    int fg_ = 39;
    int bg_ = 49;
    bool visible_ = true;
};

void expectShows(FakeTerminal& t, const Screen& s) {
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const Cell& want = s.cell(r, c);
            const FakeTerminal::Cell& got = t.cell(r, c);
            ASSERT_EQ(got.ch, displayChar(want.ch)) << r << "," << c;
            ASSERT_EQ(got.fg, sgrForeground(want.fg)) << r << "," << c;
            ASSERT_EQ(got.bg, sgrBackground(want.bg)) << r << "," << c;
        }
    }
    EXPECT_TRUE(t.cursorVisible());
}

TEST(VtRenderer, ColourNumbersMapToTheTerminalsSixteen) {
    // 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 white, then the bright ones.
    const int fg[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(sgrForeground(c), fg[c]) << c;
        EXPECT_EQ(sgrBackground(c), fg[c] + 10) << c;
    }
}

TEST(VtRenderer, TheTerminalShowsExactlyTheModelAfterEveryFrame) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 gen(7);
    Screen s;
    VtRenderer r;
    FakeTerminal t;
    t.apply(r.frame(s));
    expectShows(t, s);
    for (int round = 0; round < 300; ++round) {
        int ops = std::uniform_int_distribution<int>(1, 6)(gen);
        for (int i = 0; i < ops; ++i) {
            switch (std::uniform_int_distribution<int>(0, 5)(gen)) {
                case 0:
                    s.setColor(static_cast<int>(gen() % 16), static_cast<int>(gen() % 16));
                    break;
                case 1:
                    s.locate(static_cast<int>(gen() % 25) + 1, static_cast<int>(gen() % 80) + 1);
                    break;
                case 2:
                    // Lengths run from 0 to 119, so some texts are longer than a line, and the
                    // characters stay within '!' to 'z'.
                    s.put(std::string(gen() % 120, static_cast<char>('!' + gen() % 90)));
                    break;
                case 3:
                    s.endLine();
                    break;
                case 4:
                    if (gen() % 20 == 0) s.clear();
                    break;
                case 5:
                    s.put("\r\f\x1b");  // control characters never reach the terminal raw
                    break;
            }
        }
        t.apply(r.frame(s));
        expectShows(t, s);
        // After a full line the model's column can stand past 80, where no terminal cursor can be.
        // Row 5 column 81 must show as row 6 column 1; on row 25 there is no next line, so the
        // cursor stays at column 80.
        int want_row = s.column() > kCols && s.row() < kRows ? s.row() + 1 : s.row();
        int want_col = s.column() > kCols ? (s.row() < kRows ? 1 : kCols) : s.column();
        ASSERT_EQ(t.row(), want_row);
        ASSERT_EQ(t.col(), want_col);
    }
}

TEST(VtRenderer, SendsOnlyWhatChanged) {
    Screen s;
    VtRenderer r;
    s.put("Enter Selection ");
    std::string first = r.frame(s);
    // 25 x 80 is 2000 cells, one byte each before any escape sequence.
    EXPECT_GT(first.size(), 2000u);  // all cells
    EXPECT_EQ(r.frame(s), "");       // nothing changed
    s.put("7");
    std::string one = r.frame(s);
    EXPECT_NE(one.find('7'), std::string::npos);
    EXPECT_LT(one.size(), 40u);
    s.locate(10, 10);
    EXPECT_EQ(r.frame(s), "\x1b[10;10H");  // only the cursor moves
    r.invalidate();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.frame(s).rfind("\x1b[0m\x1b[2J", 0), 0u);  // a full redraw starts clean
}

}  // namespace
}  // namespace mvx
