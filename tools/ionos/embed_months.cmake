# Writes OUT, a C++ source whose mvx::p533::builtInCoefficientText(month)
# returns the text of DIR/month01.txt .. month12.txt to the byte: one raw
# string per line, so that no literal is longer than compilers must accept.
# Run with -DDIR= -DOUT=.
set(arrays "")
set(table "")
foreach(m 01 02 03 04 05 06 07 08 09 10 11 12)
  file(READ "${DIR}/month${m}.txt" text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ")l\",\n    R\"l(" body "${text}")
  string(APPEND arrays "const char* const kMonth${m}[] = {\n    R\"l(${body})l\",\n};\n")
  string(APPEND table "    {kMonth${m}, std::size(kMonth${m})},\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from data/p533/ by tools/ionos/embed_months.cmake.
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include \"p533/coefficients.h\"

namespace mvx::p533 {

namespace {
${arrays}
struct Lines {
    const char* const* lines;
    std::size_t count;
};
const Lines kMonths[] = {
${table}};

std::string joined(const Lines& month) {
    std::string t;
    for (std::size_t i = 0; i < month.count; ++i) {
        t += month.lines[i];
        t += '\\n';
    }
    return t;
}
}  // namespace

std::string_view builtInCoefficientText(int month) {
    if (month < 1 || month > 12) {
        throw std::out_of_range(\"month out of range\");
    }
    static const std::string texts[12] = {
        joined(kMonths[0]), joined(kMonths[1]), joined(kMonths[2]), joined(kMonths[3]),
        joined(kMonths[4]), joined(kMonths[5]), joined(kMonths[6]), joined(kMonths[7]),
        joined(kMonths[8]), joined(kMonths[9]), joined(kMonths[10]), joined(kMonths[11])};
    return texts[month - 1];
}

}  // namespace mvx::p533
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
