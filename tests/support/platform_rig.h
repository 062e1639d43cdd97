#pragma once
// What the tests of every layer share that needs only the platform: scratch
// folders, whole-file bytes, the scripted console that keeps the screen at
// every prompt, and a few helpers for reading screens and transcripts.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/screen.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_io.h"

namespace mvx::testing {

// A fresh folder under the system temp folder, removed afterwards. The process
// number keeps test programs of several build trees, run at once, apart.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("mvx_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string read(const std::string& name) const { return readFile(file(name)); }
    void write(const std::string& name, const std::string& bytes) const {
        writeFile(file(name), bytes);
    }
    // Names in the folder, to see that no temporary file is left behind.
    int entryCount() const {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(path_),
                                              std::filesystem::directory_iterator{}));
    }

  private:
    std::filesystem::path path_;
};

// A scratch folder that is the current directory for its life, for code that
// reads and writes its files by bare name.
class ScratchCwd : public ScratchDir {
  public:
    explicit ScratchCwd(const std::string& name)
        : ScratchDir(name), old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path());
    }
    ~ScratchCwd() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_;
};

// How often `part` stands in `text`.
inline int timesIn(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

// A line built from texts placed at their 1-based columns, blanks between.
inline std::string placed(const std::vector<std::pair<int, std::string>>& items) {
    std::string line;
    for (const auto& [col, text] : items) {
        line.resize(static_cast<std::size_t>(col - 1), ' ');
        line += text;
    }
    return line;
}

using ScreenRows = std::array<std::string, 25>;

// The 25 rows of a screen as text, for comparing whole screens.
inline ScreenRows screenRows(const Screen& s) {
    ScreenRows rows;
    for (int r = 1; r <= 25; ++r) rows[static_cast<std::size_t>(r - 1)] = s.rowText(r);
    return rows;
}

// n characters of saved row r from column c (both 1-based).
inline std::string at(const ScreenRows& rows, int r, int c, int n) {
    return rows[static_cast<std::size_t>(r - 1)].substr(static_cast<std::size_t>(c - 1),
                                                        static_cast<std::size_t>(n));
}

// The platform's scripted console, keeping also the screen as it stood at
// every read (before the answer is echoed) and where the cursor was.
class PromptIO : public ScriptedIO {
  public:
    struct Prompt {
        Screen screen;         // the screen as the entry began, colours and all
        ScreenRows rows;       // its rows as text
        int row = 0, col = 0;  // where the entry was typed
        std::pair<int, int> cursor() const { return {row, col}; }
    };
    std::vector<Prompt> prompts;

    using ScriptedIO::ScriptedIO;

    std::optional<std::string> readLine(Screen& screen) override {
        prompts.push_back({screen, screenRows(screen), screen.row(), screen.column()});
        return ScriptedIO::readLine(screen);
    }
};

}  // namespace mvx::testing
