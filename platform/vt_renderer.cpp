#include "platform/vt_renderer.h"

#include "platform/transcript.h"

namespace mvx {
namespace {

int ansiOrder(int colour) {
    return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

}  // namespace

int sgrForeground(int colour) {
    colour &= 15;
    return (colour >= 8 ? 90 : 30) + ansiOrder(colour);
}

int sgrBackground(int colour) {
    colour &= 15;
    return (colour >= 8 ? 100 : 40) + ansiOrder(colour);
}

void VtRenderer::moveTo(std::string& out, int row, int col) {
    if (row == cursor_row_ && col == cursor_col_) return;
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
    cursor_row_ = row;
    cursor_col_ = col;
}

void VtRenderer::colours(std::string& out, int fg, int bg) {
    if (fg == sgr_fg_ && bg == sgr_bg_) return;
    out += "\x1b[0;" + std::to_string(sgrForeground(fg)) + ";" + std::to_string(sgrBackground(bg)) +
           "m";
    sgr_fg_ = fg;
    sgr_bg_ = bg;
}

std::string VtRenderer::frame(const Screen& screen) {
    std::string out;
    if (!valid_) {
        // Outside the 80 x 25 area the terminal keeps its own colours.
        out += "\x1b[0m\x1b[2J";
        sgr_fg_ = sgr_bg_ = -1;
        cursor_row_ = cursor_col_ = 0;
    }
    std::string cells;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const Cell& cell = screen.cell(r, c);
            Cell& old = last_[r - 1][c - 1];
            if (valid_ && cell == old) continue;
            moveTo(cells, r, c);
            colours(cells, cell.fg, cell.bg);
            cells.push_back(displayChar(cell.ch));
            old = cell;
            // Autowrap is off, so after column 80 the cursor stays on it.
            cursor_col_ = c < kCols ? c + 1 : 0;
        }
    }
    valid_ = true;
    // The terminal cursor stands where the next character will appear.
    int row = screen.row();
    int col = screen.column();
    if (col > kCols) {
        if (row < kRows) {
            ++row;
            col = 1;
        } else {
            col = kCols;
        }
    }
    if (cells.empty() && out.empty() && row == cursor_row_ && col == cursor_col_) return {};
    if (!cells.empty()) out += "\x1b[?25l" + cells;
    moveTo(out, row, col);
    if (!cells.empty()) out += "\x1b[?25h";
    return out;
}

}  // namespace mvx
