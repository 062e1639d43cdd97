#include "platform/system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/errors.h"

namespace mvx {

std::string dateText(const Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
    return buf;
}

Date Clock::today() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return Date{};
    return Date{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
}

namespace {

// While the shell runs, the keyboard's interrupt belongs to it: the program
// ignores SIGINT and SIGQUIT (which also drops any that arrive meanwhile, so a
// Ctrl-C typed in the shell does not end the program afterwards).
class IgnoreKeyboardSignals {
  public:
    IgnoreKeyboardSignals() {
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGINT, &ign, &old_int_);
        sigaction(SIGQUIT, &ign, &old_quit_);
    }
    ~IgnoreKeyboardSignals() {
        // A blocked signal stays pending even while ignored; setting SIG_IGN
        // again discards it before the old handling comes back.
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGINT, &ign, nullptr);
        sigaction(SIGQUIT, &ign, nullptr);
        sigaction(SIGINT, &old_int_, nullptr);
        sigaction(SIGQUIT, &old_quit_, nullptr);
    }
    IgnoreKeyboardSignals(const IgnoreKeyboardSignals&) = delete;
    IgnoreKeyboardSignals& operator=(const IgnoreKeyboardSignals&) = delete;

  private:
    struct sigaction old_int_ {};
    struct sigaction old_quit_ {};
};

// A shell with job control may leave the terminal to another process group;
// take it back so the next read does not stop the program.
void reclaimTerminal() {
    if (!::isatty(STDIN_FILENO)) return;
    pid_t mine = ::getpgrp();
    if (::tcgetpgrp(STDIN_FILENO) == mine) return;
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    (void)::tcsetpgrp(STDIN_FILENO, mine);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void Shell::run() {
    const char* env = std::getenv("SHELL");
    std::string shell = env != nullptr && *env != '\0' ? env : "/bin/sh";

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) throw RuntimeError(err::kDeviceUnavailable);

    IgnoreKeyboardSignals ignore;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        throw RuntimeError(err::kDeviceUnavailable);
    }
    if (pid == 0) {
        // The shell gets default signal handling and an empty mask, whatever the program uses.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGTTOU, SIGTTIN})
            sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::close(report[0]);
        // Only the shell's own name as its argument: nothing typed by the user reaches it.
        char* argv[] = {shell.data(), nullptr};
        ::execvp(argv[0], argv);
        int e = errno;
        ssize_t ignored = ::write(report[1], &e, sizeof e);
        (void)ignored;
        ::_exit(127);
    }
    ::close(report[1]);
    int exec_errno = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &exec_errno, sizeof exec_errno);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    reclaimTerminal();
    if (got == static_cast<ssize_t>(sizeof exec_errno)) {
        throw RuntimeError(errorNumberFromErrno(exec_errno));
    }
}

}  // namespace mvx
