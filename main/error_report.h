#pragma once
// One report for every run-time error, then the program carries on after the
// failing action.
#include <functional>
#include <source_location>
#include <string>

#include "main/app.h"

namespace mvx {

// Explanation text of an error number; empty when the number has none.
std::string errorText(int code);

// Writes the report where the cursor stands and waits for ENTER.
void ErrorReport(App& app, int code, int place);

// Runs one action; a run-time error shows the report (its place number being
// the source line of the call) and returns false so the step goes on.
bool attempt(App& app, const std::function<void()>& action,
             std::source_location where = std::source_location::current());

}  // namespace mvx
