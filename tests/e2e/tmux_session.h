#pragma once
// End-to-end driver: runs a program in a real terminal of exactly 80 x 25
// (a detached tmux session on a socket of its own, in a fresh working folder),
// types keys, waits for text to appear, captures the pane, and tears it all
// down at the end. Also runs a program on plain pipes (runCommand).
//
//   if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
//   TmuxSession t({"/path/to/hfp_mvx"});
//   ASSERT_TRUE(t.waitFor("MAIN MENU"));
//   t.type("3"); t.key("Enter");
//   std::vector<std::string> rows = t.rows();   // 25 rows, trailing blanks cut
//   t.key("C-c"); ASSERT_TRUE(t.waitForExit()); EXPECT_EQ(t.exitStatus(), 130);
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/process.h"

namespace mvx::e2e {

struct CommandResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;  // standard output and standard error together
};

// Runs argv (no shell involved) with `input` on its standard input, in `cwd`
// when given, with environment changes ("NAME=value" sets, "NAME" removes).
inline CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input = "",
                                const std::string& cwd = "",
                                const std::vector<std::string>& env = {}) {
    testing::ProcessRun run;
    run.argv = argv;
    run.input = input;
    run.cwd = cwd;
    run.env = env;
    run.merge_err = true;
    const testing::ProcessResult r = testing::runProcess(run);
    return {r.status(), r.out};
}

class TmuxSession {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
    // Written by the launcher into the working folder.
    static constexpr const char* kPidFile = ".e2e_pid";
    static constexpr const char* kStatusFile = ".e2e_status";

    struct Options {
        int cols = 80;
        int rows = 25;
        // Extra environment for the program, "NAME=value".
        std::vector<std::string> env;
        // Files to place in the working folder before the start: name, contents.
        std::vector<std::pair<std::string, std::string>> files;
    };

    static bool available() { return runCommand({"tmux", "-V"}).status == 0; }

    explicit TmuxSession(const std::vector<std::string>& command)
        : TmuxSession(command, Options{}) {}

    TmuxSession(const std::vector<std::string>& command, const Options& options) {
        // A socket and a folder of its own, so parallel test runs never meet.
        auto stamp = std::to_string(::getpid()) + "_" +
                     std::to_string(Clock::now().time_since_epoch().count() % 1000000007);
        socket_ = "mvx_e2e_" + stamp;
        dir_ = std::filesystem::temp_directory_path() / ("mvx_e2e_" + stamp);
        std::filesystem::create_directories(dir_);
        for (const auto& [name, contents] : options.files)
            std::ofstream(dir_ / name, std::ios::binary) << contents;
        // No user configuration; no status line, so the pane is the whole window;
        // a finished program's pane stays, so its exit status can be read.
        std::ofstream(dir_ / ".tmux.conf")
            << "set -g status off\n"
            << "set -g remain-on-exit on\n"
            << "set -g default-size " << options.cols << "x" << options.rows << "\n"
            << "set -g escape-time 0\n";
        // Through env, so the command always has several words and tmux runs it
        // directly, without a shell; through the launcher, when there is one,
        // so the exit status is known for certain.
        std::vector<std::string> argv = {"tmux",
                                         "-L",
                                         socket_,
                                         "-f",
                                         (dir_ / ".tmux.conf").string(),
                                         "new-session",
                                         "-d",
                                         "-s",
                                         "e2e",
                                         "-x",
                                         std::to_string(options.cols),
                                         "-y",
                                         std::to_string(options.rows),
                                         "-c",
                                         dir_.string(),
                                         "/usr/bin/env"};
        for (const std::string& e : options.env) argv.push_back(e);
#ifdef MVX_E2E_LAUNCH
        argv.push_back(MVX_E2E_LAUNCH);
        argv.push_back((dir_ / kPidFile).string());
        argv.push_back((dir_ / kStatusFile).string());
#endif
        for (const std::string& c : command) argv.push_back(c);
        started_ = tmux(argv).status == 0;
        if (started_) socket_path_ = format("#{socket_path}");
    }

