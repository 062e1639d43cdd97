#pragma once
// The comma-separated records of the data files (settings, frequency and
// location files): one reader and one writer for all of them.
#include <string>
#include <string_view>

namespace mvx {

// The DOS end-of-file mark: the data ends there as at the end of the file.
inline constexpr char kEofMark = '\x1a';

// Reads items from the whole text of a file. Items are separated by commas or
// line ends (CR LF, LF or CR); blanks before an item are skipped; a quoted text
// runs to its closing quote, an unquoted one to the next comma or line end
// (trailing blanks dropped).
class RecordReader {
  public:
    explicit RecordReader(std::string data) : data_(std::move(data)) {}

    // True when nothing but blanks and line ends is left, so a file ended by
    // empty lines reads like one ended by its last record.
    bool atEnd() const;
    // The next item as text. Past the end: RuntimeError 62.
    std::string readText();
    // The next item as a decimal number; an empty item is 0. Past the end: 62.
    // An item that is not a number is consumed and gives RuntimeError 13, so the
    // caller may keep the old value and read on.
    float readNumber();

  private:
    std::string nextItem(bool& quoted);

    std::string data_;
    std::size_t pos_ = 0;
};

// Builds one record: texts in double quotes, numbers in the file form,
// commas between items, CR LF at the end of each record.
class RecordWriter {
  public:
    void text(std::string_view s);
    void number(float v);
    // The double-precision file form, for the location-file builder, which
    // writes the latitude and longitude as they were typed.
    void numberDouble(double v);
    void endRecord();
    const std::string& data() const { return data_; }

  private:
    void separator();

    std::string data_;
    bool first_ = true;
};

}  // namespace mvx
