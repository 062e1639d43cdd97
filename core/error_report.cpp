#include "core/error_report.h"

#include <new>
#include <utility>

#include "platform/errors.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx {

namespace {

constexpr std::string_view kBanner =
    "***** ERROR ***** ERROR ***** ERROR ***** ERROR ***** ERROR ***** ERROR *****";

}  // namespace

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
        code = err::kOutOfMemory;
    }
    // The report runs outside the handler, so an error it meets is not nested in one.
    ErrorReport(app, code, place);
    return false;
}

}  // namespace mvx
