#pragma once
// The real terminal: raw keyboard, the alternate screen, the model drawn with
// VT/ANSI sequences, line entry with editing. Ctrl-C, SIGINT, SIGTERM and
// SIGHUP restore the terminal and end the program through Interrupted.
// Ctrl-Z and SIGTSTP restore the terminal and stop the job; when it is
// continued, the terminal is taken again and the screen redrawn.
//
// The signals are blocked for the whole life of the object and read through a
// signalfd polled together with the keyboard, so no handler and no global
// state are needed: the program only waits at its prompts, and a signal that
// comes during a short computation is taken at the next prompt.
#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/vt_renderer.h"

namespace mvx {

// The request shown while the window is smaller than 80 x 25: the longest
// wording that fits in `cols` columns, always with the size it has now.
std::string tooSmallText(int cols, int rows);

class TtyIO : public ConsoleIO {
  public:
    // Takes the terminal on in_fd/out_fd; throws RuntimeError when they are
    // not a terminal or the modes cannot be set.
    TtyIO(int in_fd, int out_fd);
    ~TtyIO() override;
    TtyIO(const TtyIO&) = delete;
    TtyIO& operator=(const TtyIO&) = delete;

    // Throws Interrupted (status 128 + signal; 130 for Ctrl-C). Once
    // interrupted, the terminal is restored and every later read throws again.
    std::optional<std::string> readLine(Screen& screen) override;
    void present(const Screen& screen) override;
    void suspend() override;
    void resume(const Screen& screen) override;

  private:
    void enter();
    void leave();
    void updateSize();
    void send(const std::string& bytes);
    // Takes one pending signal; true when it ends the program (status_ set).
    bool takeSignal(const Screen& screen);
    [[noreturn]] void interrupt(int status);
    // Job control: hands the terminal back, stops the job, and takes the
    // terminal again once the job is continued.
    void stopJob(const Screen& screen);

    int in_;
    int out_;
    int signal_fd_ = -1;
    termios saved_{};
    sigset_t old_mask_{};
    bool active_ = false;  // raw mode and alternate screen in force
    bool too_small_ = false;
    int status_ = 0;           // non-zero once interrupted
    std::string typed_ahead_;  // bytes read after an ENTER, kept for the next entry
    VtRenderer renderer_;
    KeyDecoder decoder_;
};

}  // namespace mvx
