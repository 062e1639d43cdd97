#pragma once
// The converted monthly maps of data/p533/ as built in, one text a month
// (generated at build time by cmake/embed_lines.cmake).
#include <string_view>

namespace mvx::p533 {

std::string_view builtInMonth01Text();
std::string_view builtInMonth02Text();
std::string_view builtInMonth03Text();
std::string_view builtInMonth04Text();
std::string_view builtInMonth05Text();
std::string_view builtInMonth06Text();
std::string_view builtInMonth07Text();
std::string_view builtInMonth08Text();
std::string_view builtInMonth09Text();
std::string_view builtInMonth10Text();
std::string_view builtInMonth11Text();
std::string_view builtInMonth12Text();

}  // namespace mvx::p533
