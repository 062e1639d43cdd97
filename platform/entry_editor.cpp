#include "platform/entry_editor.h"

namespace mvx {

EntryEditor::EntryEditor(Screen& screen) : screen_(screen) {
    // A cursor just past column 80 puts the first character at column 1 of the next row.
    start_ = static_cast<long>(screen.row() - 1) * kCols + (screen.column() - 1);
}

void EntryEditor::cellOf(std::size_t i, int& row, int& col) const {
    long at = start_ + static_cast<long>(i);
    row = static_cast<int>(at / kCols) + 1;
    col = static_cast<int>(at % kCols) + 1;
}

bool EntryEditor::type(char ch) {
    if (text_.size() >= kMaxLength) return false;
    // Writing past column 80 of row 25 scrolls the screen: the entry moves up a row.
    if (screen_.row() == kRows && screen_.column() > kCols) start_ -= kCols;
    screen_.put(std::string_view(&ch, 1));
    text_.push_back(ch);
    return true;
}

bool EntryEditor::erase() {
    if (text_.empty()) return false;
    text_.pop_back();
    int row = 0;
    int col = 0;
    cellOf(text_.size(), row, col);
    if (row >= 1 && row <= kRows) {
        screen_.locate(row, col);
        screen_.put(" ");
        screen_.locate(row, col);
    }
    return true;
}

void EntryEditor::kill() {
    while (erase()) {
    }
}

std::string EntryEditor::finish() {
    screen_.endLine();
    return text_;
}

}  // namespace mvx
