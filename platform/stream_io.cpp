/*
 * Runs the console over plain streams. The on... hooks pass print operations to the transcript,
 * and flush() moves what it has gathered to the output. Reading flushes first, so the prompt is
 * out before the wait.
 */
#include <istream>
#include <ostream>

#include "platform/terminal.h"

namespace mvx {

StreamIO::~StreamIO() {
    flush();
}

void StreamIO::flush() {
    out_ << transcript_.take();
    out_.flush();
}

std::optional<std::string> StreamIO::readLine(Screen& screen) {
    flush();
    std::string line;
    // Fails only when nothing was read: a last line without a line end still counts.
    if (!std::getline(in_, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    screen.put(line);
    screen.endLine();
    // The screen only updates its cells, so the transcript needs the answer separately.
    transcript_.answer(line);
    flush();
    return line;
}

void StreamIO::present(const Screen&) {
    flush();
}

void StreamIO::onPut(const Screen& screen, std::string_view text) {
    transcript_.put(screen, text);
}

void StreamIO::onEndLine(const Screen&) {
    transcript_.endLine();
}

void StreamIO::onLocate(const Screen& screen, int row, int col) {
    transcript_.locate(screen, row, col);
}

void StreamIO::onClear(const Screen&) {
    transcript_.clear();
}

// A command shell shares the same output: what was printed must come first.
void StreamIO::suspend() {
    flush();
}

}  // namespace mvx
