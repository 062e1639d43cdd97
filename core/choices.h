#pragma once
// Menu choice numbers that more than one file knows.
#include "base/sizes.h"

namespace mvx {

// The time-menu choice of the 24-hour summary table; TIMECHOICE holds it while
// the summary runs, which is what the summary file and its rows test.
inline constexpr int kSummaryTimeChoice = 28;

}  // namespace mvx
