#pragma once
// One report for every run-time error, then the program carries on after the
// failing action.
#include <functional>
#include <string>

#include "core/app.h"
#include "text/error_table.h"

namespace mvx {

// Writes the report where the cursor stands and waits for ENTER.
void ErrorReport(App& app, int code, int place);

// Runs one action; a run-time error shows the report (its place number being
// the source line of the call, which GCC and Clang both fill in through
// __builtin_LINE) and returns false so the step goes on.
bool attempt(App& app, const std::function<void()>& action, int line = __builtin_LINE());

}  // namespace mvx
