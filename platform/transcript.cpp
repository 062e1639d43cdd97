/*
 * Builds the transcript text from print operations. Characters go into the open line at col_, and
 * newLine() moves that line to the finished text. take() may hand out part of an open line, so
 * line_out_ marks where the unsent rest begins, and characters before it must not change.
 */
#include "platform/transcript.h"

#include <algorithm>

namespace mvx {

char displayChar(char ch) {
    auto u = static_cast<unsigned char>(ch);
    if (u >= 0x20 && u < 0x7f) return ch;
    return u < 0x20 || u == 0x7f ? ' ' : '?';
}

void Transcript::newLine() {
    // With "Name? " already taken, line_out_ is 6, so the answer Bob adds only "Bob" here.
    text_.append(line_, line_out_);
    text_.push_back('\n');
    line_.clear();
    line_out_ = 0;
    col_ = 1;
}

void Transcript::padTo(int col) {
    // Only lengthens the line: moving back keeps the text to the right.
    if (static_cast<int>(line_.size()) < col - 1)
        line_.resize(static_cast<std::size_t>(col - 1), ' ');
    col_ = col;
}

void Transcript::writeChar(char ch) {
    padTo(col_);
    const auto at = static_cast<std::size_t>(col_ - 1);
    if (at < line_.size()) {
        line_[at] = displayChar(ch);
    } else {
        line_.push_back(displayChar(ch));
    }
    ++col_;
}

void Transcript::put(const Screen& screen, std::string_view text) {
    // The model's column decides where the text wraps, as on the screen.
    int model_col = screen.column();
    for (char ch : text) {
        if (model_col > kCols) {
            newLine();
            model_col = 1;
        }
        writeChar(ch);
        ++model_col;
    }
}

void Transcript::endLine() {
    newLine();
}

void Transcript::locate(const Screen& screen, int row, int col) {
    row = std::clamp(row, 1, kRows);
    col = std::clamp(col, 1, kCols);
    const bool same_row = row == screen.row() && screen.column() <= kCols;
    // Writing over the open line is possible only where it was not handed out yet.
    const bool over_open_line = same_row && static_cast<std::size_t>(col - 1) >= line_out_;
    // With 6 characters handed out, column 7 on the same row can still be written, but column 3
    // needs a new line.
    if (!over_open_line && !atLineStart()) newLine();
    padTo(col);
}

void Transcript::clear() {
    if (!atLineStart()) newLine();
    newLine();
}

void Transcript::answer(std::string_view text) {
    for (char ch : text) writeChar(ch);
    newLine();
}

std::string Transcript::text() const {
    return text_ + line_.substr(line_out_);
}

std::string Transcript::take() {
    std::string out = std::move(text_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    text_.clear();
    out.append(line_, line_out_);
    line_out_ = line_.size();
    return out;
}

}  // namespace mvx
