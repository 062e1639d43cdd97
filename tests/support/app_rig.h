#pragma once
// An App over the scripted console that keeps the screen at every prompt, a
// fixed date and a shell that only counts: what every step test drives.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/app.h"
#include "platform/errors.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "tests/support/platform_rig.h"

namespace mvx::testing {

class FixedClock : public Clock {
  public:
    Date date{3, 21, 1996};
    Date today() const override { return date; }
};

// Never starts a shell: counts the calls, and fails on request as one that
// cannot be started does.
class CountingShell : public Shell {
  public:
    int runs = 0;
    bool fail = false;
    void run() override {
        ++runs;
        if (fail) throw RuntimeError(err::kFileNotFound);
    }
};

struct AppRig {
    // The printer file is named relative to the current directory unless a
    // path is given.
    explicit AppRig(std::vector<std::string> answers = {}, std::string printer_path = kPrinterFile)
        : io(std::move(answers)), prn(std::move(printer_path)) {}

    void answer(std::initializer_list<const char*> lines) {
        for (const char* l : lines) io.add(l);
    }
    void answer(const std::vector<std::string>& lines) {
        for (const auto& l : lines) io.add(l);
    }

    const Screen& screen() const { return con.screen(); }
    // Row r without trailing blanks.
    std::string row(int r) const { return con.screen().rowTrimmed(r); }
    // Text of row r from column c (1-based) on, trailing blanks removed.
    std::string at(int r, int c) const {
        return row(r).size() >= static_cast<std::size_t>(c)
                   ? row(r).substr(static_cast<std::size_t>(c - 1))
                   : "";
    }
    // n characters of row r from column c (both 1-based), blanks kept.
    std::string at(int r, int c, int n) const {
        return con.screen().rowText(r).substr(static_cast<std::size_t>(c - 1),
                                              static_cast<std::size_t>(n));
    }
    // The first screen row holding `text`, trailing blanks removed, or "".
    std::string rowWith(const std::string& text) const {
        for (int r = 1; r <= 25; ++r)
            if (con.screen().rowText(r).find(text) != std::string::npos) return row(r);
        return "";
    }

    // Everything printed and answered so far.
    std::string log() const { return io.transcript(); }
    int timesShown(const std::string& text) const { return timesIn(log(), text); }
    // Error numbers of every error report shown so far, in order.
    std::vector<int> reported() const {
        std::vector<int> codes;
        const std::string key = "DOS Error Code for this Error is:";
        const std::string t = log();
        for (std::size_t p = t.find(key); p != std::string::npos; p = t.find(key, p + 1))
            codes.push_back(std::stoi(t.substr(p + key.size())));
        return codes;
    }

    CurrentVariables cv;
    PromptIO io;
    Console con{io};
    Printer prn;
    FixedClock clock;
    CountingShell shell;
    App app{cv, con, prn, clock, shell};
};

// Holds the folder, so that it is made before and removed after the rig in it.
struct InScratchDir {
    ScratchDir dir;
};

// An AppRig whose printer file lies in a scratch folder of its own.
struct ScratchRig : InScratchDir, AppRig {
    explicit ScratchRig(const std::string& name, std::vector<std::string> answers = {})
        : InScratchDir{ScratchDir(name)}, AppRig(std::move(answers), dir.file(kPrinterFile)) {}
};

}  // namespace mvx::testing
