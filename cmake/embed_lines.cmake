# Writes OUT, a C++ source whose function FUNC (declared in HEADER) returns the
# text of IN: one raw string per line, so that no literal is longer than
# compilers must accept, each line given back with the line end EOL ("crlf"
# or "lf"), so the built-in text is the file to the byte.
# Run with -DIN= -DOUT= -DFUNC= -DHEADER= -DEOL= [-DNAMESPACE=, mvx::predict
# when not given].
if(NOT NAMESPACE)
  set(NAMESPACE mvx::predict)
endif()
file(READ "${IN}" text)
string(REPLACE "\r" "" text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ")line\",\n    R\"line(" body "${text}")
if(EOL STREQUAL "crlf")
  set(eol "\\r\\n")
else()
  set(eol "\\n")
endif()
get_filename_component(name "${IN}" NAME)
file(WRITE "${OUT}.tmp" "// Generated from ${name} by cmake/embed_lines.cmake.
#include <string>
#include <string_view>

#include \"${HEADER}\"

namespace ${NAMESPACE} {

namespace {
const char* const kLines[] = {
    R\"line(${body})line\",
};
}  // namespace

std::string_view ${FUNC}() {
    static const std::string text = [] {
        std::string t;
        for (const char* line : kLines) {
            t += line;
            t += \"${eol}\";
        }
        return t;
    }();
    return text;
}

}  // namespace ${NAMESPACE}
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
