#pragma once
// Whole files as bytes, and the byte texts several layers' tests expect in
// the files the programs write. Header-only on the standard library, so the
// end-to-end tests can use it too.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace mvx::testing {

// The bytes of a file; empty for anything that is not a readable file.
inline std::string readFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A printed page end as the printer file holds it: CR, LF and FF, each in a
// 14-column print zone, then the line end.
inline const std::string kPrinterPageEnd =
    "\r" + std::string(13, ' ') + "\n" + std::string(13, ' ') + "\f\r\n";

// The record that ends every location file.
inline const std::string kLocationEndRecord =
    "\"EOF\",\"0\",\"0\",\"END OF VEXO FILE\",\"EOF\",\"EOF\",\"EOF\"\r\n";

}  // namespace mvx::testing
