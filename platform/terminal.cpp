#include "platform/terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/errors.h"
#include "platform/tty_io.h"

namespace mvx {

std::unique_ptr<ConsoleIO> makeConsoleIO() {
    // A terminal that declares itself dumb (an editor's shell buffer) gets plain lines.
    const char* term = std::getenv("TERM");
    bool dumb = term != nullptr && std::string_view(term) == "dumb";
    if (!dumb && ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0) {
        try {
            return std::make_unique<TtyIO>(STDIN_FILENO, STDOUT_FILENO);
        } catch (const RuntimeError&) {
            // A terminal that refuses its modes still serves as a plain stream.
        }
    }
    return std::make_unique<StreamIO>(std::cin, std::cout);
}

}  // namespace mvx
