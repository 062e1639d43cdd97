/*
 * Builds location file lines as strings for the caller to write: one per entry, and a fixed
 * closing line.
 */
#include "text/location_record.h"

#include "platform/errors.h"
#include "text/record_io.h"

namespace mvx {

std::string locationRecordLine(const LocationEntry& e, NumberForm form) {
    RecordWriter w;
    w.text(e.prefix);
    // Fields carry no names, so their order alone tells latitude from longitude on reading.
    for (double v : {e.lat_deg, e.lon_deg}) {
        if (form == NumberForm::Double) {
            w.numberDouble(v);
        } else {
            w.number(static_cast<float>(v));
        }
    }
    for (const std::string* text : {&e.country, &e.continent, &e.itu_zone, &e.cq_zone})
        w.text(*text);
    w.endRecord();
    return w.data();
}

std::string endOfFileRecordLine() {
    return "\"EOF\",\"0\",\"0\",\"END OF VEXO FILE\",\"EOF\",\"EOF\",\"EOF\"\r\n";
}

}  // namespace mvx
