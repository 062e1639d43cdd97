// The location-file builder's entry point.
#include <iostream>
#include <memory>

#include "placegen/placegen.h"
#include "platform/terminal.h"

int main() {
    mvx::PlacegenResult result;
    {
        std::unique_ptr<mvx::ConsoleIO> io = mvx::makeConsoleIO();
        mvx::Console con(*io);
        result = mvx::runPlacegen(con);
        // The console is closed here, so the terminal is restored before the note.
    }
    if (!result.note.empty()) std::cerr << "placegen: " << result.note << '\n';
    return result.status;
}
