# Writes OUT, a C++ source holding the text of IN (data/land_110m.txt) for
# builtInLandText(): one raw string per line, so that no literal is longer
# than compilers must accept.
file(STRINGS "${IN}" lines)
set(body "")
foreach(line IN LISTS lines)
  string(APPEND body "    R\"land(${line})land\",\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from data/land_110m.txt by predict/map_land_data.cmake.
#include <string>
#include <string_view>

#include \"predict/map_coast.h\"

namespace mvx::predict {

namespace {
const char* const kLines[] = {
${body}};
}  // namespace

std::string_view builtInLandText() {
    static const std::string text = [] {
        std::string t;
        for (const char* line : kLines) {
            t += line;
            t += '\\n';
        }
        return t;
    }();
    return text;
}

}  // namespace mvx::predict
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
