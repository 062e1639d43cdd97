#pragma once
// Reading hfp_mvx's 80 x 25 screen in a tmux pane, for the end-to-end tests
// of the real program: rows cut into columns, waiting at a prompt with the
// cursor where the program leaves it, answering, and the screens every run
// passes through on the delivered settings (welcome, both location menus, the
// main menu with its current-variables panel). Needs MVX_HFP_MVX,
// MVX_DATA_DIR and MVX_FIXED_CLOCK_LIB, which the e2e test target defines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tmux_session.h"

#define REQUIRE_TMUX()                                                                \
    do {                                                                              \
        if (!::mvx::e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is missing"; \
    } while (0)

// Waits for `text` at row r, column c with the cursor at `cur` (see waitAt),
// and fails the test with the pane shown when it never comes.
#define WAIT_AT(t, r, c, text, cur, rows)                                    \
    ASSERT_TRUE(::mvx::e2e::screen::waitAt(t, r, c, text, cur, rows))        \
        << "waiting for [" << (text) << "] at " << (r) << "," << (c) << "\n" \
        << ::mvx::e2e::screen::dump(t)

namespace mvx::e2e::screen {

inline const std::string kHfpMvx = MVX_HFP_MVX;
inline const std::string kDataDir = MVX_DATA_DIR;

using Rows = std::vector<std::string>;  // the 25 rows, trailing blanks cut
using Cursor = std::pair<int, int>;     // row, column (1-based)

using testing::readFile;

// The program under test runs on a fixed clock of the test's own (a wall
// clock preloaded into its environment), so no result depends on the day the
// tests run. Two days of different month digit counts, since the screens lay
// one- and two-digit months out differently.
struct Today {
    std::string text;  // mm-dd-yyyy, as the program shows it
    int month = 0;
    int day = 0;
    int year = 0;
};
inline const Today kMarch{"03-15-2027", 3, 15, 2027};
inline const Today kNovember{"11-15-2027", 11, 15, 2027};

inline const std::string kFixedClockLib = MVX_FIXED_CLOCK_LIB;

// Noon of `day` in the time zone the program inherits, as seconds since the
// epoch: no zone moves noon to another date.
inline std::string noonSeconds(const Today& day) {
    std::tm noon{};
    noon.tm_year = day.year - 1900;
    noon.tm_mon = day.month - 1;
    noon.tm_mday = day.day;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return std::to_string(static_cast<long long>(std::mktime(&noon)));
}

// The environment that starts a program at noon of `day`. The GCC sanitizer
// runtime wants to be loaded first; the preloaded clock comes before it,
// harmlessly.
inline std::vector<std::string> clockEnv(const Today& day) {
    std::string asan = "verify_asan_link_order=0";
    if (const char* v = std::getenv("ASAN_OPTIONS"); v && *v) asan = std::string(v) + ":" + asan;
    return {"LD_PRELOAD=" + kFixedClockLib, "MVX_FIXED_CLOCK=" + noonSeconds(day),
            "ASAN_OPTIONS=" + asan};
}

inline std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

inline std::string pad(std::string s, std::size_t n) {
    if (s.size() < n) s.append(n - s.size(), ' ');
    return s;
}

inline Rows splitRows(const std::string& pane) {
    Rows out;
    std::size_t start = 0;
    while (start < pane.size()) {
        std::size_t end = pane.find('\n', start);
        if (end == std::string::npos) end = pane.size();
        out.push_back(rtrim(pane.substr(start, end - start)));
        start = end + 1;
    }
    while (out.size() < 25) out.emplace_back();
    return out;
}

// n characters of row r from column c (both 1-based), blank-padded.
inline std::string at(const Rows& rows, int r, int c, std::size_t n) {
    if (r < 1 || r > static_cast<int>(rows.size())) return std::string(n, ' ');
    const std::string& line = rows[r - 1];
    std::string s = static_cast<std::size_t>(c - 1) < line.size() ? line.substr(c - 1, n) : "";
    return pad(s, n);
}

// Row r from column c to its end.
inline std::string from(const Rows& rows, int r, int c) {
    const std::string& line = rows[r - 1];
    return static_cast<std::size_t>(c - 1) < line.size() ? line.substr(c - 1) : "";
}

// The lines of the printer file, each without its CR LF.
inline std::vector<std::string> printerLines(const std::string& prn) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < prn.size();) {
        std::size_t end = prn.find("\r\n", start);
        if (end == std::string::npos) end = prn.size();
        lines.push_back(prn.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::string dump(const TmuxSession& t) {
    Cursor c = t.cursor();
    return "pane (cursor " + std::to_string(c.first) + "," + std::to_string(c.second) + "):\n" +
           t.capture();
}

// Waits until the program shows `text` at row r, column c and waits for an
// answer with the cursor at `cur`; the pane it then shows goes to `rows`.
inline bool waitAt(const TmuxSession& t, int r, int c, const std::string& text, Cursor cur,
                   Rows& rows) {
    return t.waitUntil([&](const std::string& pane) {
        rows = splitRows(pane);
        return at(rows, r, c, text.size()) == text && t.cursor() == cur && t.settled(pane);
    });
}

inline void answer(TmuxSession& t, const std::string& text) {
    if (!text.empty()) t.type(text);
    t.key("Enter");
}

inline const std::string kMainPrompt =
    "Enter Choice: <Default=Pick Time/Display: Type 0 or ENTER> ";
inline const Cursor kMainCursor{25, 10 + static_cast<int>(kMainPrompt.size())};

// The current-variables panel: columns 1 to 34 of rows 4 to 23 ("|" follows at
// column 35).
using Panel = std::map<int, std::string>;

// The panel of the delivered settings, for the month taken at the welcome.
inline Panel deliveredPanel(int month) {
    const std::string m = std::to_string(month);
    return {
        {4, "       {CURRENT VARIABLES}"},
        {5, "Tx Location:  East Coast (USA)"},
        {6, "   Lat= 39    Lon=  77  deg"},
        {7, "   Tx Location Noise: RES"},
        {8, "Rx Location:  Western Europe"},
        {9, "   Lat= 51.5    Lon= .2  deg"},
        {10, "   Rx Location Noise: RES"},
        {11, "Tx-->Rx Bearing= 49 deg  Path= S"},
        {12, "Distance=  3653 mi      5879 km"},
        {13, "   Tx Power= .1 kw"},
        {14, "   Rx Bandwidth= 3000  Hz"},
        {15, "   Rx min. S/N Ratio= 0  dB"},
        {16, "   Tx Ant: (D)ipole"},
        {17, "   Rx Ant: (D)ipole"},
        {18, "Sunspot Num= 100 Solar Flux= 145"},
        {19, "Layer Ht HF2= 325 km   HE= 115 km"},
        {20, "Min Elev Ang= 3   E/F Ht Change= N"},
        {21, "Min F Hops= 2F   F Hop Ang= 6 deg"},
        {22, "24 Hr Summary Types=  4 (8 max.)"},
        // "Next" at column 23 whatever the month's digit count.
        {23, pad("Last Selected Mon= " + m, 22) + "Next Mon= " + m},
    };
}

inline bool showsPanel(const Rows& rows, const Panel& panel) {
    for (const auto& [r, text] : panel)
        if (at(rows, r, 1, 35) != pad(text, 34) + "|") return false;
    return true;
}

// Waits for the main menu with `panel` on it: a choice that redraws the whole
// screen passes through moments where the old prompt shows over a half-drawn
// panel, so the prompt alone does not say the redraw is done.
inline bool waitMainMenuShowing(const TmuxSession& t, const Panel& panel, Rows& rows) {
    return t.waitUntil([&](const std::string& pane) {
        rows = splitRows(pane);
        return at(rows, 25, 10, kMainPrompt.size()) == kMainPrompt && t.cursor() == kMainCursor &&
               showsPanel(rows, panel) && t.settled(pane);
    });
}

inline void expectPanel(const Rows& rows, const Panel& panel) {
    for (const auto& [r, text] : panel)
        EXPECT_EQ(at(rows, r, 1, 35), pad(text, 34) + "|") << "panel row " << r;
}

// Welcome screen with ENTER twice, both location menus with ENTER (presets 4
// and 14), then the main menu.
inline void startToMainMenu(TmuxSession& t, Rows& rows) {
    WAIT_AT(t, 20, 8,
            "Hit <ENTER> key to continue or a number 1-12 to select a new month: ", Cursor(20, 76),
            rows);
    answer(t, "");
    WAIT_AT(t, 24, 14, "Input a SFN (equal to or greater than 63.75)   <ENTER> ", Cursor(24, 69),
            rows);
    answer(t, "");
    WAIT_AT(t, 20, 18, "Enter Transmitter Selection 1-21  < 4 >", Cursor(20, 58), rows);
    answer(t, "");
    WAIT_AT(t, 20, 18, "Enter Receiver Selection 1-21  < 14 >", Cursor(20, 58), rows);
    answer(t, "");
    WAIT_AT(t, 25, 10, kMainPrompt, kMainCursor, rows);
}

}  // namespace mvx::e2e::screen
