// The location file: any bytes read record by record without a crash or a
// stuck reader, and every record read, written again, reads back the same.
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/fuzz/fuzz_check.h"
#include "text/location_file.h"

namespace {

using mvx::fuzz::asWritten;

struct Outcome {
    std::vector<mvx::LocationRecord> records;  // up to the end record
    bool ended = false;                        // the end record was met
};

// Reads as the location menus do, going on after a faulty line.
Outcome readAll(const std::string& data) {
    mvx::LocationFileReader rd(data);
    Outcome out;
    int last_line = 0;
    for (;;) {
        try {
            mvx::LocationRecord rec = rd.next();
            FUZZ_CHECK(rd.lineNumber() > last_line);
            last_line = rd.lineNumber();
            if (rec.isEnd()) {
                out.ended = true;
                return out;
            }
            // The line ends a record: no field holds a line end or the end mark.
            for (const std::string* t :
                 {&rec.prefix, &rec.country, &rec.continent, &rec.itu_zone, &rec.cq_zone})
                FUZZ_CHECK(t->find_first_of("\r\n\x1a") == std::string::npos);
            out.records.push_back(std::move(rec));
        } catch (const mvx::RuntimeError& e) {
            FUZZ_CHECK(e.code() == mvx::err::kInputPastEnd || e.code() == 13);
            if (rd.lineNumber() == last_line) {
                FUZZ_CHECK(e.code() == mvx::err::kInputPastEnd);  // the data is used up
                return out;
            }
            last_line = rd.lineNumber();
        }
        FUZZ_CHECK(static_cast<std::size_t>(last_line) <= data.size() + 1);
    }
}

std::string writeAll(const std::vector<mvx::LocationRecord>& records) {
    std::string file;
    for (const mvx::LocationRecord& r : records) {
        file += mvx::locationRecordLine(r, mvx::NumberForm::Single);
    }
    return file + mvx::endOfFileRecordLine();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Outcome first = readAll(std::string(mvx::fuzz::asText(data, size)));
    // The records written as the converter writes them read back the same.
    const std::vector<mvx::LocationRecord>& records = first.records;
    const std::string file = writeAll(records);
    const Outcome again = readAll(file);
    FUZZ_CHECK(again.ended);
    FUZZ_CHECK(again.records.size() == records.size());
    bool known_case = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const mvx::LocationRecord& a = records[i];
        const mvx::LocationRecord& b = again.records[i];
        FUZZ_CHECK(b.prefix == asWritten(a.prefix));
        FUZZ_CHECK(mvx::fuzz::sameAfterReading(a.lat_deg, b.lat_deg));
        FUZZ_CHECK(mvx::fuzz::sameAfterReading(a.lon_deg, b.lon_deg));
        FUZZ_CHECK(b.country == asWritten(a.country));
        FUZZ_CHECK(b.continent == asWritten(a.continent));
        FUZZ_CHECK(b.itu_zone == asWritten(a.itu_zone));
        FUZZ_CHECK(b.cq_zone == asWritten(a.cq_zone));
        // The reader keeps single-precision values in its double fields.
        auto text = [](double v) { return mvx::fileNum(static_cast<float>(v)); };
        known_case =
            known_case || text(a.lat_deg) != text(b.lat_deg) || text(a.lon_deg) != text(b.lon_deg);
    }
    // Written once more, the file is the same (a known case changes its number's text).
    FUZZ_CHECK(known_case || writeAll(again.records) == file);
    return 0;
}
