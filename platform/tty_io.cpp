#include "platform/tty_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/entry_editor.h"
#include "platform/errors.h"
#include "platform/write_all.h"

namespace mvx {
namespace {

// How long a lone ESC waits for the rest of a sequence before it is dropped.
constexpr int kEscapeWaitMs = 50;

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGWINCH);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    return set;
}

// Takes any pending signal of `which` without waiting.
void dropPending(std::initializer_list<int> which) {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : which) sigaddset(&set, sig);
    const timespec now{};
    while (::sigtimedwait(&set, nullptr, &now) > 0) {
    }
}

}  // namespace

std::string tooSmallText(int cols, int rows) {
    const std::string c = std::to_string(cols);
    const std::string r = std::to_string(rows);
    const std::string texts[] = {
        "Please enlarge this window: the program needs 80 x 25, it is " + c + " x " + r + ".",
        "Please enlarge the window to 80 x 25 (now " + c + " x " + r + ").",
        "Enlarge to 80 x 25 (now " + c + " x " + r + ")",
    };
    for (const std::string& t : texts)
        if (static_cast<int>(t.size()) <= cols) return t;
    return "Need 80x25 (" + c + "x" + r + ")";
}

TtyIO::TtyIO(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {
    if (::isatty(in_) == 0 || ::isatty(out_) == 0 || ::tcgetattr(in_, &saved_) != 0)
        throw RuntimeError(err::kDeviceUnavailable);
    sigset_t set = endingSignals();
    ::sigprocmask(SIG_BLOCK, &set, &old_mask_);
    signal_fd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signal_fd_ < 0) {
        ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
        throw RuntimeError(err::kDeviceUnavailable);
    }
    try {
        enter();
    } catch (...) {
        ::close(signal_fd_);
        ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
        throw;
    }
}

TtyIO::~TtyIO() {
    leave();
    ::close(signal_fd_);
    // The terminal is already restored, so a signal still pending may now end
    // the program in its own way.
    ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}

void TtyIO::send(const std::string& bytes) {
    // A terminal that is gone, or stays full, cannot show anything more.
    (void)writeAll(out_, bytes);
}

void TtyIO::enter() {
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(in_, TCSADRAIN, &raw) != 0) throw RuntimeError(err::kDeviceUnavailable);
    active_ = true;
    // Alternate screen, no autowrap (a cell in column 80 must not move the cursor on).
    send("\x1b[?1049h\x1b[?7l\x1b[0m\x1b[2J");
    renderer_.invalidate();
    too_small_ = false;
    updateSize();
}

void TtyIO::leave() {
    if (!active_) return;
    active_ = false;
    send("\x1b[0m\x1b[?25h\x1b[r\x1b[?7h\x1b[?1049l");
    ::tcsetattr(in_, TCSADRAIN, &saved_);
}

void TtyIO::updateSize() {
    winsize ws{};
    bool small = false;
    if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col != 0 && ws.ws_row != 0)
        small = ws.ws_col < kCols || ws.ws_row < kRows;
    // After any resize the terminal may have reflowed what it showed.
    renderer_.invalidate();
    if (small) send("\x1b[0m\x1b[2J\x1b[H" + tooSmallText(ws.ws_col, ws.ws_row));
    too_small_ = small;
}

void TtyIO::present(const Screen& screen) {
    if (!active_ || too_small_) return;
    send(renderer_.frame(screen));
}

void TtyIO::suspend() {
    leave();
}

void TtyIO::resume(const Screen& screen) {
    if (status_ != 0 || active_) return;
    // A stop asked for while the shell had the terminal was the shell's.
    dropPending({SIGTSTP, SIGCONT});
    enter();
    present(screen);
}

void TtyIO::interrupt(int status) {
    status_ = status;
    leave();
    throw Interrupted(status);
}

void TtyIO::stopJob(const Screen& screen) {
    leave();
    // The whole job stops, as for Ctrl-Z in a cooked terminal, by the signal's
    // default action: SIGTSTP is blocked for the signalfd, so it is let through
    // for this moment only, and the process stays here until continued. (A job
    // without job control, an orphaned process group, does not stop at all.)
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::kill(0, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    ::sigprocmask(SIG_BLOCK, &tstp, nullptr);
    dropPending({SIGCONT});
    // What the terminal was set to meanwhile is what the exit restores.
    (void)::tcgetattr(in_, &saved_);
    enter();
    present(screen);
}

bool TtyIO::takeSignal(const Screen& screen) {
    signalfd_siginfo info{};
    while (::read(signal_fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (info.ssi_signo == SIGWINCH) {
            updateSize();
            present(screen);
        } else if (info.ssi_signo == SIGTSTP) {
            stopJob(screen);
        } else if (info.ssi_signo == SIGCONT) {
            // Continued after a stop the program could not see (SIGSTOP): the
            // terminal may have been reset meanwhile, so it is set up afresh.
            if (active_) {
                active_ = false;
                enter();
                present(screen);
            }
        } else {
            status_ = 128 + static_cast<int>(info.ssi_signo);
            return true;
        }
    }
    return false;
}

std::optional<std::string> TtyIO::readLine(Screen& screen) {
    if (status_ != 0) throw Interrupted(status_);
    EntryEditor editor(screen);
    present(screen);
    for (;;) {
        if (takeSignal(screen)) interrupt(status_);
        // Bytes typed ahead of this prompt come first.
        while (!typed_ahead_.empty()) {
            char byte = typed_ahead_.front();
            typed_ahead_.erase(0, 1);
            std::optional<Key> key = decoder_.feed(byte);
            if (!key) continue;
            switch (key->kind) {
                case Key::Kind::Char:
                    editor.type(key->ch);
                    break;
                case Key::Kind::Backspace:
                    editor.erase();
                    break;
                case Key::Kind::KillLine:
                    editor.kill();
                    break;
                case Key::Kind::Enter: {
                    std::string entry = editor.finish();
                    present(screen);
                    return entry;
                }
                case Key::Kind::EndOfFile:
                    if (editor.text().empty()) return std::nullopt;
                    break;
                case Key::Kind::Interrupt:
                    interrupt(128 + SIGINT);
                case Key::Kind::Suspend:
                    stopJob(screen);
                    break;
            }
        }
        present(screen);

        pollfd fds[2] = {{signal_fd_, POLLIN, 0}, {in_, POLLIN, 0}};
        int ready = ::poll(fds, 2, decoder_.pending() ? kEscapeWaitMs : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (ready == 0) {
            decoder_.timeout();
            continue;
        }
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        char buf[256];
        ssize_t got = ::read(in_, buf, sizeof buf);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            // A hang-up also closes the input: let its signal speak first.
            if (takeSignal(screen)) interrupt(status_);
            return std::nullopt;
        }
        typed_ahead_.append(buf, static_cast<std::size_t>(got));
    }
}

}  // namespace mvx
