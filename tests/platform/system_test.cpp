/*
 * Covers the date, and Shell running the program named in $SHELL. The shell tests write a small
 * script, point $SHELL at it through ShellVariable, call run() and then read what the script left
 * in a file. $SHELL must be set before run(), and it gets its old value back when the
 * ShellVariable goes out of scope. A shell that fails to start comes back as RuntimeError.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "tests/support/platform_rig.h"

namespace mvx {
namespace {

using testing::readFile;
using testing::ScratchDir;

TEST(SystemDate, ShownAsMonthDayYear) {
    EXPECT_EQ(dateText(Date{3, 21, 1996}), "03-21-1996");
    EXPECT_EQ(dateText(Date{12, 1, 2031}), "12-01-2031");
}

TEST(SystemDate, TodayIsAPlausibleLocalDate) {
    Date d = Clock().today();
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    EXPECT_GE(d.day, 1);
    EXPECT_LE(d.day, 31);
    EXPECT_GE(d.year, 2020);
}

// Sets $SHELL for one test and puts back what was there.
class ShellVariable {
  public:
    explicit ShellVariable(const std::optional<std::string>& value) {
        // The old value is copied into a string before setenv(), which may overwrite the memory
        // getenv() points to.
        if (const char* old = std::getenv("SHELL")) old_ = old;
        if (value)
            ::setenv("SHELL", value->c_str(), 1);
        else
            ::unsetenv("SHELL");
    }
    ~ShellVariable() {
        if (old_)
            ::setenv("SHELL", old_->c_str(), 1);
        else
            ::unsetenv("SHELL");
    }

  private:
    std::optional<std::string> old_;
};

std::string writeScript(const ScratchDir& dir, const std::string& body) {
    std::string path = dir.file("fake_shell");
    // The unnamed stream closes at the end of this statement. The script must be complete and
    // closed before it runs, since Linux refuses to execute a file still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(CommandShell, RunsTheUsersShellWithNoArgumentsAndWaitsForIt) {
    ScratchDir dir("platform_shell");
    const std::string out = dir.file("out");
    // The short sleep delays the output, so a run() that did not wait would find no file to read.
    ShellVariable shell(writeScript(dir, "sleep 0.2; echo \"args=$#\" > '" + out + "'\n"));
    Shell().run();
    EXPECT_EQ(readFile(out), "args=0\n");
}

TEST(CommandShell, TheShellStartsWithNoBlockedSignalsAndACtrlCInItDoesNotReachUs) {
    ScratchDir dir("platform_shell_signals");
    const std::string out = dir.file("out");
    // The terminal code blocks these while the program runs; the shell must not inherit that.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigprocmask(SIG_BLOCK, &block, &old);
    // The script saves its blocked-signal mask and then sends SIGINT to its parent. The signal is
    // blocked here, so it would stay pending unless run() deals with it.
    ShellVariable shell(
        // Only builtins read the mask: some shells block every signal for a moment
        // around each fork, which a forked grep could catch.
        writeScript(dir, "while read -r l; do case $l in SigBlk*) echo \"$l\" > '" + out +
                             "';; esac; done < /proc/$$/status\nkill -INT $PPID\n"));
    Shell().run();
    sigset_t pending;
    sigpending(&pending);
    // Checked before the old mask returns, because unblocking a pending SIGINT would end the test
    // process.
    EXPECT_FALSE(sigismember(&pending, SIGINT)) << "a Ctrl-C typed in the shell stayed pending";
    sigprocmask(SIG_SETMASK, &old, nullptr);
    std::string line = readFile(out);
    EXPECT_NE(line.find("SigBlk:"), std::string::npos) << line;
    // The mask is printed in hexadecimal, so a nonzero digit means a blocked signal: SIGINT (2)
    // and SIGTERM (15) inherited would give 4002.
    EXPECT_EQ(line.find_first_not_of("0\n\t ", line.find(':') + 1), std::string::npos) << line;
}

TEST(CommandShell, AShellThatCannotStartIsARunTimeError) {
    struct Case {
        std::string shell;
        int code;
    };
    ScratchDir dir("platform_shell_fail");
    testing::writeFile(dir.file("not_executable"), "#!/bin/sh\n");
    ::chmod(dir.file("not_executable").c_str(), 0644);
    std::vector<Case> cases = {
        {dir.file("no-such-shell"), err::kFileNotFound},
        // Text in $SHELL is never split into a command line.
        {"/bin/sh -c 'touch " + dir.file("ran") + "'", err::kFileNotFound},
    };
    if (::geteuid() != 0) cases.push_back({dir.file("not_executable"), err::kPermissionDenied});
    for (const Case& c : cases) {
        ShellVariable shell(c.shell);
        try {
            Shell().run();
            ADD_FAILURE() << c.shell << " started";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), c.code) << c.shell;
        }
    }
    // The case with arguments in $SHELL would create this file if its text were run as a command
    // line.
    EXPECT_FALSE(std::filesystem::exists(dir.file("ran")));
}

}  // namespace
}  // namespace mvx
