#include "platform/output.h"

#include <string>

namespace mvx {

void Output::tab(int n) {
    if (n < 1) n = 1;
    if (column() > n) endLine();
    if (column() < n) put(std::string(static_cast<std::size_t>(n - column()), ' '));
}

void Output::zone() {
    // Next zone starts at 1 + 14k; a line end comes first when none is left on the line.
    int next = ((column() - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    if (next > kLineWidth) {
        endLine();
        return;
    }
    put(std::string(static_cast<std::size_t>(next - column()), ' '));
}

}  // namespace mvx
