# Writes OUT, a C++ source whose pageScriptSha256() and pageStyleSha256()
# give the SHA-256 (hex) of the text of IN's one <script> and one <style>
# element, as a browser hashes them for the page's Content-Security-Policy.
# The text is read as cmake/embed_lines.cmake builds it in: carriage returns
# dropped. Run with -DIN= -DOUT=.
file(READ "${IN}" text)
string(REPLACE "\r" "" text "${text}")
function(element_hash tag var)
  string(FIND "${text}" "<${tag}>" open)
  string(FIND "${text}" "</${tag}>" close)
  if(open EQUAL -1 OR close EQUAL -1)
    message(FATAL_ERROR "${IN}: no <${tag}> element")
  endif()
  string(LENGTH "<${tag}>" skip)
  math(EXPR start "${open} + ${skip}")
  math(EXPR length "${close} - ${start}")
  string(SUBSTRING "${text}" ${start} ${length} body)
  string(SHA256 hash "${body}")
  set(${var} ${hash} PARENT_SCOPE)
endfunction()
element_hash(script script_hash)
element_hash(style style_hash)
file(WRITE "${OUT}.tmp" "// Generated from serve/page.html by serve/page_hashes.cmake.
#include \"serve/page.h\"

namespace mvx::predict {

std::string_view pageScriptSha256() {
    return \"${script_hash}\";
}

std::string_view pageStyleSha256() {
    return \"${style_hash}\";
}

}  // namespace mvx::predict
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
