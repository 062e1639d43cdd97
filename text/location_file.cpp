#include "text/location_file.h"

#include "text/record_io.h"
#include "platform/errors.h"

namespace mvx {

namespace {

bool isBlankLine(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

bool LocationFileReader::nextLine(std::string& line) {
    while (pos_ < data_.size() && data_[pos_] != kEofMark) {
        const std::size_t end = data_.find_first_of("\r\n\x1a", pos_);
        const std::size_t stop = end == std::string::npos ? data_.size() : end;
        line.assign(data_, pos_, stop - pos_);
        pos_ = stop;
        // CR LF, LF or CR each end one line.
        if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
        ++line_;
        if (!isBlankLine(line)) return true;
    }
    return false;
}

LocationRecord LocationFileReader::next() {
    std::string line;
    if (!nextLine(line)) throw RuntimeError(err::kInputPastEnd);
    RecordReader items(std::move(line));
    LocationRecord rec;
    rec.prefix = items.readText();
    if (rec.isEnd()) return rec;
    rec.lat_deg = items.readNumber();
    rec.lon_deg = items.readNumber();
    rec.country = items.readText();
    rec.continent = items.readText();
    rec.itu_zone = items.readText();
    rec.cq_zone = items.readText();
    return rec;
}

}  // namespace mvx
