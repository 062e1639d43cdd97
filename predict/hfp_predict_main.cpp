// hfp_predict: predictions from the command line. For now it reads its
// options and shows what it understood; the predictions follow.
#include <iostream>

#include "predict/options.h"

int main(int argc, char** argv) {
    using namespace mvx::predict;
    Result<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << "hfp_predict: " << options.error() << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << helpText();
        return 0;
    }
    if (options->version) {
        std::cout << "hfp_predict " << kVersionTag << "\n";
        return 0;
    }
    std::cout << describeOptions(*options);
    return 0;
}
