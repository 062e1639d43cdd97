// ctyimport INPUT.dat OUTPUT.DAT: a location file from a cty.dat country file.
#include <iostream>
#include <string>
#include <vector>

#include "placegen/ctyimport.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return mvx::runCtyImport(args, std::cout, std::cerr);
}
