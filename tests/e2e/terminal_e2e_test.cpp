// The platform layer in a real 80 x 25 terminal: what the pane shows is what
// the screen model holds, the entry editing works, interrupts restore the
// terminal, and without a terminal nothing but plain text comes out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace mvx::e2e {
namespace {

// Drives the console demo in two ways: inside a tmux session, where keys are typed and the pane is
// captured, and over plain pipes, where the whole output is collected at once. In the terminal
// tests, expectPaneIsModel compares the pane with the model.txt that the demo writes into the
// session's folder, read through modelAt. The numbered prompt is the meeting point between test
// and program: an answered entry leads to the next number, so seeing "Entry 2:" shows that entry 1
// was handled. Keys and output travel asynchronously, so a test has to wait for visible text
// before it acts on it or compares.
const std::string kDemo = MVX_CONSOLE_DEMO;

// GTEST_SKIP returns from the function it stands in, so this has to be a macro used directly in
// the test body; inside a helper function it would end only the helper.
#define REQUIRE_TMUX()                                                    \
    do {                                                                  \
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is missing"; \
    } while (0)

struct Model {
    std::vector<std::string> rows;  // 25, trailing blanks cut
    int row = 0;
    int col = 0;
};

// The model the demo wrote at its n-th prompt ("Entry n: " is its last text).
Model modelAt(const TmuxSession& t, int n) {
    // An older model.txt lacks this prompt, so the wait also keeps a stale model from being
    // compared with a newer pane.
    const std::string prompt = "Entry " + std::to_string(n) + ": ";
    std::optional<std::string> data = t.waitForFile(
        "model.txt", [&](const std::string& d) { return d.find(prompt) != std::string::npos; });
    Model m;
    // On a timeout the model stays without rows, which the 25-row check in expectPaneIsModel turns
    // into a failure.
    if (!data) return m;
    std::istringstream in(*data);
    std::string line;
    for (int r = 0; r < 25 && std::getline(in, line); ++r) {
        // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
        // is erased; "ab  " gives 1 + 1 = 2 and keeps "ab".
        line.erase(line.find_last_not_of(' ') + 1);
        m.rows.push_back(line);
    }
    // The line after the 25 rows holds the cursor as "row,col", 1-based.
    std::getline(in, line);
    std::sscanf(line.c_str(), "%d,%d", &m.row, &m.col);
    return m;
}

// Waits for the n-th prompt and checks that the pane is exactly the model, cursor included.
void expectPaneIsModel(const TmuxSession& t, int n) {
    // No blank after the colon, unlike in modelAt, because the captured pane comes with trailing
    // blanks cut.
    const std::string prompt = "Entry " + std::to_string(n) + ":";
    // A failing ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(t.waitFor(prompt)) << t.capture();
    Model m = modelAt(t, n);
    ASSERT_EQ(m.rows.size(), 25u);
    // The pane is drawn when the prompt waits; give the last cells a moment.
    ASSERT_TRUE(t.waitUntil([&](const std::string&) { return t.rows() == m.rows; })) << "pane:\n"
                                                                                     << t.capture();
    // A model column past 80 means the row is full, and the terminal cursor is then expected at
    // the start of the next row: model 12,81 becomes pane 13,1.
    int want_row = m.col > 80 ? m.row + 1 : m.row;
    int want_col = m.col > 80 ? 1 : m.col;
    EXPECT_EQ(t.cursor(), std::make_pair(want_row, want_col));
}

TEST(TerminalE2E, ThePaneShowsExactlyTheModelInItsColours) {
    REQUIRE_TMUX();
    TmuxSession t({kDemo});
    ASSERT_TRUE(t.started());
    expectPaneIsModel(t, 1);
    EXPECT_EQ(t.paneRows(), 25);
    EXPECT_EQ(t.format("#{alternate_on}"), "1");
    std::string coloured = t.capture(true);
    // Yellow on blue, light red on black, light green on blue, black on white.
    EXPECT_NE(coloured.find("\x1b[93m\x1b[44m                   ***** CONSOLE DEMO"),
              std::string::npos)
        << coloured;
    EXPECT_NE(coloured.find("\x1b[91m\x1b[40mRed on black\x1b[92m\x1b[44m green on blue "
                            "\x1b[30m\x1b[47mblack on white"),
              std::string::npos)
        << coloured;
    t.type("quit");
    t.key("Enter");
    ASSERT_TRUE(t.waitForExit());
    EXPECT_EQ(t.exitStatus(), 0);
    // The pane can still be queried here because the session sets remain-on-exit.
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
}

TEST(TerminalE2E, BackspaceCtrlUAndArrowKeysEditTheEntry) {
    REQUIRE_TMUX();
    TmuxSession t({kDemo});
    ASSERT_TRUE(t.waitFor("Entry 1:"));
    // The entry goes "12", "1" after BSpace, "13", "1" after Ctrl-H, then "145"; had Left moved
    // the cursor, the later characters would land elsewhere.
    t.type("12");
    t.key("BSpace");
    t.key("Left");  // swallowed
    t.type("3");
    t.bytes("\x08");  // Ctrl-H also erases
    t.type("45");
    ASSERT_TRUE(t.waitFor("Entry 1: 145"));
    t.key("C-u");
    // Compares the whole row, since waitFor("Entry 1:") would already match while "145" is still
    // standing there.
    ASSERT_TRUE(t.waitUntil([&](const std::string&) { return t.rows()[11] == "Entry 1:"; }));
    t.type("hello");
    t.key("Enter");
    ASSERT_TRUE(t.waitFor("You typed: [hello]"));
    expectPaneIsModel(t, 2);
}

TEST(TerminalE2E, ALongEntryWrapsScrollsAndStillErases) {
    REQUIRE_TMUX();
    TmuxSession t({kDemo});
    ASSERT_TRUE(t.waitFor("Entry 1:"));
    t.type("fill");
    t.key("Enter");
    expectPaneIsModel(t, 2);  // the screen scrolled
    const std::string long_entry(120, 'w');
    t.type(long_entry + "xyz");
    // The tail on screen shows that all 123 characters were echoed before the erasing starts.
    ASSERT_TRUE(t.waitFor("wxyz"));
    // 123 characters less 45 leave 78: "xyz" and 42 of the 120 w's go.
    for (int i = 0; i < 45; ++i) t.key("BSpace");  // back across the wrapped row
    t.type("!");
    t.key("Enter");
    expectPaneIsModel(t, 3);
    std::string shown;
    // Each row is padded back to 80 columns so that text wrapped over two rows can be found as one
    // string. This needs rows of at most 80 characters, or the unsigned subtraction wraps. The
    // temporary Model lives until the loop ends, because the loop binds to its member.
    for (const std::string& row : modelAt(t, 3).rows)
        shown += row + std::string(80 - row.size(), ' ');
    EXPECT_NE(shown.find("You typed: [" + std::string(78, 'w') + "!]"), std::string::npos) << shown;
}

TEST(TerminalE2E, CtrlCEndsWith130AndTheTerminalIsUsableAfterwards) {
    REQUIRE_TMUX();
    {
        TmuxSession t({kDemo});
        ASSERT_TRUE(t.waitFor("Entry 1:"));
        t.type("abc");
        t.key("C-c");
        ASSERT_TRUE(t.waitForExit());
        // 128 plus 2, the number of SIGINT.
        EXPECT_EQ(t.exitStatus(), 130);
    }
    // Run inside a shell, then look at the terminal the shell gets back (the
    // shell stays, since tmux rewrites the screen of a pane that has ended).
    TmuxSession t({"/bin/sh", "-c",
                   "echo before-demo; \"$0\"; echo \"status=$?\"; stty -a > stty.txt; "
                   "echo script-done; exec sleep 60",
                   kDemo});
    ASSERT_TRUE(t.waitFor("Entry 1:"));
    t.key("C-c");
    ASSERT_TRUE(t.waitFor("script-done")) << t.capture();
    std::string pane = t.capture();
    EXPECT_NE(pane.find("before-demo"), std::string::npos) << pane;  // the old screen is back
    EXPECT_NE(pane.find("status=130"), std::string::npos) << pane;
    // The demo's drawing belongs to the alternate screen and must vanish with it.
    EXPECT_EQ(pane.find("CONSOLE DEMO"), std::string::npos) << pane;
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
    EXPECT_EQ(t.format("#{cursor_flag}"), "1");
    // "-icanon" would satisfy this wait too; it only makes sure that the stty output has been
    // written. The loop below judges the modes.
    std::optional<std::string> stty = t.waitForFile(
        "stty.txt", [](const std::string& s) { return s.find("icanon") != std::string::npos; });
    ASSERT_TRUE(stty);
    // stty prints a disabled mode with a leading dash. The blank after the name keeps "-echo "
    // from matching other modes such as "-echonl".
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon"}) {
        EXPECT_EQ(stty->find(std::string("-") + mode + " "), std::string::npos) << mode;
    }
}

TEST(TerminalE2E, TermAndHangUpEndWith128PlusTheSignal) {
    REQUIRE_TMUX();
    // SIGTERM is 15 and SIGHUP is 1, hence 143 and 129.
    for (auto [sig, status] : {std::pair<const char*, int>{"TERM", 143}, {"HUP", 129}}) {
        TmuxSession t({kDemo});
        ASSERT_TRUE(t.waitFor("Entry 1:"));
        runCommand({"kill", std::string("-") + sig, std::to_string(t.programPid())});
        ASSERT_TRUE(t.waitForExit()) << sig;
        EXPECT_EQ(t.exitStatus(), status) << sig;
    }
}

TEST(TerminalE2E, ASmallTerminalSaysSoAndTheModelReturnsWhenItGrows) {
    REQUIRE_TMUX();
    TmuxSession::Options small;
    small.cols = 70;
    small.rows = 20;
    TmuxSession t({kDemo}, small);
    ASSERT_TRUE(t.waitFor("needs 80 x 25, it is 70 x 20.")) << t.capture();
    // Keys typed while the notice covers the screen must still reach the entry, which shows up as
    // answered once the window has grown.
    t.type("typed while small");
    t.key("Enter");
    t.resize(80, 25);
    ASSERT_TRUE(t.waitFor("You typed: [typed while small]")) << t.capture();
    expectPaneIsModel(t, 2);
}

// Narrower windows get a shorter wording, never a cut one.
TEST(TerminalE2E, TheEnlargeRequestIsWholeInNarrowWindows) {
    REQUIRE_TMUX();
    const std::pair<int, std::string> table[] = {
        {60, "Please enlarge the window to 80 x 25 (now 60 x 25)."},
        {40, "Enlarge to 80 x 25 (now 40 x 25)"},
        {20, "Need 80x25 (20x25)"},
    };
    // Only the width is too small here, as the rows keep their default of 25. Comparing all of row
    // 0 makes a cut or wrapped text fail.
    for (const auto& row : table) {
        const int cols = row.first;
        const std::string& text = row.second;
        TmuxSession::Options opt;
        opt.cols = cols;
        TmuxSession t({kDemo}, opt);
        ASSERT_TRUE(t.waitUntil([&](const std::string&) { return t.rows()[0] == text; }))
            << cols << ":\n"
            << t.capture();
        t.resize(80, 25);
        expectPaneIsModel(t, 1);
    }
}

// Ctrl-Z under a shell with job control: the shell gets a sane terminal back,
// and fg brings the program back exactly as it was, entry in progress included.
TEST(TerminalE2E, CtrlZStopsTheJobWithTheTerminalRestoredAndFgRedrawsIt) {
    REQUIRE_TMUX();
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "bash is missing";
    TmuxSession::Options opt;
    // A fixed prompt gives the test something to wait for, and --norc keeps a startup file from
    // replacing it. HISTFILE keeps the typed commands out of the user's history.
    opt.env = {"PS1=job-shell> ", "HISTFILE=/dev/null"};
    TmuxSession t({"/bin/bash", "--norc", "--noprofile", "-i"}, opt);
    ASSERT_TRUE(t.waitFor("job-shell>")) << t.capture();
    t.type("'" + kDemo + "'");
    t.key("Enter");
    ASSERT_TRUE(t.waitFor("Entry 1:")) << t.capture();
    t.type("abc");
    ASSERT_TRUE(t.waitFor("Entry 1: abc"));
    // Taken only after "abc" is visible, so that the comparison after fg includes the unfinished
    // entry.
    const std::vector<std::string> before = t.rows();
    const std::pair<int, int> cursor = t.cursor();

    t.key("C-z");
    ASSERT_TRUE(t.waitFor("Stopped")) << t.capture();
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
    EXPECT_EQ(t.format("#{cursor_flag}"), "1");
    // Puts each stty word on its own line and counts those that are exactly a disabled mode; a
    // restored terminal gives 0.
    t.type("stty -a | tr ' ' '\\n' | grep -c -x -e -icanon -e -echo -e -isig -e -icrnl");
    t.key("Enter");
    // Looks for a line holding nothing but 0, which the echo of the typed command cannot match.
    ASSERT_TRUE(t.waitUntil([](const std::string& pane) {
        return pane.find("\n0\n") != std::string::npos;
    })) << t.capture();

    t.type("fg");
    t.key("Enter");
    ASSERT_TRUE(t.waitUntil([&](const std::string&) { return t.rows() == before; })) << t.capture();
    EXPECT_EQ(t.cursor(), cursor);
    EXPECT_EQ(t.format("#{alternate_on}"), "1");
    // Completes the entry begun before the stop; "abcdef" shows that the program kept its input as
    // well as its picture.
    t.type("def");
    t.key("Enter");
    ASSERT_TRUE(t.waitFor("You typed: [abcdef]")) << t.capture();
    t.type("quit");
    t.key("Enter");
    // Waits until the demo has left its screen, so that the next text goes to bash and not to the
    // demo.
    ASSERT_TRUE(
        t.waitUntil([&](const std::string&) { return t.format("#{alternate_on}") == "0"; }));
    // The echoed command shows "$?" literally, so only its output can match "demo-status=0".
    t.type("echo \"demo-status=$?\"");
    t.key("Enter");
    ASSERT_TRUE(t.waitFor("demo-status=0")) << t.capture();
}

TEST(TerminalE2E, TheCommandShellGetsTheTerminalAndTheScreenComesBack) {
    REQUIRE_TMUX();
    TmuxSession::Options opt;
    opt.env = {"SHELL=/bin/sh", "PS1=shell-prompt> "};
    TmuxSession t({kDemo}, opt);
    ASSERT_TRUE(t.waitFor("Entry 1:"));
    t.type("shell");
    t.key("Enter");
    ASSERT_TRUE(t.waitFor("shell-prompt>")) << t.capture();
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
    // The blank before icanon rules out "-icanon", so a count of 1 means that line mode is on for
    // the shell.
    t.type("stty -a | grep -c -- ' icanon'");
    t.key("Enter");
    ASSERT_TRUE(t.waitUntil([](const std::string& pane) {
        return pane.find("\n1\n") != std::string::npos;
    })) << t.capture();
    t.type("exit");
    t.key("Enter");
    ASSERT_TRUE(t.waitFor("Back from the shell")) << t.capture();
    // "shell" counted as entry 1, so the redrawn screen waits at prompt 2.
    expectPaneIsModel(t, 2);
    t.type("still here");
    t.key("Enter");
    ASSERT_TRUE(t.waitFor("You typed: [still here]"));
}

TEST(TerminalE2E, AShellThatCannotStartLeavesTheProgramOnItsScreen) {
    REQUIRE_TMUX();
    TmuxSession::Options opt;
    opt.env = {"SHELL=/no/such/shell"};
    TmuxSession t({kDemo}, opt);
    ASSERT_TRUE(t.waitFor("Entry 1:"));
    t.type("shell");
    t.key("Enter");
    ASSERT_TRUE(t.waitFor("The shell failed: 53")) << t.capture();
    expectPaneIsModel(t, 2);
    EXPECT_EQ(t.format("#{alternate_on}"), "1");
}

TEST(PlainStreamE2E, PipesGetAPlainTranscriptWithoutEscapeSequences) {
    // The first line ends in CR LF, and the expected "[abc]" shows that the CR is dropped. A pipe
    // echoes nothing, so the entries in the transcript are written by the program itself.
    CommandResult r = runCommand({kDemo}, "abc\r\nshell-not\nquit\n", "/tmp");
    EXPECT_EQ(r.status, 0);
    // r.out holds standard error too, so an escape sequence on either stream fails the test.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Entry 1: abc\nYou typed: [abc]\nEntry 2: shell-not\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n    At row 10, column 5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Entry 3: quit\nGoodbye\n"), std::string::npos) << r.out;
}

TEST(PlainStreamE2E, EndOfInputEndsCleanly) {
    // The input ends while prompt 2 is waiting; the program must take that as a normal end with
    // status 0.
    CommandResult r = runCommand({kDemo}, "only one answer\n", "/tmp");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("You typed: [only one answer]\nEntry 2: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace mvx::e2e
