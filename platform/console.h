#pragma once
// The console the program talks to: the screen model plus whatever sits behind
// it (a real terminal, a plain stream, or a test script).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/output.h"
#include "platform/screen.h"

namespace mvx {

class ConsoleIO {
  public:
    virtual ~ConsoleIO() = default;
    // Reads one entry, echoing it into the screen at the cursor; ENTER moves the
    // cursor to column 1 of the next row. nullopt when input has ended.
    virtual std::optional<std::string> readLine(Screen& screen) = 0;
    // Shows the model; a terminal sends only what changed.
    virtual void present(const Screen& /*screen*/) {}
    // Hooks for a plain transcript that follows the print operations.
    virtual void onPut(const Screen& /*screen*/, std::string_view /*text*/) {}
    virtual void onEndLine(const Screen& /*screen*/) {}
    virtual void onLocate(const Screen& /*screen*/, int /*row*/, int /*col*/) {}
    virtual void onClear(const Screen& /*screen*/) {}
    // Hands the terminal back (before a command shell) and takes it again.
    virtual void suspend() {}
    virtual void resume(const Screen& /*screen*/) {}
};

class Console : public Output {
  public:
    explicit Console(ConsoleIO& io) : io_(io) {}

    void put(std::string_view text) override;
    void endLine() override;
    int column() const override { return screen_.column(); }

    int row() const { return screen_.row(); }
    void locate(int r, int c);
    void clear();
    void setColor(int fg, int bg) { screen_.setColor(fg, bg); }

    // One raw entry as typed (no parsing); throws EndOfInput when input has ended.
    std::string readEntry();
    // Hands the terminal over while `outside` runs (a command shell), then
    // takes it back and redraws the screen, also when `outside` throws.
    void handOver(const std::function<void()>& outside);

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    ConsoleIO& io() { return io_; }

  private:
    ConsoleIO& io_;
    Screen screen_;
};

}  // namespace mvx
