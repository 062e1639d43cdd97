#pragma once
// The 25 x 80 text screen as a model: cells with colours, a cursor, scrolling.
// Everything the program shows is drawn here first; a terminal only mirrors it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/output.h"

namespace mvx {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
    char ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

class Screen : public Output {
  public:
    Screen();

    void put(std::string_view text) override;
    void endLine() override;
    int column() const override { return col_; }

    int row() const { return row_; }
    // Places the cursor at row r, column c (both 1-based, clamped to the screen).
    void locate(int r, int c);
    // Fills the screen with blanks in the current background; cursor to 1,1.
    void clear();
    void setColor(int fg, int bg);
    int fg() const { return fg_; }
    int bg() const { return bg_; }

    const Cell& cell(int r, int c) const { return cells_[r - 1][c - 1]; }
    // Row r as 80 characters, for tests and the plain renderer.
    std::string rowText(int r) const;
    // Row r without trailing blanks.
    std::string rowTrimmed(int r) const;

  private:
    void scrollUp();
    void advanceRow();

    std::array<std::array<Cell, kCols>, kRows> cells_{};
    int row_ = 1;
    int col_ = 1;
    int fg_ = 7;
    int bg_ = 0;
};

}  // namespace mvx
