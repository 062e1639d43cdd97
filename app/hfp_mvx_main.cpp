// The predictor's entry point: builds the one record, the console, the printer
// and the machine services, and runs the program. Nothing is saved on any way
// out; only choice 18 "S" and choice 17 write the settings files.
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/dispatch.h"
#include "core/app.h"
#include "platform/command_line.h"
#include "platform/errors.h"
#include "platform/terminal.h"

namespace {

constexpr const char* kHelp =
    "Usage: hfp_mvx [--init | --help | --version]\n"
    "HF sky-wave propagation predictor for radio amateurs, driven by a menu in an\n"
    "80 x 25 terminal. It reads and writes its files in the current folder.\n"
    "\n"
    "  --init     copy the delivered settings, display and location files into the\n"
    "             current folder (files already there are left as they are)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "A first start: mkdir ~/skipcast && cd ~/skipcast && hfp_mvx --init && hfp_mvx\n";

}  // namespace

int main(int argc, char** argv) {
    if (std::optional<int> done = mvx::handleOptions(
            {"hfp_mvx", kHelp, true}, {argv + 1, argv + argc}, false, std::cout, std::cerr))
        return *done;
    bool input_ended = false;
    bool faulted = false;
    std::string fault;
    int status = 0;
    {
        mvx::CurrentVariables cv;
        std::unique_ptr<mvx::ConsoleIO> io = mvx::makeConsoleIO();
        mvx::Console con(*io);
        mvx::Printer prn;
        mvx::Clock clock;
        mvx::Shell shell;
        mvx::App app{cv, con, prn, clock, shell};
        try {
            status = mvx::run(app);
        } catch (const mvx::EndOfInput&) {
            input_ended = true;
            status = 1;
        } catch (const mvx::Interrupted& e) {
            status = e.status();
        } catch (const std::exception& e) {
            // A fault no step could handle: unwind here, so the console still
            // hands the terminal back, rather than end without unwinding.
            faulted = true;
            fault = e.what();
            status = 1;
        }
        // The console is closed here, so the terminal is restored before the note.
    }
    if (input_ended) std::cerr << "hfp_mvx: end of input\n";
    if (faulted) std::cerr << "hfp_mvx: internal error: " << fault << "\n";
    return status;
}
