#pragma once
// A program run in a folder of its own (seeded with the delivered files) with a small fixed
// environment (the folder as HOME, the C locale, the sanitizers' settings passed on), and a CSV
// read by column name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace mvx::testing {

inline ProcessResult runInFolder(
    const std::vector<std::string>& argv, const std::string& folder, const std::string& input = "",
    std::chrono::milliseconds timeout = std::chrono::milliseconds(60000)) {
    ProcessRun r;
    r.argv = argv;
    r.input = input;
    r.cwd = folder;
    r.clean_env = true;
    r.env = {"PATH=/usr/bin:/bin", "TERM=dumb", "LC_ALL=C", "HOME=" + folder};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(name)) r.env.push_back(std::string(name) + "=" + v);
    r.timeout = timeout;
    return runProcess(r);
}

// A scratch folder seeded with the delivered settings, display types and
// location file (from the source tree's data/), removed with everything in it.
class SeededFolder {
  public:
    explicit SeededFolder(const std::string& prefix) {
        static std::atomic<int> n{0};
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(path_);
        for (const char* f : {"HFP_MVX.DEF", "MVX_DISP.DEF", "HFP_CTY.DAT"})
            std::filesystem::copy_file(std::string(MVX_SOURCE_DIR) + "/data/" + f, path_ / f);
    }
    ~SeededFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SeededFolder(const SeededFolder&) = delete;
    SeededFolder& operator=(const SeededFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Rows of a CSV without quoted commas, by column name.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    bool has(const std::string& name) const {
        return std::find(header.begin(), header.end(), name) != header.end();
    }
    std::size_t at(const std::string& name) const {
        const auto it = std::find(header.begin(), header.end(), name);
        EXPECT_NE(it, header.end()) << name;
        return static_cast<std::size_t>(it - header.begin());
    }
};

// One line of such a CSV split at its commas (a CR before its end dropped).
inline std::vector<std::string> csvFields(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

inline CsvTable csvTable(const std::string& text) {
    CsvTable c;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields = csvFields(line);
        if (c.header.empty()) {
            c.header = std::move(fields);
        } else {
            c.rows.push_back(std::move(fields));
        }
    }
    return c;
}

}  // namespace mvx::testing
