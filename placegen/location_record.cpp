#include "placegen/location_record.h"

#include <string_view>

#include "main/numtext.h"
#include "platform/errors.h"

namespace mvx {

namespace {

void quoted(std::string& out, std::string_view text) {
    out += '"';
    // A quote or a line end would end the field or the record early, and the
    // DOS end-of-file mark would end the whole file for the reader: they are
    // written as an apostrophe and blanks.
    for (char c : text) {
        if (c == '"') {
            out += '\'';
        } else if (c == '\r' || c == '\n' || c == '\x1a') {
            out += ' ';
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string number(double v, NumberForm form) {
    if (v == 0) v = 0;  // never "-0"
    return form == NumberForm::Double ? fileNumDouble(v) : fileNum(static_cast<float>(v));
}

}  // namespace

std::string locationRecordLine(const LocationEntry& e, NumberForm form) {
    std::string line;
    quoted(line, e.prefix);
    line += ',' + number(e.lat_deg, form) + ',' + number(e.lon_deg, form);
    for (const std::string* text : {&e.country, &e.continent, &e.itu_zone, &e.cq_zone}) {
        line += ',';
        quoted(line, *text);
    }
    return line + "\r\n";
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
