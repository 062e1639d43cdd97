#pragma once
// The print-item rules shared by the screen and the printer: texts, TAB,
// print zones, open or ended lines.
#include <string_view>

namespace mvx {

inline constexpr int kLineWidth = 80;
inline constexpr int kZoneWidth = 14;

class Output {
  public:
    virtual ~Output() = default;
    // Writes text at the print position; past column 80 it continues on the next line.
    virtual void put(std::string_view text) = 0;
    // Ends the line: the print position moves to column 1 of the next line.
    virtual void endLine() = 0;
    // Current print column, 1-based.
    virtual int column() const = 0;

    // TAB(n): blanks up to column n; if already past n, end the line first.
    void tab(int n);
    // The comma of a print list: blanks to the start of the next 14-column zone.
    void zone();
    // Convenience: text then end of line.
    void line(std::string_view text) {
        put(text);
        endLine();
    }
};

}  // namespace mvx
