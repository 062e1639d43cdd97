#pragma once
// What the report tests share: the scripted console keeping the screen as it
// stood at every prompt, a fixed date, a scratch folder, and an App over them.
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "main/app.h"
#include "platform/screen.h"
#include "platform/scripted_io.h"

namespace mvx::report_tests {

// The 25 rows of a screen, for comparing whole screens.
inline std::array<std::string, 25> screenRows(const Screen& s) {
    std::array<std::string, 25> rows;
    for (int r = 1; r <= 25; ++r) rows[static_cast<std::size_t>(r - 1)] = s.rowText(r);
    return rows;
}

// The platform's scripted console, keeping also the screen as it stood at
// every read (before the answer is echoed) and where the cursor was.
class ScriptIO : public ScriptedIO {
  public:
    std::vector<std::array<std::string, 25>> atPrompt;
    std::vector<std::pair<int, int>> promptAt;

    std::optional<std::string> readLine(Screen& screen) override {
        atPrompt.push_back(screenRows(screen));
        promptAt.emplace_back(screen.row(), screen.column());
        return ScriptedIO::readLine(screen);
    }
};

class FixedClock : public Clock {
  public:
    Date today() const override { return Date{3, 21, 1996}; }
};

// A fresh folder under the system temp folder, removed afterwards.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("mvx_reports_" + name)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One App over a scripted console, a printer file in a scratch folder and the
// fixed date.
struct Rig {
    explicit Rig(const std::string& name) : dir(name), prn(dir.file("HFP_PRN.TXT")) {}

    void answer(std::initializer_list<const char*> lines) {
        for (const char* l : lines) io.add(l);
    }
    const Screen& screen() const { return con.screen(); }
    std::string row(int r) const { return con.screen().rowTrimmed(r); }
    // Text of row r from column c (1-based) for n characters.
    std::string at(int r, int c, int n) const {
        return con.screen().rowText(r).substr(static_cast<std::size_t>(c - 1),
                                              static_cast<std::size_t>(n));
    }

    ScratchDir dir;
    CurrentVariables cv;
    ScriptIO io;
    Console con{io};
    Printer prn;
    FixedClock clock;
    Shell shell;
    App app{cv, con, prn, clock, shell};
};

}  // namespace mvx::report_tests
