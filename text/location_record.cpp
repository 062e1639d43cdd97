#include "text/location_record.h"

#include "text/record_io.h"
#include "platform/errors.h"

namespace mvx {

std::string locationRecordLine(const LocationEntry& e, NumberForm form) {
    RecordWriter w;
    w.text(e.prefix);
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

std::string fileErrorText(int code) {
    switch (code) {
        case err::kFileNotFound:
            return "file not found";
        case err::kPermissionDenied:
            return "permission denied";
        case err::kPathFileAccess:
            return "it is a folder or cannot be used as a file";
        case err::kPathNotFound:
            return "folder not found";
        case err::kBadFileName:
        case err::kBadFileNameOrNumber:
            return "bad file name";
        case err::kDiskFull:
            return "disk full";
        case err::kTooManyFiles:
            return "too many open files";
        case err::kDeviceIoError:
            return "device input/output error";
        default:
            return "error " + std::to_string(code);
    }
}

}  // namespace mvx
