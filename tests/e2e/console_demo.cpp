// A small program on the platform layer for the end-to-end tests: coloured
// text, a wrapped line, a prompt with editing, the answer echoed back.
// Before every prompt it writes the screen model to model.txt (25 rows), so a
// test can compare what the terminal shows with what the model holds.
// Answers: "quit" ends, "shell" runs the command shell, "fill" fills the
// screen to make it scroll; anything else is echoed.
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/terminal.h"

namespace {

void dumpModel(const mvx::Screen& s) {
    mvx::ReplaceFile f;
    f.open("model.txt");
    for (int r = 1; r <= mvx::kRows; ++r) f.write(s.rowText(r) + "\n");
    f.write(std::to_string(s.row()) + "," + std::to_string(s.column()) + "\n");
    f.close();
}

std::string ask(mvx::Console& con, const std::string& prompt) {
    con.put(prompt);
    dumpModel(con.screen());
    return con.readEntry();
}

}  // namespace

int main() {
    std::unique_ptr<mvx::ConsoleIO> io = mvx::makeConsoleIO();
    mvx::Console con(*io);
    try {
        con.setColor(15, 1);
        con.clear();
        con.setColor(14, 1);
        con.tab(20);
        con.line("***** CONSOLE DEMO *****");
        con.setColor(15, 1);
        con.endLine();
        con.setColor(12, 0);
        con.put("Red on black");
        con.setColor(10, 1);
        con.put(" green on blue ");
        con.setColor(0, 7);
        con.line("black on white");
        con.setColor(15, 1);
        con.line(std::string(75, '=') + " wrapped onto the next row");
        con.locate(10, 5);
        con.put("At row 10, column 5");
        con.locate(12, 1);
        for (int n = 1;; ++n) {
            std::string answer = ask(con, "Entry " + std::to_string(n) + ": ");
            if (answer == "quit") break;
            if (answer == "shell") {
                try {
                    con.handOver([] { mvx::Shell().run(); });
                } catch (const mvx::RuntimeError& e) {
                    con.line("The shell failed: " + std::to_string(e.code()));
                    continue;
                }
                con.line("Back from the shell");
                continue;
            }
            if (answer == "fill") {
                for (int i = 1; i <= 30; ++i) con.line("filler line " + std::to_string(i));
                continue;
            }
            con.line("You typed: [" + answer + "]");
        }
        con.line("Goodbye");
        dumpModel(con.screen());
        return 0;
    } catch (const mvx::Interrupted& e) {
        return e.status();
    } catch (const mvx::EndOfInput&) {
        return 0;
    }
}
