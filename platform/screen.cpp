/*
 * Holds the cells, cursor and current colours of the text screen. Text goes into the cell under
 * the cursor, and a row change past the last row scrolls instead. Colours apply only to cells
 * written or blanked later.
 */
#include "platform/screen.h"

#include <algorithm>

namespace mvx {

Screen::Screen() {
    clear();
}

void Screen::put(std::string_view text) {
    for (char ch : text) {
        // The wrap waits for the next character: col_ rests at 81 after a full row, so 80
        // characters and an endLine() use one row, not two.
        if (col_ > kCols) advanceRow();
        cells_[row_ - 1][col_ - 1] =
            Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
        ++col_;
    }
}

void Screen::advanceRow() {
    col_ = 1;
    if (row_ == kRows) {
        scrollUp();
    } else {
        ++row_;
    }
}

void Screen::endLine() {
    advanceRow();
}

void Screen::scrollUp() {
    for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
    Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    cells_[kRows - 1].fill(blank);
}

void Screen::locate(int r, int c) {
    row_ = std::clamp(r, 1, kRows);
    col_ = std::clamp(c, 1, kCols);
}

void Screen::clear() {
    Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    for (auto& r : cells_) r.fill(blank);
    row_ = 1;
    col_ = 1;
}

void Screen::setColor(int fg, int bg) {
    fg_ = fg & 15;
    bg_ = bg & 15;
}

std::string Screen::rowText(int r) const {
    std::string s;
    s.reserve(kCols);
    for (const Cell& c : cells_[r - 1]) s.push_back(c.ch);
    return s;
}

std::string Screen::rowTrimmed(int r) const {
    std::string s = rowText(r);
    // On a blank row the search gives npos, and npos + 1 is 0, so everything is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace mvx
