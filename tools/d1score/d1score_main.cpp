// d1score: how the model's predictions compare with the measured field
// strengths of a D1-format CSV. Prints the statistics table; --csv and --plot
// write the scored hours and the residual plot.
#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_error.h"
#include "base/version.h"
#include "platform/files.h"
#include "platform/output_files.h"
#include "text/utf8.h"
#include "tools/d1score/d1_data.h"
#include "tools/d1score/d1_plot.h"
#include "tools/d1score/d1_score.h"

namespace {

constexpr const char* kUsage =
    "usage: d1score [--model mvx|p533] [--csv FILE] [--plot FILE.svg|FILE.png]\n"
    "               [--threads N] D1.csv\n"
    "Predicts every measured hour of a D1-format CSV (1 kW, isotropic antennas;\n"
    "mvx: field strength after absorption, the 24-hour summary's mode; p533: the\n"
    "ITU method's median field strength at every hour) and prints\n"
    "count, mean, standard deviation and RMS of predicted minus measured, dB,\n"
    "and the hours with no predicted mode, for all hours and by bins.\n"
    "  --model NAME   mvx (the default) or p533\n"
    "  --csv FILE     one line per scored hour\n"
    "  --plot FILE    residual histogram and mean residual against frequency\n"
    "                 and distance, SVG or PNG by the name's ending\n"
    "  --threads N    threads to run on (default: every core)\n"
    "  --version      the program's version\n";

int usageError(const std::string& what) {
    std::fprintf(stderr, "d1score: %s (try --help)\n", mvx::oneLine(what).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mvx::d1;
    std::string input, csv, plot;
    unsigned threads = 0;
    Model model = Model::Mvx;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return !out.empty();
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version" || a == "-V") {
            std::printf("d1score (SKIPCAST MVX) %s\n", mvx::kVersion);
            return 0;
        } else if (a == "--model") {
            std::string m;
            if (!value(m)) return usageError("--model needs a name");
            if (m == "mvx")
                model = Model::Mvx;
            else if (m == "p533")
                model = Model::P533;
            else
                return usageError("--model takes mvx or p533");
        } else if (a == "--csv") {
            if (!value(csv)) return usageError("--csv needs a file name");
        } else if (a == "--plot") {
            if (!value(plot)) return usageError("--plot needs a file name");
            if (!plotNameOk(plot)) return usageError("--plot takes a .svg or .png name");
        } else if (a == "--threads") {
            std::string n;
            if (!value(n)) return usageError("--threads needs a number");
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), threads);
            if (ec != std::errc() || end != n.data() + n.size() || threads == 0 || threads > 1024)
                return usageError("--threads takes a number from 1 to 1024");
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("unknown option " + std::string(a));
        } else if (!input.empty()) {
            return usageError("one D1 file only");
        } else {
            input = a;
        }
    }
    if (input.empty()) return usageError("no D1 file given");

    // The outputs are checked before the hours are predicted.
    std::vector<std::string> outputs;
    for (const std::string* o : {&csv, &plot})
        if (!o->empty()) outputs.push_back(*o);
    if (std::optional<mvx::OutputError> e = mvx::checkOutputs(outputs, {input})) {
        std::fprintf(stderr, "d1score: %s\n", mvx::oneLine(e->message()).c_str());
        return 2;
    }

    try {
        // The data bank is 0.2 MB; a device that never ends stops at the limit.
        std::optional<std::string> text;
        try {
            text = mvx::readTextFileUpTo(input, mvx::kMaxInputBytes);
        } catch (const mvx::RuntimeError&) {
            std::fprintf(stderr, "d1score: %s: cannot be read\n", mvx::oneLine(input).c_str());
            return 1;
        }
        if (!text) {
            std::fprintf(stderr, "d1score: %s: larger than 16 MiB, the limit of an input file\n",
                         mvx::oneLine(input).c_str());
            return 1;
        }
        std::istringstream in(std::move(*text));
        const auto rows = readD1(in);
        const auto hours = predictAll(rows, threads, model);
        std::fputs(formatStatistics(statistics(rows, hours)).c_str(), stdout);
        const std::string table = csv.empty() ? std::string() : formatHours(rows, hours);
        const std::string picture = plot.empty() ? std::string() : residualPlot(plot, rows, hours);
        std::vector<mvx::OutputItem> files;
        if (!csv.empty()) files.push_back({csv, table});
        if (!plot.empty()) files.push_back({plot, picture});
        if (std::optional<mvx::OutputError> e = mvx::writeOutputs(files, {input})) {
            std::fprintf(stderr, "d1score: %s\n", mvx::oneLine(e->message()).c_str());
            return 1;
        }
    } catch (const FormatError& e) {
        std::fprintf(stderr, "d1score: %s: %s\n", mvx::oneLine(input).c_str(),
                     mvx::oneLine(e.what()).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "d1score: %s\n", e.what());
        return 1;
    }
    return 0;
}
