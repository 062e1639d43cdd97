/*
 * Starts a server program as a child process and gives tests an HTTP client for it. The
 * ServeProcess constructor forks, runs the program with port 0 and reads the port it really got
 * from the child's stdout. A port() of 0 means none was read, so callers check it before they ask
 * anything. Tests then end the child with stop() or await(), and the destructor kills one that was
 * not reaped. ScratchDir supplies the working folder and should outlive the child, while target()
 * and encoded() build the request targets.
 */
#pragma once
// hfp_serve started as a child on 127.0.0.1 with a free port, in a scratch
// folder of its own, and always stopped when the rig ends.
#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mvx::testing {

class ScratchDir {
  public:
    ScratchDir() {
        std::string name = (std::filesystem::temp_directory_path() / "serve-XXXXXX").string();
        // mkdtemp fills in the six X in place. On failure path_ stays empty, which callers can
        // check and the destructor skips.
        if (::mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class ServeProcess {
  public:
    // argv[0] is the program; "--listen 127.0.0.1:0" is added; `env`
    // ("NAME=value") is set over the caller's environment.
    explicit ServeProcess(std::vector<std::string> argv, const std::string& cwd,
                          const std::vector<std::string>& env = {}) {
        argv.push_back("--listen");
        argv.push_back("127.0.0.1:0");
        int out[2];
        // O_CLOEXEC closes both pipe ends at exec, while the copy dup2 puts on stdout stays open
        // in the child.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        // Made before the fork: the child only calls what is safe there.
        std::vector<std::string> vars = env;
        // Names are compared up to and including the '=', so TZ=UTC in env replaces an inherited
        // TZ=CET but leaves TZDIR=/x alone.
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string var = *e;
            bool replaced = false;
            for (const std::string& v : env)
                replaced =
                    replaced || var.substr(0, var.find('=') + 1) == v.substr(0, v.find('=') + 1);
            if (!replaced) vars.push_back(var);
        }
        std::vector<char*> envp;
        envp.reserve(vars.size() + 1);
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            if (::chdir(cwd.c_str()) != 0) ::_exit(126);
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent's write end is already closed, so a child that dies early makes read return 0
        // and ends the loop below before its deadline.
        out_ = out[0];
        // "hfp_serve: listening on 127.0.0.1:PORT"
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        // The first colon follows the program name and the last one precedes the port. atoi stops
        // at the newline.
        const std::size_t colon = line.rfind(':');
        if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
    }
    ~ServeProcess() {
        // Once reaped, the pid may belong to another process, so it must not be signalled again.
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(60, 0);
        return c;
    }

    // Sends `sig` and waits for the end: the exit status, 128 + a signal,
    // or -1 when it did not end within the time.
    int stop(int sig = SIGTERM, std::chrono::seconds within = std::chrono::seconds(20)) {
        if (pid_ <= 0 || reaped_) return -1;
        ::kill(pid_, sig);
        return await(within);
    }
    int await(std::chrono::seconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                reaped_ = true;
                // A child ended by SIGKILL (9) gives 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(10000);
        }
        // reaped_ stays false here, so the destructor still kills the child.
        return -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    bool reaped_ = false;
};

// A query as name-value pairs, and a request target with them encoded.
using Query = std::vector<std::pair<std::string, std::string>>;

inline std::string encoded(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : s) {
        // isalnum needs a non-negative value, so bytes above 127 are cast first. A space (0x20)
        // becomes %20.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

// An empty query leaves the path alone; q = "a b" on /p gives /p?q=a%20b.
inline std::string target(const std::string& path, const Query& q) {
    std::string t = path;
    for (std::size_t i = 0; i < q.size(); ++i)
        t += (i == 0 ? "?" : "&") + encoded(q[i].first) + "=" + encoded(q[i].second);
    return t;
}

}  // namespace mvx::testing
