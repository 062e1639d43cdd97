/*
 * Tests the console on its two back ends. With StreamIO the text goes through string streams and
 * comes out as a plain transcript; with TtyIO a pseudo-terminal takes the place of the window, the
 * test typing on the master side and the program working on the slave side. The Console keeps a
 * Screen, which present() and resume() draw from. A TtyIO changes the terminal modes when built
 * and gives them back on destruction, on suspend() and on an interruption, so tests record the
 * modes first and compare afterwards.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/errors.h"
#include "platform/tty_io.h"

namespace mvx {
namespace {

TEST(PlainStream, ReadsLinesAndWritesAReadableTranscript) {
    std::istringstream in("5\r\nHFP_CTY.DAT\n");
    std::ostringstream out;
    {
        StreamIO io(in, out);
        Console con(io);
        con.setColor(14, 1);
        con.clear();
        con.locate(3, 10);
        con.put("Enter Selection ");
        EXPECT_EQ(con.readEntry(), "5");  // the CR of a CR LF line is dropped
        // The jump to row 3 comes out as one line end and column 10 as nine blanks; the screen
        // model still has the exact place.
        EXPECT_EQ(out.str(), "\n         Enter Selection 5\n");
        EXPECT_EQ(con.screen().rowTrimmed(3), "         Enter Selection 5");
        con.put("File: ");
        EXPECT_EQ(con.readEntry(), "HFP_CTY.DAT");
        con.line("Bye");
        EXPECT_THROW(con.readEntry(), EndOfInput);
        con.put("last words");
    }
    EXPECT_EQ(out.str(), "\n         Enter Selection 5\nFile: HFP_CTY.DAT\nBye\nlast words");
    EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
}

// A pseudo-terminal pair: the program's side (slave) and the keyboard/screen side (master).
class Pty {
  public:
    // A failure leaves slave_ at -1, and the tests ask ok() and skip. The window size is set by
    // hand because a new pseudo-terminal reports 0 by 0.
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ::ioctl(slave_, TIOCSWINSZ, &ws);
    }
    ~Pty() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    bool ok() const { return slave_ >= 0; }
    int slave() const { return slave_; }
    void type(const std::string& keys) {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Everything the program has sent to the terminal so far.
    std::string drain() {
        std::string out;
        char buf[4096];
        pollfd p{master_, POLLIN, 0};
        // Fifty milliseconds without output counts as the end. A plain read() would block once the
        // terminal has gone quiet.
        while (::poll(&p, 1, 50) > 0) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    termios modes() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }
    void resize(int rows, int cols) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        ::ioctl(slave_, TIOCSWINSZ, &ws);
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

TEST(Terminal, EditsTheEntryAndRestoresTheModesAtTheEnd) {
    Pty pty;
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
    termios before = pty.modes();
    // Echo has to be on at the start, or the checks that it goes off and comes back would prove
    // nothing.
    ASSERT_NE(before.c_lflag & ECHO, 0u);
    std::string shown;
    {
        TtyIO io(pty.slave(), pty.slave());
        termios raw = pty.modes();
        // Without ICANON keys arrive one at a time, without ISIG Ctrl-C is the byte 3 instead of a
        // signal, and without ECHO the program does the echoing.
        EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
        Console con(io);
        con.setColor(14, 1);
        con.put("Enter: ");
        // Typed ahead of the prompt, with an arrow key, backspaces, a Ctrl-U and a second entry.
        pty.type(
            "12\x1b[D\x7f"
            "3\x15"
            "45\r"
            "ab\x08"
            "c\r");
        // The arrow is ignored, DEL turns 12 into 1, the 3 makes 13, Ctrl-U empties it and 45 is
        // entered. What follows the CR has to wait for the next readEntry(), where ab, a backspace
        // and c give ac.
        EXPECT_EQ(con.readEntry(), "45");
        EXPECT_EQ(con.screen().rowTrimmed(1), "Enter: 45");
        EXPECT_EQ(con.readEntry(), "ac");
        EXPECT_EQ(con.screen().rowTrimmed(2), "ac");
        pty.type("zz\x04\x7f\x7f\x04");  // Ctrl-D counts only on an empty entry
        EXPECT_THROW(con.readEntry(), EndOfInput);
        // Drained inside the scope, so that the next drain holds just what the destructor sent.
        shown = pty.drain();
    }
    EXPECT_NE(shown.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(shown.find("\x1b[0;93;44m"), std::string::npos);  // yellow on blue
    EXPECT_NE(shown.find("Enter: "), std::string::npos);
    shown = pty.drain();
    EXPECT_NE(shown.find("\x1b[?1049l"), std::string::npos);
    termios after = pty.modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(Terminal, CtrlCEndsWithStatus130AndRestoresTheTerminalAtOnce) {
    Pty pty;
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
    termios before = pty.modes();
    TtyIO io(pty.slave(), pty.slave());
    Console con(io);
    pty.type("12\x03");
    try {
        con.readEntry();
        FAIL() << "not interrupted";
    } catch (const Interrupted& e) {
        // 130 is 128 plus SIGINT, 2, although no signal was raised: the byte 3 was read as a key.
        EXPECT_EQ(e.status(), 130);
    }
    // io is still alive here, so it is the interruption that restored the modes, not the
    // destructor.
    EXPECT_EQ(pty.modes().c_lflag, before.c_lflag);
    std::string shown = pty.drain();
    // The order is colours reset, cursor shown, scroll region released, line wrap on, and last the
    // switch back from the alternate screen.
    EXPECT_NE(shown.find("\x1b[0m\x1b[?25h\x1b[r\x1b[?7h\x1b[?1049l"), std::string::npos);
    // Whatever the program still asks for, it gets no further input.
    pty.type("more\r");
    EXPECT_THROW(con.readEntry(), Interrupted);
}

TEST(Terminal, SignalsEndWith128PlusTheSignal) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        Pty pty;
        if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
        TtyIO io(pty.slave(), pty.slave());
        Console con(io);
        ::raise(sig);  // blocked while the terminal is held: taken at the prompt
        try {
            con.readEntry();
            ADD_FAILURE() << "not interrupted by " << sig;
        } catch (const Interrupted& e) {
            // SIGTERM is 15 and gives 143; SIGHUP is 1 and gives 129.
            EXPECT_EQ(e.status(), 128 + sig);
        }
    }
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGTERM));
}

TEST(Terminal, ASmallTerminalGetsOneLineAndTheModelAfterResizing) {
    Pty pty;
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
    pty.resize(24, 80);
    TtyIO io(pty.slave(), pty.slave());
    Console con(io);
    con.put("Menu");
    io.present(con.screen());
    std::string shown = pty.drain();
    EXPECT_NE(shown.find(tooSmallText(80, 24)), std::string::npos);
    EXPECT_EQ(shown.find("Menu"), std::string::npos);
    // The pseudo-terminal is not the controlling terminal of this process, so changing its size
    // sends no SIGWINCH here; the test raises it.
    pty.resize(30, 100);
    ::raise(SIGWINCH);
    pty.type("x\r");
    EXPECT_EQ(con.readEntry(), "x");
    shown = pty.drain();
    EXPECT_NE(shown.find("Menu"), std::string::npos);
}

// In every width down to 20 columns the request is whole: what is needed and
// the size the window has now.
TEST(Terminal, TheEnlargeRequestFitsEveryWidthAndNamesBothSizes) {
    for (int rows : {1, 24, 25, 120}) {
        for (int cols = 20; cols < 200; ++cols) {
            if (cols >= 80 && rows >= 25) continue;
            const std::string t = tooSmallText(cols, rows);
            SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows) + ": " + t);
            EXPECT_LE(static_cast<int>(t.size()), cols);
            const bool spaced = t.find("80 x 25") != std::string::npos;
            EXPECT_TRUE(spaced || t.find("80x25") != std::string::npos);
            const std::string now = spaced ? std::to_string(cols) + " x " + std::to_string(rows)
                                           : std::to_string(cols) + "x" + std::to_string(rows);
            // The search starts past the first 25, where the needed size ends, so the window's own
            // size has to be named after it.
            EXPECT_NE(t.find(now, t.find("25") + 2), std::string::npos);
        }
    }
    // The full sentence wherever it fits.
    EXPECT_EQ(tooSmallText(79, 25),
              "Please enlarge this window: the program needs 80 x 25, it is 79 x 25.");
}

TEST(Terminal, SuspendHandsBackTheModesAndResumeRedrawsEverything) {
    Pty pty;
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
    termios before = pty.modes();
    TtyIO io(pty.slave(), pty.slave());
    Console con(io);
    con.put("Main menu");
    io.present(con.screen());
    // Throwing away the first drawing means that the menu found later comes from resume().
    pty.drain();
    io.suspend();
    EXPECT_EQ(pty.modes().c_lflag, before.c_lflag);
    EXPECT_NE(pty.drain().find("\x1b[?1049l"), std::string::npos);
    io.resume(con.screen());
    EXPECT_EQ(pty.modes().c_lflag & (ECHO | ICANON), 0u);
    std::string shown = pty.drain();
    EXPECT_NE(shown.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(shown.find("Main menu"), std::string::npos);
}

TEST(Terminal, WithoutATerminalTheConsoleIsAPlainStream) {
    // ctest runs without a terminal on stdin; with one, this says nothing.
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) GTEST_SKIP();
    std::unique_ptr<ConsoleIO> io = makeConsoleIO();
    EXPECT_NE(dynamic_cast<StreamIO*>(io.get()), nullptr);
    // TtyIO must refuse descriptors that are not both terminals, the case in which makeConsoleIO()
    // chooses StreamIO.
    EXPECT_THROW(TtyIO(STDIN_FILENO, STDOUT_FILENO), RuntimeError);
}

}  // namespace
}  // namespace mvx
