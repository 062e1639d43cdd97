/*
 * Feeds queued answers to the console in place of a keyboard and passes screen events on to a
 * plain transcript, while counters note reads, presents, suspends and resumes.
 */
#include "tests/support/scripted_io.h"

namespace mvx {

ScriptedIO::ScriptedIO(std::vector<std::string> answers)
    : answers_(std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end())) {}

std::optional<std::string> ScriptedIO::readLine(Screen& screen) {
    // An exhausted script returns before anything is echoed or counted, so reads_ covers only
    // answers actually delivered.
    if (answers_.empty()) return std::nullopt;
    std::string answer = std::move(answers_.front());
    answers_.pop_front();
    ++reads_;
    screen.put(answer);
    screen.endLine();
    transcript_.answer(answer);
    return answer;
}

void ScriptedIO::present(const Screen&) {
    ++presents_;
}

void ScriptedIO::onPut(const Screen& screen, std::string_view text) {
    transcript_.put(screen, text);
}

void ScriptedIO::onEndLine(const Screen&) {
    transcript_.endLine();
}

void ScriptedIO::onLocate(const Screen& screen, int row, int col) {
    transcript_.locate(screen, row, col);
}

void ScriptedIO::onClear(const Screen&) {
    transcript_.clear();
}

void ScriptedIO::suspend() {
    ++suspends_;
}

void ScriptedIO::resume(const Screen&) {
    ++resumes_;
}

}  // namespace mvx
