// The location-file builder's entry point.
#include <iostream>
#include <memory>
#include <optional>

#include "placegen/placegen.h"
#include "platform/command_line.h"
#include "platform/terminal.h"

namespace {

constexpr const char* kHelp =
    "Usage: placegen [--help | --version]\n"
    "Builds a location file for hfp_mvx by hand: asks for the file name, then for\n"
    "each entry its prefix, latitude, longitude (west positive), country,\n"
    "continent, ITU zone and CQ zone; ENTER alone at the prefix ends the file.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
    if (std::optional<int> done = mvx::handleOptions(
            {"placegen", kHelp, false}, {argv + 1, argv + argc}, false, std::cout, std::cerr))
        return *done;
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
