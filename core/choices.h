#pragma once
// Menu choice numbers and list sizes that more than one file knows.
namespace mvx {

// The time-menu choice of the 24-hour summary table; TIMECHOICE holds it while
// the summary runs, which is what the summary file and its rows test.
inline constexpr int kSummaryTimeChoice = 28;

// The summary display types: the size of DISPTYPE and DISPREAD, and the
// highest type number.
inline constexpr int kDisplayTypeCount = 8;

// Months of the year: the size of MONTHS and the highest month number.
inline constexpr int kMonthCount = 12;

}  // namespace mvx