    ~TmuxSession() {
        tmux({"tmux", "-L", socket_, "kill-server"});
        // tmux leaves its socket file behind.
        if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
#ifdef MVX_E2E_LAUNCH
        // The hang-up ends the program; let the launcher write its last file
        // before the folder goes.
        if (started_) waitForExit(std::chrono::milliseconds(3000));
#endif
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const {
        return started_;
    }
    // The program's working folder.
    const std::filesystem::path& dir() const {
        return dir_;
    }

    // Types text literally (no key names).
    void type(const std::string& text) {
        tmux({"tmux", "-L", socket_, "send-keys", "-t", "e2e", "-l", "--", text});
    }
    // Resizes the terminal (the program gets SIGWINCH).
    void resize(int cols, int rows) {
        tmux({"tmux", "-L", socket_, "resize-window", "-t", "e2e", "-x", std::to_string(cols), "-y",
              std::to_string(rows)});
    }
    // Presses one named key: "Enter", "BSpace", "C-c", "C-u", "C-d", "Left", "Escape" ...
    void key(const std::string& name) {
        tmux({"tmux", "-L", socket_, "send-keys", "-t", "e2e", name});
    }
    // Sends raw bytes as typed (for control characters without a key name).
    void bytes(const std::string& raw) {
        std::vector<std::string> argv = {"tmux", "-L", socket_, "send-keys", "-t", "e2e", "-H"};
        for (unsigned char c : raw) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", c);
            argv.emplace_back(hex);
        }
        tmux(argv);
    }

