// Starts a program in a tmux pane and records how it ended, because tmux does
// not always reap a pane's process quickly enough to report its exit status.
//   e2e_launch <pid file> <status file> program [arguments...]
// The program keeps the terminal, process group and environment; its pid and
// then its exit status (128 + signal when a signal ended it) are written to
// the two files, each complete before it appears (written aside, then renamed).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".part";
    if (FILE* f = std::fopen(temp.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
        std::rename(temp.c_str(), path.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: e2e_launch pid-file status-file program [args...]\n", stderr);
        return 2;
    }
    // The program's end and the signals to pass on are taken one at a time.
    sigset_t watched;
    sigemptyset(&watched);
    for (int sig : {SIGCHLD, SIGHUP, SIGTERM}) sigaddset(&watched, sig);
    sigset_t old_mask;
    ::sigprocmask(SIG_BLOCK, &watched, &old_mask);
    pid_t pid = ::fork();
    if (pid < 0) return 126;
    if (pid == 0) {
        ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
        ::execvp(argv[3], argv + 3);
        std::perror(argv[3]);
        ::_exit(127);
    }
    // A Ctrl-C in cooked mode reaches the whole process group: it is the
    // program's to handle. A hang-up (which only the session leader, this
    // launcher, receives) or a TERM is passed on to the program.
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGQUIT, SIG_IGN);
    writeFile(argv[1], std::to_string(pid) + "\n");
    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return 126;
        int sig = ::sigwaitinfo(&watched, nullptr);
        if (sig == SIGHUP || sig == SIGTERM) ::kill(pid, sig);
    }
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    writeFile(argv[2], std::to_string(code) + "\n");
    return code;
}
