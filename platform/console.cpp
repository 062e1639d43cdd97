#include "platform/console.h"

#include "platform/errors.h"

namespace mvx {

void Console::put(std::string_view text) {
    io_.onPut(screen_, text);
    screen_.put(text);
}

void Console::endLine() {
    io_.onEndLine(screen_);
    screen_.endLine();
}

void Console::locate(int r, int c) {
    io_.onLocate(screen_, r, c);
    screen_.locate(r, c);
}

void Console::clear() {
    io_.onClear(screen_);
    screen_.clear();
}

std::string Console::readEntry() {
    io_.present(screen_);
    std::optional<std::string> line = io_.readLine(screen_);
    if (!line) throw EndOfInput();
    return *line;
}

void Console::handOver(const std::function<void()>& outside) {
    io_.present(screen_);
    io_.suspend();
    // The terminal is taken back however the outside work ends; a failure to take
    // it back is reported after the work's own failure has been dealt with.
    try {
        outside();
    } catch (...) {
        try {
            io_.resume(screen_);
        } catch (...) {
        }
        throw;
    }
    io_.resume(screen_);
}

}  // namespace mvx
