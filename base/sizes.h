#pragma once
// List sizes that the record, the engine and the menus share.
namespace mvx {

// The summary display types: the size of DISPTYPE and DISPREAD, and the
// highest type number.
inline constexpr int kDisplayTypeCount = 8;

// Months of the year: the size of MONTHS and the highest month number.
inline constexpr int kMonthCount = 12;

}  // namespace mvx
