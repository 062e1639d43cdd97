#pragma once
// What a step works with: the one record, the console, the printer and the
// machine services. Tests build one with a scripted console.
#include <string>

#include "core/current_variables.h"
#include "platform/console.h"
#include "platform/printer.h"
#include "platform/system.h"

namespace mvx {

// Status of the last failed device operation, shown by the error report.
struct DeviceStatus {
    int value = 0;
    std::string name;
};

struct App {
    CurrentVariables& cv;
    Console& con;
    Printer& prn;
    const Clock& clock;
    Shell& shell;
    DeviceStatus device{};
};

}  // namespace mvx
