#pragma once
// An App over the scripted console for the model screens: answers in, the
// 25 x 80 grid out, with the grid and cursor kept at every prompt.
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main/app.h"
#include "platform/scripted_io.h"

namespace mvx::model_tests {

class PromptIO : public ScriptedIO {
  public:
    struct Prompt {
        std::array<std::string, 25> rows;  // the screen as the entry began
        int row = 0, col = 0;              // where the entry was typed
    };
    std::vector<Prompt> prompts;

    std::optional<std::string> readLine(Screen& screen) override {
        Prompt p;
        for (int r = 1; r <= 25; ++r) p.rows[static_cast<std::size_t>(r - 1)] = screen.rowText(r);
        p.row = screen.row();
        p.col = screen.column();
        prompts.push_back(std::move(p));
        return ScriptedIO::readLine(screen);
    }
};

class FixedClock : public Clock {
  public:
    Date today() const override { return Date{3, 21, 1996}; }
};

class NoShell : public Shell {
  public:
    void run() override {}
};

struct Rig {
    Rig() {
        cv.SETUPFLAG = "N";
        cv.ANTTX = "V";
        cv.ANTRX = "D";
        cv.ANTTXDESC = "(V)ertical";
        cv.ANTRXDESC = "(D)ipole";
        cv.FREQ[1] = 7;
        cv.SSN = 100;
        cv.SFN = 145.45f;
        cv.HE = 115;
        cv.HF2 = 325;
    }
    void answer(std::initializer_list<const char*> lines) {
        for (const char* l : lines) io.add(l);
    }
    // Row r without trailing blanks.
    std::string row(int r) const { return con.screen().rowTrimmed(r); }
    // n characters of row r from column c (both 1-based).
    std::string at(int r, int c, int n) const {
        return con.screen().rowText(r).substr(static_cast<std::size_t>(c - 1),
                                              static_cast<std::size_t>(n));
    }

    CurrentVariables cv;
    PromptIO io;
    Console con{io};
    Printer prn{"model_screens_test_prn.txt"};  // the model screens never print
    FixedClock clock;
    NoShell shell;
    App app{cv, con, prn, clock, shell};
};

// n characters of a saved row from column c.
inline std::string at(const std::array<std::string, 25>& rows, int r, int c, int n) {
    return rows[static_cast<std::size_t>(r - 1)].substr(static_cast<std::size_t>(c - 1),
                                                        static_cast<std::size_t>(n));
}

}  // namespace mvx::model_tests
