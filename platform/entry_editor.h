#pragma once
// The entry being typed at a prompt, echoed into the screen model at the
// cursor, so that the model stays the truth of what the terminal shows.
// Backspace removes the last character also across a wrapped row and after
// the echo scrolled the screen.
#include <cstddef>
#include <string>

#include "platform/screen.h"

namespace mvx {

class EntryEditor {
  public:
    // The longest entry the keyboard takes, as a line-input buffer of old; it
    // keeps an entry within a few rows, so its start never scrolls off the top.
    static constexpr std::size_t kMaxLength = 255;

    explicit EntryEditor(Screen& screen);

    // Echoes one printable character; false (nothing changes) when the entry is full.
    bool type(char ch);
    // Removes the last character from the entry and the screen; false when empty.
    bool erase();
    // Removes the whole entry.
    void kill();
    // ENTER: the cursor moves to column 1 of the next row; returns the entry.
    std::string finish();

    const std::string& text() const { return text_; }

  private:
    // Cell of character i of the entry (1-based row may be < 1 only in theory).
    void cellOf(std::size_t i, int& row, int& col) const;

    Screen& screen_;
    std::string text_;
    // Where the first character goes, as a 0-based offset from row 1, column 1;
    // moves up one row each time the echo scrolls the screen.
    long start_ = 0;
};

}  // namespace mvx
