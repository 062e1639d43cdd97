#pragma once
// What a step works with: the one record, the console, the printer and the
// machine services. Tests build one with a scripted console.
#include <optional>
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

// A settings file the start-up reads: the file at `path`, or `text` in its
// place when given (a program that carries the delivered files inside itself).
struct FileSource {
    std::string path;
    std::optional<std::string> text;
};

struct App {
    CurrentVariables& cv;
    Console& con;
    Printer& prn;
    const Clock& clock;
    Shell& shell;
    DeviceStatus device{};
    // HFP_MVX.DEF and MVX_DISP.DEF of the current folder unless another
    // program starting up the same way names others.
    FileSource settings{"HFP_MVX.DEF", std::nullopt};
    FileSource displayTypes{"MVX_DISP.DEF", std::nullopt};
};

}  // namespace mvx
