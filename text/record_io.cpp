#include "text/record_io.h"

#include <optional>

#include "platform/errors.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

bool RecordReader::atEnd() const {
    for (std::size_t i = pos_; i < data_.size(); ++i) {
        const char c = data_[i];
        if (c == kEofMark) return true;
        if (!isBlank(c) && !isLineEnd(c)) return false;
    }
    return true;
}

std::string RecordReader::nextItem(bool& quoted) {
    // Blanks and line ends before an item belong to no item.
    while (pos_ < data_.size() && (isBlank(data_[pos_]) || isLineEnd(data_[pos_]))) ++pos_;
    if (pos_ >= data_.size() || data_[pos_] == kEofMark) throw RuntimeError(err::kInputPastEnd);

    std::string item;
    quoted = data_[pos_] == '"';
    if (quoted) {
        ++pos_;
        while (pos_ < data_.size() && data_[pos_] != '"' && data_[pos_] != kEofMark)
            item += data_[pos_++];
        if (pos_ < data_.size() && data_[pos_] == '"') ++pos_;
        // Anything between the closing quote and the separator is not part of the item.
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_]) &&
               data_[pos_] != kEofMark)
            ++pos_;
    } else {
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_]) &&
               data_[pos_] != kEofMark)
            item += data_[pos_++];
        while (!item.empty() && isBlank(item.back())) item.pop_back();
    }
    // Consume the separator: a comma, or one line end (CR LF counts as one).
    if (pos_ < data_.size()) {
        if (data_[pos_] == '\r') {
            ++pos_;
            if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
        } else if (data_[pos_] == ',' || data_[pos_] == '\n') {
            ++pos_;
        }
    }
    return item;
}

std::string RecordReader::readText() {
    bool quoted = false;
    return nextItem(quoted);
}

float RecordReader::readNumber() {
    bool quoted = false;
    const std::string item = nextItem(quoted);
    std::optional<double> v = parseNumberEntry(item);
    if (!v) throw RuntimeError(err::kTypeMismatch);
    return static_cast<float>(*v);
}

void RecordWriter::separator() {
    if (!first_) data_ += ',';
    first_ = false;
}

void RecordWriter::text(std::string_view s) {
    separator();
    data_ += '"';
    // A quote or a line end inside a text would end the item or the record
    // early and corrupt every field after it, and the end-of-file mark would end
    // the whole file for the reader; they are written as an apostrophe and
    // blanks instead.
    for (char c : s) {
        if (c == '"') {
            data_ += '\'';
        } else if (isLineEnd(c) || c == kEofMark) {
            data_ += ' ';
        } else {
            data_ += c;
        }
    }
    data_ += '"';
}

void RecordWriter::number(float v) {
    separator();
    data_ += fileNum(v);
}

void RecordWriter::numberDouble(double v) {
    separator();
    data_ += fileNumDouble(v);
}

void RecordWriter::endRecord() {
    data_ += "\r\n";
    first_ = true;
}

}  // namespace mvx
