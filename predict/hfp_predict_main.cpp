// hfp_predict: predictions from the command line, on the engine and the
// start-up of the interactive program. Errors: one line on standard error,
// status 2, no output file touched.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "predict/options.h"
#include "predict/render.h"
#include "predict/session.h"

#ifndef MVX_VERSION
#define MVX_VERSION "0"
#endif

namespace {

int fail(const std::string& message) {
    const std::string line = "hfp_predict: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 2;
}

bool isPicture(mvx::predict::OutputFormat f) {
    using mvx::predict::OutputFormat;
    return f == OutputFormat::Svg || f == OutputFormat::Png || f == OutputFormat::Pdf;
}

}  // namespace

namespace {

int run(int argc, char** argv) {
    using namespace mvx::predict;
    Result<Options> options = parseOptions(argc, argv);
    if (!options) return fail(options.error());
    if (options->help) {
        const std::string text = helpText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("hfp_predict (SKIPCAST MVX) %s\n", MVX_VERSION);
        return 0;
    }
    const bool to_stdout = !options->output || *options->output == "-";
    if (isPicture(options->format) && to_stdout && ::isatty(STDOUT_FILENO))
        return fail("a picture is not for the terminal: give -o FILE or redirect the output");
    if (Result<Done> r = checkFormat(*options); !r) return fail(r.error());

    Result<Prediction> prediction = predict(*options);
    if (!prediction) return fail(prediction.error());
    Result<std::string> bytes = renderPrediction(*options, *prediction);
    if (!bytes) return fail(bytes.error());
    if (Result<Done> r = writeOutput(options->output, *bytes); !r) return fail(r.error());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(std::string("internal error: ") + e.what());
    } catch (...) {
        return fail("internal error");
    }
}