    // The pane as text: one line per row; with escapes, the colours as SGR sequences.
    std::string capture(bool escapes = false) const {
        std::vector<std::string> argv = {"tmux", "-L", socket_, "capture-pane", "-p", "-t", "e2e"};
        if (escapes) argv.push_back("-e");
        return tmux(argv).out;
    }
    // The pane's rows (as many as the pane has), trailing blanks cut.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        std::istringstream in(capture());
        for (std::string line; std::getline(in, line);) {
            line.erase(line.find_last_not_of(' ') + 1);
            out.push_back(line);
        }
        while (out.size() < static_cast<std::size_t>(paneRows())) out.emplace_back();
        return out;
    }
    // A tmux format value of the pane, e.g. "#{cursor_x}", "#{alternate_on}".
    std::string format(const std::string& fmt) const {
        std::string out =
            tmux({"tmux", "-L", socket_, "display-message", "-p", "-t", "e2e", fmt}).out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }
    int paneRows() const {
        return std::atoi(format("#{pane_height}").c_str());
    }
    // The terminal cursor, 1-based like the screen model.
    std::pair<int, int> cursor() const {
        return {std::atoi(format("#{cursor_y}").c_str()) + 1,
                std::atoi(format("#{cursor_x}").c_str()) + 1};
    }

    // Polls the pane until `done` holds on its text; false on timeout.
    bool waitUntil(const std::function<bool(const std::string&)>& done,
                   std::chrono::milliseconds timeout = kDefaultTimeout) const {
        auto until = Clock::now() + timeout;
        for (;;) {
            if (done(capture())) return true;
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    bool waitFor(const std::string& text,
                 std::chrono::milliseconds timeout = kDefaultTimeout) const {
        return waitUntil(
            [&](const std::string& pane) { return pane.find(text) != std::string::npos; }, timeout);
    }
    // Polls until the program has ended.
    bool waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout) const {
#ifdef MVX_E2E_LAUNCH
        return waitForFile(
                   kStatusFile, [](const std::string& s) { return !s.empty(); }, timeout)
            .has_value();
#else
        auto until = Clock::now() + timeout;
        for (;;) {
            // The pane closes when the program's output ends; its status is
            // known only once tmux has reaped the process.
            if (format("#{pane_dead}") == "1" &&
                !format("#{pane_dead_status}#{pane_dead_signal}").empty())
                return true;
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
#endif
    }
    // Exit status of the ended program (128 + signal when a signal ended it);
    // -1 when it has not ended.
    int exitStatus() const {
#ifdef MVX_E2E_LAUNCH
        std::optional<std::string> s = readFile(kStatusFile);
        return s && !s->empty() ? std::atoi(s->c_str()) : -1;
#else
        if (format("#{pane_dead}") != "1") return -1;
        std::string sig = format("#{pane_dead_signal}");
        if (!sig.empty() && sig != "0") return 128 + std::atoi(sig.c_str());
        return std::atoi(format("#{pane_dead_status}").c_str());
#endif
    }
    // The program's process id (for sending it signals).
    int programPid() const {
#ifdef MVX_E2E_LAUNCH
        std::optional<std::string> s =
            waitForFile(kPidFile, [](const std::string& d) { return !d.empty(); });
        return s ? std::atoi(s->c_str()) : -1;
#else
        return std::atoi(format("#{pane_pid}").c_str());
#endif
    }
    // True when the program and every process it started have ended or wait
    // (for a key, in read, poll or select; for a child; in a sleep), so that
    // nothing more is drawn until a key is sent.
    bool programIdle() const {
        const int pid = programPid();
        return pid > 0 && treeIdle(pid, 0);
    }
    // True when `pane`, just captured, is what the program leaves on the screen
    // while it waits: the program is idle, and a moment later the pane is the
    // same (the terminal has taken all it wrote). Under load a redraw can be
    // caught halfway with the old prompt still showing beneath it.
    bool settled(const std::string& pane) const {
        if (!programIdle()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return programIdle() && capture() == pane;
    }
    // A file of the working folder, if it exists.
    std::optional<std::string> readFile(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Polls until a file in the working folder satisfies `done`; returns its contents.
    std::optional<std::string> waitForFile(
        const std::string& name, const std::function<bool(const std::string&)>& done,
        std::chrono::milliseconds timeout = kDefaultTimeout) const {
        auto until = Clock::now() + timeout;
        for (;;) {
            std::optional<std::string> data = readFile(name);
            if (data && done(*data)) return data;
            if (Clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

  private:
    static bool treeIdle(int pid, int depth) {
        if (depth > 16 || !processWaits(pid)) return false;
        const std::string id = std::to_string(pid);
        std::ifstream children("/proc/" + id + "/task/" + id + "/children");
        for (int child = 0; children >> child;)
            if (!treeIdle(child, depth + 1)) return false;
        return true;
    }

    static bool processWaits(int pid) {
        const std::string proc = "/proc/" + std::to_string(pid);
        std::string stat;
        std::getline(std::ifstream(proc + "/stat"), stat);
        if (stat.empty()) return true;  // ended and reaped
        // The state letter follows the command name's closing parenthesis.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size()) return false;
        const char state = stat[close + 2];
        if (state == 'Z' || state == 'X') return true;
        if (state != 'S') return false;
        // The system call it sleeps in; where that is not shown to us (the
        // file refused at opening or at reading), asleep is all there is to know.
        std::string call;
        std::getline(std::ifstream(proc + "/syscall"), call);
        if (call.rfind("running", 0) == 0) return false;
        char* end = nullptr;
        const long nr = std::strtol(call.c_str(), &end, 10);
        if (end == call.c_str()) return true;
        for (long waiting : {long{SYS_read}, long{SYS_ppoll}, long{SYS_pselect6}, long{SYS_wait4},
                             long{SYS_waitid}, long{SYS_nanosleep}, long{SYS_clock_nanosleep},
#ifdef SYS_poll
                             long{SYS_poll},
#endif
#ifdef SYS_select
                             long{SYS_select},
#endif
#ifdef SYS_pause
                             long{SYS_pause},
#endif
                             long{SYS_rt_sigsuspend}})
            if (nr == waiting) return true;
        return false;
    }

    // Never inside the tmux the tests may themselves be running in.
    CommandResult tmux(const std::vector<std::string>& argv) const {
        return runCommand(argv, "", "", {"TMUX"});
    }

    std::string socket_;
    std::string socket_path_;
    std::filesystem::path dir_;
    bool started_ = false;
};

}  // namespace mvx::e2e
