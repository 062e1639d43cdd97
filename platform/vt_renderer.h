#pragma once
// Draws the screen model on a VT/ANSI terminal, in its top-left 80 x 25
// cells. It keeps the last frame it sent and sends only the cells that
// changed since, then places the terminal cursor at the model's cursor.
// Pure: it returns the bytes; the terminal code writes them.
#include <array>
#include <string>

#include "platform/screen.h"

namespace mvx {

// SGR numbers for the sixteen text colours. The text colours count blue,
// green, red as bits 1, 2, 4; the terminal's order has red and blue swapped.
int sgrForeground(int colour);
int sgrBackground(int colour);

class VtRenderer {
  public:
    // The bytes that bring the terminal from the last frame to this one
    // (empty when nothing changed).
    std::string frame(const Screen& screen);
    // The terminal's contents are unknown (first frame, resize, after a
    // command shell): the next frame clears the terminal and sends every cell.
    void invalidate() { valid_ = false; }

  private:
    void moveTo(std::string& out, int row, int col);
    void colours(std::string& out, int fg, int bg);

    std::array<std::array<Cell, kCols>, kRows> last_{};
    bool valid_ = false;
    int cursor_row_ = 0;  // where the terminal cursor stands; 0 unknown
    int cursor_col_ = 0;
    int sgr_fg_ = -1;  // colours the terminal writes with; -1 unknown
    int sgr_bg_ = -1;
};

}  // namespace mvx
