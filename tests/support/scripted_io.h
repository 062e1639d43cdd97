#pragma once
// A console for tests: answers in, the screen model (and a plain transcript)
// out. Each answer is echoed into the screen at the cursor and ended with
// ENTER, exactly as a typed entry would be.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/transcript.h"

namespace mvx {

class ScriptedIO : public ConsoleIO {
  public:
    explicit ScriptedIO(std::vector<std::string> answers = {});

    // The next answer; nullopt once they are used up (Console::readEntry then
    // throws EndOfInput).
    std::optional<std::string> readLine(Screen& screen) override;
    void present(const Screen& screen) override;
    void onPut(const Screen& screen, std::string_view text) override;
    void onEndLine(const Screen& screen) override;
    void onLocate(const Screen& screen, int row, int col) override;
    void onClear(const Screen& screen) override;
    void suspend() override;
    void resume(const Screen& screen) override;

    // Appends more answers to the script.
    void add(std::string answer) { answers_.push_back(std::move(answer)); }
    // Answers not read yet.
    std::size_t remaining() const { return answers_.size(); }
    // Everything printed and answered so far, as the plain console writes it.
    std::string transcript() const { return transcript_.text(); }
    // How many entries were read, how often the screen was shown, and how
    // often the terminal was handed over (to a command shell) and taken back.
    int readCount() const { return reads_; }
    int presentCount() const { return presents_; }
    int suspendCount() const { return suspends_; }
    int resumeCount() const { return resumes_; }

  private:
    std::deque<std::string> answers_;
    Transcript transcript_;
    int reads_ = 0;
    int presents_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
};

}  // namespace mvx
