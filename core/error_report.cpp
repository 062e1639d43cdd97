#include "core/error_report.h"

#include <new>
#include <utility>

#include "text/input.h"
#include "text/numtext.h"
#include "platform/errors.h"

namespace mvx {

namespace {

struct ErrorEntry {
    int code;
    const char* text;
};

constexpr ErrorEntry kErrorTexts[] = {
    {2, "SYNTAX ERROR"},
    {3, "RETURN WITHOUT GOSUB"},
    {4, "OUT OF DATA"},
    {5, "ILLEGAL FUNCTION CALL"},
    {6, "OVERFLOW"},
    {7, "OUT OF MEMORY"},
    {9, "SUBSCRIPT OUT OF RANGE"},
    {10, "DUPLICATE DEFINITION"},
    {11, "DIVISION BY ZERO"},
    {13, "TYPE MISMATCH"},
    {14, "OUT OF STRING SPACE"},
    {16, "STRING FORMULA TOO COMPLEX"},
    {19, "NO RESUME"},
    {20, "RESUME WITHOUT ERROR"},
    {24, "DEVICE TIMEOUT"},
    {25, "DEVICE FAULT"},
    {27, "OUT OF PAPER"},
    {39, "CASE ELSE EXPECTED"},
    {40, "VARIABLE REQUIRED"},
    {50, "FIELD OVERFLOW"},
    {51, "INTERNAL ERROR"},
    {52, "BAD FILE NAME OR NUMBER"},
    {53, "FILE NOT FOUND"},
    {54, "BAD FILE MODE"},
    {55, "FILE ALREADY OPEN"},
    {56, "FIELD STATEMENT ACTIVE"},
    {57, "DEVICE I/O ERROR"},
    {58, "FILE ALREADY EXISTS"},
    {59, "BAD RECORD LENGTH"},
    {61, "DISK FULL"},
    {62, "INPUT PAST END OF FILE"},
    {63, "BAD RECORD NUMBER"},
    {64, "BAD FILE NAME"},
    {67, "TOO MANY FILES"},
    {68, "DEVICE UNAVAILABLE"},
    {69, "COMMUNICATION-BUFFER OVERFLOW"},
    {70, "PERMISSION DENIED"},
    {71, "DISK NOT READY"},
    {72, "DISK-MEDIA ERROR"},
    {73, "ADVANCED FEATURE UNAVAILABLE"},
    {74, "RENAME ACROSS DISKS"},
    {75, "PATH/FILE ACCESS ERROR"},
    {76, "PATH NOT FOUND"},
};

constexpr std::string_view kBanner =
    "***** ERROR ***** ERROR ***** ERROR ***** ERROR ***** ERROR ***** ERROR *****";

constexpr int kOutOfMemory = 7;

}  // namespace

std::string errorText(int code) {
    for (const ErrorEntry& e : kErrorTexts)
        if (e.code == code) return e.text;
    return "";
}

void ErrorReport(App& app, int code, int place) {
    Console& con = app.con;
    const std::string text = errorText(code);
    con.line(kBanner);
    con.endLine();
    con.put("Program Line Number for Error Fault is:");
    con.tab(40);
    printNum(con, static_cast<float>(place));
    con.endLine();
    con.put("DOS Error Code for this Error is:");
    con.tab(40);
    printNum(con, static_cast<float>(code));
    con.endLine();
    if (!text.empty()) {
        con.put("The DOS Error Code explanation is:");
        con.tab(41);
        con.line(text);
    }
    con.put("Value of Device Error for MS-DOS Interrupt 24 Device Handler is:  ");
    printNum(con, static_cast<float>(app.device.value));
    con.endLine();
    con.put("Name of Device for MS-DOS Interrupt 24 Device Handler Error is:   ");
    con.line(app.device.name);
    con.endLine();
    con.line(kBanner);
    con.endLine();
    con.put("Hit <ENTER> to continue: ");
    (void)inputText(con);
}

bool attempt(App& app, const std::function<void()>& action, int line) {
    const int place = line;
    int code = 0;
    try {
        action();
        return true;
    } catch (const RuntimeError& e) {
        // The device values stay until the next device error.
        if (e.isDeviceError()) app.device = DeviceStatus{e.deviceValue(), e.deviceName()};
        code = e.code();
    } catch (const std::bad_alloc&) {
        code = kOutOfMemory;
    }
    // The report runs outside the handler, so an error it meets is not nested in one.
    ErrorReport(app, code, place);
    return false;
}

}  // namespace mvx
