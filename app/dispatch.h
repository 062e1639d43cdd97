#pragma once
// The flow of the program: every step names the next one; run() follows them
// from start-up until the exit answer of choice 18.
#include "core/app.h"
#include "core/step.h"

namespace mvx {

// Runs one step and returns the step it names.
Step dispatch(App& app, Step step);
// Runs the whole program; returns its exit status. EndOfInput passes through.
int run(App& app);

}  // namespace mvx
