#pragma once
// An App over a scripted console, a fixed date and a shell that only counts,
// run in a fresh scratch directory so file tests never meet each other.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/app.h"
#include "platform/errors.h"
#include "platform/scripted_io.h"

namespace mvx::testing {

class FixedClock : public Clock {
  public:
    Date date{3, 21, 1996};
    Date today() const override { return date; }
};

class CountingShell : public Shell {
  public:
    int runs = 0;
    bool fail = false;
    void run() override {
        ++runs;
        if (fail) throw RuntimeError(err::kFileNotFound);
    }
};

// Changes into an empty directory of its own for the life of the object.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : old_(std::filesystem::current_path()),
          dir_(std::filesystem::temp_directory_path() / ("mvx_main_test_" + name)) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path old_;
    std::filesystem::path dir_;
};

struct TestApp {
    explicit TestApp(std::vector<std::string> answers = {}) : io(std::move(answers)) {}
    CurrentVariables cv;
    ScriptedIO io;
    Console con{io};
    Printer prn{"HFP_PRN.TXT"};
    FixedClock clock;
    CountingShell shell;
    App app{cv, con, prn, clock, shell};

    // Error numbers of every error report shown so far, in order.
    std::vector<int> reported() const {
        std::vector<int> codes;
        const std::string key = "DOS Error Code for this Error is:";
        const std::string& t = io.transcript();
        for (std::size_t p = t.find(key); p != std::string::npos; p = t.find(key, p + 1))
            codes.push_back(std::stoi(t.substr(p + key.size())));
        return codes;
    }

    std::string row(int r) const { return con.screen().rowTrimmed(r); }
    // Text of row r from column c (1-based) on, trailing blanks removed.
    std::string at(int r, int c) const {
        return row(r).size() >= static_cast<std::size_t>(c)
                   ? row(r).substr(static_cast<std::size_t>(c - 1))
                   : "";
    }
};

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace mvx::testing
