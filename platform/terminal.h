#pragma once
// The console behind the program: a real terminal when both standard input
// and standard output are terminals, else a plain stream (scripts, pipes).
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/transcript.h"

namespace mvx {

// A terminal (TtyIO) when stdin and stdout are both terminals, TERM is not
// "dumb" and the terminal can be set up; otherwise plain lines on
// stdin/stdout (StreamIO).
std::unique_ptr<ConsoleIO> makeConsoleIO();

// Plain mode: answers are read line by line (a trailing CR is dropped), and
// the output is a readable transcript without any escape sequence (see
// Transcript), flushed before every read and when the console ends.
class StreamIO : public ConsoleIO {
  public:
    StreamIO(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
    ~StreamIO() override;
    StreamIO(const StreamIO&) = delete;
    StreamIO& operator=(const StreamIO&) = delete;

    std::optional<std::string> readLine(Screen& screen) override;
    void present(const Screen& screen) override;
    void onPut(const Screen& screen, std::string_view text) override;
    void onEndLine(const Screen& screen) override;
    void onLocate(const Screen& screen, int row, int col) override;
    void onClear(const Screen& screen) override;
    void suspend() override;

  private:
    void flush();

    std::istream& in_;
    std::ostream& out_;
    Transcript transcript_;
};

}  // namespace mvx
