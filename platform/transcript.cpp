#include "platform/transcript.h"

#include <algorithm>

namespace mvx {

char displayChar(char ch) {
    auto u = static_cast<unsigned char>(ch);
    if (u >= 0x20 && u < 0x7f) return ch;
    return u < 0x20 || u == 0x7f ? ' ' : '?';
}

void Transcript::newLine() {
    text_.push_back('\n');
    col_ = 1;
}

void Transcript::put(const Screen& screen, std::string_view text) {
    // The model's column decides where the text wraps, as on the screen.
    int model_col = screen.column();
    for (char ch : text) {
        if (model_col > kCols) {
            newLine();
            model_col = 1;
        }
        text_.push_back(displayChar(ch));
        ++col_;
        ++model_col;
    }
}

void Transcript::endLine() {
    newLine();
}

void Transcript::locate(const Screen& screen, int row, int col) {
    row = std::clamp(row, 1, kRows);
    col = std::clamp(col, 1, kCols);
    bool same_row = row == screen.row() && screen.column() <= kCols;
    if (!(same_row && col >= col_) && !atLineStart()) newLine();
    if (col > col_) {
        text_.append(static_cast<std::size_t>(col - col_), ' ');
        col_ = col;
    }
}

void Transcript::clear() {
    if (!atLineStart()) newLine();
    newLine();
}

void Transcript::answer(std::string_view text) {
    for (char ch : text) text_.push_back(displayChar(ch));
    newLine();
}

std::string Transcript::take() {
    std::string out = text_.substr(taken_);
    taken_ = text_.size();
    return out;
}

}  // namespace mvx
