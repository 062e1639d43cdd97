// hfp_mvx on plain pipes, fed random answer scripts and damaged settings files.
// Whatever is typed and whatever it starts on, the program must end by itself
// when its input ends (or at an "E" of choice 18), never die of a signal, never
// show or write "nan" or "inf", and leave each settings file either as it was
// or as one complete, well-formed record, with no temporary file behind.
// Scripts come from fixed seeds; a failing one is kept on disk for a replay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/process.h"

namespace mvx::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kHfpMvx = MVX_HFP_MVX;
const std::string kDataDir = MVX_DATA_DIR;
// A hang, not a slow run: eight runs side by side on a two-core machine under
// the sanitizers take several seconds each.
constexpr std::chrono::milliseconds kRunTimeout{60000};
// Runs that go side by side, each in a folder of its own.
constexpr std::size_t kParallel = 8;

using testing::readFile;
using testing::writeFile;

// ---------------------------------------------------------------------------
// Running the program with a deadline.

using RunResult = testing::ProcessResult;

// Runs the program in `cwd` on pipes with a small fixed environment, feeding
// `input` and draining both outputs; killed at the deadline. The command shell
// is /bin/true, so choice 11 returns at once and never reads the script. A
// `file_limit` of 0 or more bytes makes every file the program writes fail
// beyond that size, as on a full disk.
RunResult runTimed(const std::string& input, const fs::path& cwd, long file_limit = -1) {
    testing::ProcessRun run;
    run.argv = {kHfpMvx};
    run.input = input;
    run.cwd = cwd.string();
    run.clean_env = true;
    run.env = {"PATH=/usr/bin:/bin", "SHELL=/bin/true", "TERM=dumb", "LC_ALL=C",
               "HOME=" + cwd.string()};
    // The sanitizer build's settings reach the program too.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(name)) run.env.push_back(std::string(name) + "=" + v);
    run.file_limit = file_limit;
    run.timeout = kRunTimeout;
    return testing::runProcess(run);
}

// ---------------------------------------------------------------------------
// What a run may show and leave behind.

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first "nan" or "inf" that stands where a number would ("nan", "-inf",
// "1.#INF", "Infinity"), not inside a word such as "Information" or
// "Financial"; with some text around it.
std::optional<std::string> nonNumberIn(const std::string& text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        const std::string w = {lower(text[i]), lower(text[i + 1]), lower(text[i + 2])};
        if (w != "nan" && w != "inf") continue;
        if (i > 0 && isLetter(text[i - 1])) continue;
        std::size_t after = i + 3;
        if (w == "inf" && after + 5 <= text.size()) {
            std::string rest;
            for (std::size_t k = after; k < after + 5; ++k) rest += lower(text[k]);
            if (rest == "inity") after += 5;
        }
        if (after < text.size() && isLetter(text[after])) continue;
        const std::size_t from = i >= 30 ? i - 30 : 0;
        return text.substr(from, std::min<std::size_t>(70, text.size() - from));
    }
    return std::nullopt;
}

struct Item {
    std::string text;
    bool quoted = false;
};

// One record line of a data file, split at the commas outside quotes.
std::optional<std::vector<Item>> splitRecord(const std::string& line) {
    std::vector<Item> items;
    std::size_t i = 0;
    for (;;) {
        Item item;
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return std::nullopt;
            item.text = line.substr(i + 1, close - i - 1);
            item.quoted = true;
            i = close + 1;
            if (i < line.size() && line[i] != ',') return std::nullopt;
        } else {
            const std::size_t comma = std::min(line.find(',', i), line.size());
            item.text = line.substr(i, comma - i);
            i = comma;
        }
        items.push_back(item);
        if (i >= line.size()) return items;
        ++i;  // the comma
    }
}

// A number as the data files hold it: no blanks, "5", "-2.5", ".5", "1E+30",
// and within single precision.
bool isFileNumber(const std::string& s) {
    const auto digits = [&](std::size_t& i) {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t whole = digits(i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (digits(i) == 0) return false;
    } else if (whole == 0) {
        return false;
    }
    if (i < s.size() && s[i] == 'E') {
        ++i;
        if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
        ++i;
        if (digits(i) < 2) return false;
    }
    return i == s.size() && std::isfinite(static_cast<float>(std::strtod(s.c_str(), nullptr)));
}

// The single line of a record file: ended by CR LF, no other line end in it.
std::optional<std::string> singleLine(const std::string& data) {
    if (data.size() < 2 || data.compare(data.size() - 2, 2, "\r\n") != 0) return std::nullopt;
    std::string line = data.substr(0, data.size() - 2);
    if (line.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    return line;
}

// HFP_MVX.DEF: 35 fields, texts quoted, numbers in the file form. Empty when
// well formed, else what is wrong.
std::string settingsFault(const std::string& data) {
    static const std::set<int> texts = {1, 2, 10, 11, 13, 18, 26, 27, 28, 31, 34, 35};
    const std::optional<std::string> line = singleLine(data);
    if (!line) return "not one line ended by CR LF";
    const std::optional<std::vector<Item>> items = splitRecord(*line);
    if (!items) return "unbalanced quotes";
    if (items->size() != 35) return std::to_string(items->size()) + " fields, not 35";
    for (int f = 1; f <= 35; ++f) {
        const Item& it = (*items)[static_cast<std::size_t>(f - 1)];
        if (texts.contains(f) && !it.quoted) return "field " + std::to_string(f) + " unquoted";
        if (!texts.contains(f) && (it.quoted || !isFileNumber(it.text)))
            return "field " + std::to_string(f) + " is not a number: [" + it.text + "]";
    }
    return "";
}

// MVX_DISP.DEF as the program writes it: nine whole numbers 0 to 8, the
// count last and at least 1.
std::string displayTypesFault(const std::string& data) {
    const std::optional<std::string> line = singleLine(data);
    if (!line) return "not one line ended by CR LF";
    const std::optional<std::vector<Item>> items = splitRecord(*line);
    if (!items || items->size() != 9) return "not nine fields";
    for (std::size_t i = 0; i < 9; ++i) {
        const Item& it = (*items)[i];
        if (it.quoted || !isFileNumber(it.text)) return "field " + std::to_string(i + 1) + " bad";
        const double v = std::strtod(it.text.c_str(), nullptr);
        if (v != std::floor(v) || v < (i == 8 ? 1 : 0) || v > 8)
            return "field " + std::to_string(i + 1) + " out of range: " + it.text;
    }
    return "";
}

// HFP_FREQ.DAT: empty, or one line of one to nine frequencies 1.8 to 30 MHz.
std::string frequencyFileFault(const std::string& data) {
    if (data.empty()) return "";
    const std::optional<std::string> line = singleLine(data);
    if (!line) return "not one line ended by CR LF";
    const std::optional<std::vector<Item>> items = splitRecord(*line);
    if (!items || items->empty() || items->size() > 9) return "not one to nine fields";
    for (const Item& it : *items) {
        if (it.quoted || !isFileNumber(it.text)) return "bad field [" + it.text + "]";
        const double v = std::strtod(it.text.c_str(), nullptr);
        if (v < 1.8 - 1e-6 || v > 30) return "frequency out of range: " + it.text;
    }
    return "";
}

// The checks themselves must see the faults they are there for.
TEST(RandomInputE2E, TheChecksSeeWhatTheyLookFor) {
    const std::vector<std::pair<std::string, bool>> shown = {
        {"S/N= nan dB", true},    {"T= -inf UT", true}, {"x=INF", true},
        {"1.#INF", true},         {"Infinity", true},   {"-NaN(ind)", true},
        {"Information", false},   {"Financial", false}, {"banana", false},
        {"Nancy Infante", false}, {" 3.5E+38 ", false}, {"", false}};
    for (const auto& [text, bad] : shown) EXPECT_EQ(nonNumberIn(text).has_value(), bad) << text;

    const std::string delivered = readFile(fs::path(kDataDir) / "HFP_MVX.DEF");
    EXPECT_EQ(settingsFault(delivered), "");
    EXPECT_NE(settingsFault(delivered.substr(0, delivered.size() - 2)), "");  // no CR LF
    EXPECT_NE(settingsFault(delivered.substr(0, 60) + "\r\n"), "");           // cut short
    EXPECT_NE(settingsFault("\"Y\"," + delivered), "");                       // 36 fields
    EXPECT_NE(settingsFault("5,\"N\"" + delivered.substr(delivered.find(",5,"))), "");
    EXPECT_EQ(displayTypesFault(readFile(fs::path(kDataDir) / "MVX_DISP.DEF")), "");
    EXPECT_NE(displayTypesFault("1,3,6,8,0,0,0,0,0\r\n"), "");  // no count
    EXPECT_NE(displayTypesFault("1,3,6,9,0,0,0,0,4\r\n"), "");  // no type 9
    EXPECT_NE(displayTypesFault("1,3,6,8,0,0,0,0,4\r\n1\r\n"), "");
    for (const char* good : {"5", "-2.5", ".5", "-.5", "1E+30", "1.5E-07", "0"})
        EXPECT_TRUE(isFileNumber(good)) << good;
    for (const char* bad : {"", "-", ".", "5.", " 5", "5 ", "1E30", "1E+3", "1E+39", "nan", "inf"})
        EXPECT_FALSE(isFileNumber(bad)) << bad;
    EXPECT_EQ(frequencyFileFault("7.05,14.2,21.3\r\n"), "");
    EXPECT_EQ(frequencyFileFault(""), "");
    EXPECT_NE(frequencyFileFault("7.05,14.2,"), "");
    EXPECT_NE(frequencyFileFault("7.05,1E+39\r\n"), "");
}

// What a folder starts with: the delivered files, changed as a case says.
struct StartFiles {
    std::map<std::string, std::optional<std::string>> files;  // nullopt: no such file
    std::vector<std::string> folders;  // names that are folders instead of files
    long file_limit = -1;              // bytes, as on a full disk
};

StartFiles withFiles(std::map<std::string, std::optional<std::string>> files) {
    StartFiles s;
    s.files = std::move(files);
    return s;
}

StartFiles withFolders(std::vector<std::string> folders) {
    StartFiles s;
    s.folders = std::move(folders);
    return s;
}

StartFiles withFileLimit(long bytes) {
    StartFiles s;
    s.file_limit = bytes;
    return s;
}

struct Folder {
    fs::path dir;
    std::map<std::string, std::string> initial;  // file name -> contents at the start
};

Folder makeFolder(const std::string& tag, const StartFiles& start = {}) {
    Folder f;
    f.dir = fs::temp_directory_path() / ("mvx_random_" + std::to_string(::getpid()) + "_" + tag);
    fs::remove_all(f.dir);
    fs::create_directories(f.dir);
    for (const char* name : {"HFP_MVX.DEF", "MVX_DISP.DEF", "HFP_CTY.DAT"})
        f.initial[name] = readFile(fs::path(kDataDir) / name);
    for (const auto& [name, data] : start.files) {
        if (data)
            f.initial[name] = *data;
        else
            f.initial.erase(name);
    }
    for (const std::string& name : start.folders) {
        f.initial.erase(name);
        fs::create_directories(f.dir / name);
    }
    for (const auto& [name, data] : f.initial) writeFile(f.dir / name, data);
    return f;
}

// Every fault of one run; empty when the run was sound.
std::vector<std::string> runFaults(const Folder& f, const RunResult& r) {
    std::vector<std::string> faults;
    if (r.timed_out) faults.push_back("did not end within the time limit (hang)");
    if (r.signal != 0) faults.push_back("ended by signal " + std::to_string(r.signal));
    if (!r.timed_out && r.signal == 0) {
        if (r.exit_code == 1 && r.err != "hfp_mvx: end of input\n")
            faults.push_back("status 1 with stderr [" + r.err + "]");
        else if (r.exit_code == 0 && !r.err.empty())
            faults.push_back("status 0 with stderr [" + r.err + "]");
        else if (r.exit_code != 0 && r.exit_code != 1)
            faults.push_back("exit status " + std::to_string(r.exit_code) + ", stderr [" + r.err +
                             "]");
    }
    if (auto bad = nonNumberIn(r.out))
        faults.push_back("screen shows a non-number: [" + *bad + "]");

    for (const auto& entry : fs::directory_iterator(f.dir)) {
        const std::string name = entry.path().filename().string();
        // Files are replaced through ".NAME.tmpN" beside them.
        if (name[0] == '.' && name.find(".tmp") != std::string::npos) {
            faults.push_back("temporary file left behind: " + name);
            continue;
        }
        if (!entry.is_regular_file()) continue;
        const std::string data = readFile(entry.path());
        const auto was = f.initial.find(name);
        if (was != f.initial.end() && was->second == data) continue;
        if (name == "HFP_CTY.DAT") {
            faults.push_back("HFP_CTY.DAT was changed");
            continue;
        }
        std::string fault;
        if (name == "HFP_MVX.DEF") fault = settingsFault(data);
        if (name == "MVX_DISP.DEF") fault = displayTypesFault(data);
        if (name == "HFP_FREQ.DAT") fault = frequencyFileFault(data);
        if (!fault.empty()) faults.push_back(name + ": " + fault + "\n    [" + data + "]");
        // The printer file, summary files and the rest hold no non-number either.
        if (auto bad = nonNumberIn(data))
            faults.push_back(name + " holds a non-number: [" + *bad + "]");
    }
    return faults;
}

std::string joinLines(const std::vector<std::string>& script) {
    std::string input;
    for (const std::string& line : script) input += line + "\n";
    return input;
}

struct Job {
    std::string label;
    Folder folder;
    StartFiles start;
    std::string input;
    bool walk = false;  // the fixed walk rather than a random script
    RunResult result;
    std::string settings_after;  // HFP_MVX.DEF as the run left it
};

// Reports the faults of a run as one test failure, keeping the files it
// started on and the script for a replay; a sound run's folder goes.
void judge(const Job& job, const std::vector<std::string>& faults) {
    const Folder& f = job.folder;
    if (faults.empty()) {
        std::error_code ec;
        fs::remove_all(f.dir, ec);
        return;
    }
    const fs::path start = f.dir.string() + ".start";
    fs::remove_all(start);
    fs::create_directories(start);
    for (const auto& [name, data] : f.initial) writeFile(start / name, data);
    for (const std::string& name : job.start.folders) fs::create_directories(start / name);
    const fs::path kept = f.dir.string() + ".script";
    writeFile(kept, job.input);
    std::string msg = job.label + ": replay with `" + kHfpMvx + " < " + kept.string() +
                      "` in a copy of " + start.string() + "; what it left is in " +
                      f.dir.string() + "\n";
    for (const std::string& fault : faults) msg += "  - " + fault + "\n";
    const std::size_t tail = std::min<std::size_t>(job.result.out.size(), 1500);
    msg += "last output:\n" + job.result.out.substr(job.result.out.size() - tail);
    ADD_FAILURE() << msg;
}

// Runs the jobs, a few side by side, and keeps what each left in HFP_MVX.DEF;
// `extra` adds faults of a case's own (it may be empty).
using ExtraCheck = std::function<std::vector<std::string>(const Job&)>;
void runJobs(std::vector<Job>& jobs, const ExtraCheck& extra = {}) {
    for (std::size_t first = 0; first < jobs.size(); first += kParallel) {
        const std::size_t last = std::min(jobs.size(), first + kParallel);
        std::vector<std::thread> workers;
        for (std::size_t j = first; j < last; ++j) {
            workers.emplace_back([&jobs, j] {
                Job& job = jobs[j];
                job.result = runTimed(job.input, job.folder.dir, job.start.file_limit);
                job.settings_after = readFile(job.folder.dir / "HFP_MVX.DEF");
            });
        }
        for (std::thread& w : workers) w.join();
        for (std::size_t j = first; j < last; ++j) {
            std::vector<std::string> faults = runFaults(jobs[j].folder, jobs[j].result);
            if (extra)
                for (std::string& e : extra(jobs[j])) faults.push_back(std::move(e));
            judge(jobs[j], faults);
        }
    }
}

// ---------------------------------------------------------------------------
// Random answer scripts.

// std::mt19937 is the same sequence everywhere; the distributions are not, so
// the picks are made here.
class Dice {
  public:
    explicit Dice(unsigned seed) : g_(seed) {}
    unsigned below(unsigned n) { return static_cast<unsigned>(g_() % n); }
    bool percent(unsigned p) { return below(100) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[below(static_cast<unsigned>(v.size()))];
    }
    // One of `choices` by weight.
    const std::string& weighted(const std::vector<std::pair<std::string, unsigned>>& choices) {
        unsigned total = 0;
        for (const auto& c : choices) total += c.second;
        unsigned n = below(total);
        for (const auto& c : choices) {
            if (n < c.second) return c.first;
            n -= c.second;
        }
        return choices.back().first;
    }

  private:
    std::mt19937 g_;
};

// The last few lie at the edges of single precision: the largest values and
// the smallest non-zero one.
const std::vector<std::string> kNumbers = {
    "0",     "1",     "2.5", "7",      "13",      "24.5", "28",    "99",     "-1",    "1E30",
    "-1E30", "1E-30", ".5",  "3.4E38", "-3.4E38", "1E38", "1E-45", "-1E-45", "65535", "-32769"};
// No "E": only the ends of the scripts leave the program.
const std::vector<std::pair<std::string, unsigned>> kLetters = {
    {"Y", 6}, {"N", 6}, {"Q", 2}, {"P", 3}, {"C", 3}, {"S", 3},
    {"R", 1}, {"L", 3}, {"X", 2}, {"q", 2}, {"y", 1}, {"n", 1}};
const std::vector<std::string> kJunk = {"abc",
                                        "1,2",
                                        "1 2",
                                        "\"",
                                        std::string(300, '9'),
                                        std::string(100, 'x') + std::string(200, ','),
                                        std::string("\x01\x02\x1b[2J\x7f\x08\t", 9),
                                        "\t",
                                        " ",
                                        "-",
                                        "+.",
                                        "1E",
                                        "0.0.0",
                                        "\x1b",
                                        "\xff\xfe\x80",
                                        std::string("7\0 8", 4),
                                        std::string(5000, '7')};

std::string anyAnswer(Dice& d) {
    const unsigned kind = d.below(100);
    if (kind < 25) return "";
    if (kind < 55) return d.pick(kNumbers);
    if (kind < 62) return std::to_string(1 + d.below(30));  // menu numbers, hours, MHz
    if (kind < 88) return d.weighted(kLetters);
    return d.pick(kJunk);
}

// A main-menu choice, seldom the command shell.
int menuChoice(Dice& d) {
    if (d.below(40) == 0) return 11;
    const int c = static_cast<int>(d.below(18));
    return c >= 11 ? c + 1 : c;
}

// Answers a user of each main-menu choice would likely give, so that a walk
// also gets deep into the menus: past the first question, to the stores.
const std::map<int, std::vector<std::string>> kMenuAnswers = {
    {0,
     {"28", "", "25", "26", "27", "29", "7", "13.3", "24", "1", "24.5", "C", "Q", "R", "P", "Y",
      "N", "2", "6"}},
    {1, {"1", "4", "14", "21", "7", "", "S", "L", "Q", "Y", "N"}},
    {2, {"S", "F", "", "0", "100", "250", "63.75", "50", "1E30", "-1", "1E-30"}},
    {5, {"",  "",  "1",    "2", "3",    "V",  "D",  "Y",     "L",  "C",  "G",
         "I", "N", "3000", "0", "1E30", "-1", "10", "1E-30", "40", "-40"}},
    {6, {"1", "2", "3", "4", "5", "6", "", "0", "99", "1E30", "2F", "FE"}},
    {7, {"0", "-1", "1E30", "1E-30", ".5", "1500", ""}},
    {8, {"0", "1E30", "-1", "89", "90", "45", "", "Y", "N"}},
    {9, {"", "Y", "N"}},
    {10, {"Y", "N", "1", "10", "99", "0", "", "-1"}},
    {12, {"Y", "N", "", "0", "1E30", "-1", "100", "400", "1E-30"}},
    {13, {"7", "14", "1.8", "30", "1E30", "", "Q", "C", "0", "-1"}},
    {14, {"F", "M", "", "6", "1", "0", "1E30", "-1", "Y", "N", "1E-30", "100"}},
    {15, {"", "HFP_CTY.DAT", "NOFILE.DAT", "abc", "/", ".", "HFP_MVX.DEF"}},
    {16, {"", "Y", "N", "Q"}},
};

const std::vector<std::string> kFileNames = {
    "SUM.TXT", "", "1,2", "abc", "/", ".", "x/y", "\"", std::string(20, 'f'), "HFP_PRN.TXT", " "};

// What follows a main-menu choice: sometimes nothing in particular, sometimes
// a plausible run through its menu, now and then with a stray answer in it.
std::vector<std::string> followUp(int choice, Dice& d) {
    std::vector<std::string> f;
    const auto num = [&](unsigned lo, unsigned hi) {
        return std::to_string(lo + d.below(hi - lo + 1));
    };
    switch (choice) {
        case 3:  // frequencies: separate values or an interval, then store them
            if (d.percent(50)) {
                const unsigned n = 1 + d.below(9);
                f = {"1", std::to_string(n)};
                for (unsigned i = 0; i < n; ++i)
                    f.push_back(d.percent(80) ? num(2, 29) : d.pick(kNumbers));
                f.push_back("N");
                f.push_back(d.percent(85) ? "Y" : "N");
            } else if (d.percent(50)) {
                f = {"2", d.pick(kNumbers), d.pick(kNumbers), d.pick(kNumbers), "N", "N", "Y"};
            } else {
                f = {num(3, 6), "Y"};
            }
            break;
        case 0:  // separate moments or a time interval, any numbers at all
            if (d.percent(40)) {
                const unsigned n = 1 + d.below(4);
                f = {"26", std::to_string(n)};
                for (unsigned i = 0; i < n; ++i) f.push_back(d.pick(kNumbers));
            } else if (d.percent(50)) {
                f = {"27", d.pick(kNumbers), d.pick(kNumbers), d.pick(kNumbers), "", "Y"};
            } else {
                f = {d.pick(kNumbers)};
            }
            for (int i = 0; i < 3; ++i) f.push_back(d.pick(kMenuAnswers.at(0)));
            break;
        case 4:  // separate months or a month interval
            if (d.percent(50)) {
                const unsigned n = 1 + d.below(12);
                f = {"14", std::to_string(n)};
                for (unsigned i = 0; i < n; ++i)
                    f.push_back(d.percent(70) ? num(1, 12) : d.pick(kNumbers));
            } else {
                f = {"15", num(1, 12), num(1, 12), d.percent(70) ? num(1, 12) : d.pick(kNumbers),
                     "Y"};
            }
            for (int i = 0; i < 3; ++i) f.push_back(d.pick(kMenuAnswers.at(0)));
            break;
        case 17: {  // summary types, saved
            const unsigned n = 1 + d.below(8);
            f = {"Y", std::to_string(n)};
            for (unsigned i = 0; i < n; ++i) f.push_back(num(0, 9));
            f.push_back(d.percent(70) ? "Y" : "N");
            break;
        }
        case 18:  // store, file the tables, or a new summary file name
            switch (d.below(5)) {
                case 0:
                case 1:
                    f = {"S"};
                    break;
                case 2:
                    f = {"Y"};
                    break;
                case 3:
                    f = {"C", d.pick(kFileNames)};
                    break;
                default:
                    f = {d.percent(50) ? "N" : ""};
                    break;
            }
            break;
        default: {
            const auto it = kMenuAnswers.find(choice);
            if (it == kMenuAnswers.end()) break;
            const unsigned n = 1 + d.below(6);
            for (unsigned i = 0; i < n; ++i) f.push_back(d.pick(it->second));
        }
    }
    for (std::string& a : f)
        if (d.percent(8)) a = anyAnswer(d);
    return f;
}

// Answers that leave the program from wherever a script stands: out of a
// yes/no loop, out of the time menu, then choice 18 and its exit.
void appendExit(std::vector<std::string>& s) {
    for (int i = 0; i < 12; ++i)
        for (const char* a : {"", "N", "29", "18", "E"}) s.push_back(a);
}

std::vector<std::string> randomScript(unsigned seed, int length, bool exit_at_end) {
    Dice d(seed);
    std::vector<std::string> s;
    // The welcome screen's month and solar flux, then the two location menus.
    s.push_back(d.percent(50) ? "" : anyAnswer(d));
    s.push_back(d.percent(50) ? "" : anyAnswer(d));
    for (int i = 0; i < 2; ++i)
        s.push_back(d.percent(70) ? std::to_string(1 + d.below(21)) : anyAnswer(d));
    while (static_cast<int>(s.size()) < length) {
        if (!d.percent(35)) {
            s.push_back(anyAnswer(d));
            continue;
        }
        const int choice = menuChoice(d);
        s.push_back(std::to_string(choice));
        if (d.percent(60))
            for (const std::string& a : followUp(choice, d)) s.push_back(a);
    }
    if (exit_at_end) appendExit(s);
    return s;
}

TEST(RandomInputE2E, RandomAnswerScriptsNeverHangCrashShowNonNumbersOrDamageFiles) {
    ASSERT_TRUE(fs::exists(kHfpMvx));
    constexpr unsigned kSeeds = 64;
    std::vector<Job> jobs;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        Job job;
        job.label = "seed " + std::to_string(seed);
        job.folder = makeFolder("seed" + std::to_string(seed));
        // Half of them end with an exit, half run out of input wherever they are.
        job.input =
            joinLines(randomScript(seed, 200 + static_cast<int>(seed % 5) * 50, seed % 2 == 0));
        jobs.push_back(std::move(job));
    }
    runJobs(jobs);
}

// ---------------------------------------------------------------------------
// Damaged settings files.

// The delivered HFP_MVX.DEF with some fields replaced (1-based).
std::string settingsWith(const std::map<int, std::string>& fields) {
    const std::string line = *singleLine(readFile(fs::path(kDataDir) / "HFP_MVX.DEF"));
    const std::vector<Item> items = *splitRecord(line);
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto it = fields.find(static_cast<int>(i) + 1);
        if (i > 0) out += ',';
        if (it != fields.end())
            out += it->second;
        else
            out += items[i].quoted ? "\"" + items[i].text + "\"" : items[i].text;
    }
    return out + "\r\n";
}

// A start on the delivered files, with those fields of HFP_MVX.DEF replaced.
StartFiles settingsFile(const std::map<int, std::string>& fields) {
    return withFiles({{"HFP_MVX.DEF", settingsWith(fields)}});
}

// The first n fields of the delivered HFP_MVX.DEF.
std::string firstFields(int n) {
    const std::string line = *singleLine(readFile(fs::path(kDataDir) / "HFP_MVX.DEF"));
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) pos = line.find(',', pos) + 1;
    return line.substr(0, pos - 1) + "\r\n";
}

// A walk through the screens that use the stored values, in step with the
// prompts on the delivered files: the distance table (and a location file that
// is not there), a 24-hour summary, the gain table, lobes and nulls, the power,
// the station variables, the layer heights, the solar index, a store, a reload,
// three display types saved, filed tables, a second summary, a store, the
// exit. An answer of 19 only redraws the main menu, so where a report waits
// for ENTER it takes that place and the walk stays in step either way.
std::vector<std::string> damagedFileScript() {
    const std::vector<std::vector<std::string>> steps = {
        {"", "", "", ""},                            // welcome, both locations
        {"16", "19"},                                // distance table
        {"15", "NOFILE.DAT", "16", "19", "15", ""},  // a missing location file
        {"0", "", "", "", "", ""},                   // summary: four tables
        {"13", ""},                                  // gain table
        {"14", "", "30", "7", "", "N"},              // lobes and nulls
        {"7", ""},                                   // power
        {"5", "", "", "", ""},                       // station variables, elevation
        {"12", "", "", ""},                          // layer heights, elevation
        {"2", "", ""},                               // sunspot number
        {"18", "S"},                                 // store
        {"18", "R", "", "", "", ""},                 // reload: welcome, locations
        {"17", "Y", "3", "1", "2", "3", "Y"},        // three display types, saved
        {"18", "Y"},                                 // file the tables
        {"0", "", "", "", ""},                       // summary: three tables
        {"18", "S"},                                 // store
        {"18", "E"},                                 // exit
    };
    std::vector<std::string> s;
    for (const auto& step : steps) s.insert(s.end(), step.begin(), step.end());
    // Where a damaged file put the walk out of step, this still leads out.
    appendExit(s);
    return s;
}

TEST(RandomInputE2E, DamagedSettingsFilesGiveReportsNotCrashesOrBrokenFiles) {
    // What the case promises beyond the common checks.
    enum class Expect {
        Sound,              // only the common checks
        SettingsUnchanged,  // nothing can be stored: HFP_MVX.DEF stays as it was
        AsDelivered,        // the walk stores exactly what it stores on the delivered files
    };
    struct Case {
        std::string name;
        StartFiles start;
        Expect expect = Expect::Sound;
    };
    const std::string huge = "1E38";
    const std::string eof = "\"EOF\",\"0\",\"0\",\"END OF FILE\",\"EOF\",\"EOF\",\"EOF\"\r\n";
    const std::vector<Case> cases = {
        {"delivered", StartFiles{}},
        {"empty", withFiles({{"HFP_MVX.DEF", ""}})},
        {"twenty_fields", withFiles({{"HFP_MVX.DEF", firstFields(20)}})},
        {"two_records", withFiles({{"HFP_MVX.DEF", firstFields(35) + firstFields(35)}})},
        {"text_in_numbers", settingsFile({{3, "abc"},
                                          {15, "wide"},
                                          {17, "x"},
                                          {19, "nan"},
                                          {21, "inf"},
                                          {29, "north"},
                                          {33, "\"1\""}})},
        {"huge_numbers", settingsFile({{12, huge},
                                       {14, "-" + huge},
                                       {15, huge},
                                       {16, huge},
                                       {17, huge},
                                       {19, huge},
                                       {20, huge},
                                       {21, huge},
                                       {24, huge},
                                       {25, huge},
                                       {29, huge},
                                       {30, huge},
                                       {32, "-" + huge},
                                       {33, huge}})},
        {"beyond_single_precision", settingsFile({{15, "1E39"}, {17, "-1E39"}, {19, "1E400"}})},
        {"tiny_and_negative", settingsFile({{15, "1E-30"},
                                            {16, "-1E30"},
                                            {17, "-1"},
                                            {19, "-1E30"},
                                            {20, "-5"},
                                            {21, "90"},
                                            {25, "-3"}})},
        {"power_zero", settingsFile({{17, "0"}})},
        {"bandwidth_zero", settingsFile({{15, "0"}})},
        {"gain_antennas", settingsFile({{11, "\"G\""}, {12, "1E30"}, {13, "\"G\""}, {14, "-99"}})},
        {"colorset_99", settingsFile({{1, "\"Y\""}, {3, "99"}})},
        {"bad_codes", settingsFile({{4, "99"},
                                    {5, "-7"},
                                    {6, "0"},
                                    {7, "99"},
                                    {8, "1E30"},
                                    {9, "-1"},
                                    {11, "\"?\""},
                                    {13, "\"\""},
                                    {18, "\"?\""},
                                    {22, "99"},
                                    {23, "-4"}})},
        {"bad_texts", settingsFile({{28, "\"" + std::string(200, 'N') + "\""},
                                    {31, "unquoted"},
                                    {34, "\"Y\""},
                                    {35, "\"no/such/dir/SUM.DAT\""}})},
        {"no_display_types", withFiles({{"MVX_DISP.DEF", std::nullopt}})},
        {"display_types_out_of_range",
         withFiles({{"MVX_DISP.DEF", "99,-1,1E30,8.5,0,0,0,0,99\r\n"}})},
        {"display_count_zero", withFiles({{"MVX_DISP.DEF", "0,0,0,0,0,0,0,0,0\r\n"}})},
        {"no_settings_at_all",
         withFiles({{"HFP_MVX.DEF", std::nullopt}, {"MVX_DISP.DEF", std::nullopt}})},
        {"frequency_file_junk",
         withFiles({{"HFP_FREQ.DAT", "abc,1E30,-1,7.05,,\"x\",14,1,2,3,4,5,6,7\r\n"}}),
         Expect::AsDelivered},
        {"location_file_damaged",
         withFiles({{"HFP_CTY.DAT",
                     "\"ZZ\",1E38,-1E38,\"Far\",\"XX\",\"1\",\"2\"\r\n"
                     "\"XX\",91,181,\"Off\",\"XX\",\"1\",\"2\"\r\n"
                     "\"VV\",1E-45,0,\"Tiny\",\"XX\",\"1\",\"2\"\r\n"
                     "\"YY\",abc,5,\"Text\",\"XX\",\"1\",\"2\"\r\n" +
                         eof}}),
         Expect::AsDelivered},
        {"location_file_without_end",
         withFiles({{"HFP_CTY.DAT", "\"K\",39,77,\"USA\",\"NA\",\"8\",\"5\"\r\n"}}),
         Expect::AsDelivered},
        {"location_file_empty", withFiles({{"HFP_CTY.DAT", ""}}), Expect::AsDelivered},
        {"files_are_folders", withFolders({"HFP_MVX.DEF", "MVX_DISP.DEF", "HFP_FREQ.DAT",
                                           "HFP_PRN.TXT", "HFP_24HR.DAT"})},
        {"disk_full", withFileLimit(0), Expect::SettingsUnchanged},
        {"disk_nearly_full", withFileLimit(100), Expect::SettingsUnchanged},
    };
    std::vector<Job> jobs;
    std::map<std::string, Expect> expects;
    const std::vector<std::string> walk = damagedFileScript();
    for (const Case& c : cases) {
        const auto add = [&](const std::string& tag, const std::vector<std::string>& script,
                             bool is_walk) {
            Job job;
            job.label = tag;
            job.walk = is_walk;
            job.start = c.start;
            job.folder = makeFolder(tag, c.start);
            job.input = joinLines(script);
            expects[tag] = c.expect;
            jobs.push_back(std::move(job));
        };
        add(c.name, walk, true);
        for (unsigned seed : {101u, 202u})
            add(c.name + "_" + std::to_string(seed),
                randomScript(seed + static_cast<unsigned>(c.name.size()), 120, true), false);
    }
    // The walk on the delivered files runs first, alone: the others compare with it.
    std::vector<Job> baseline(jobs.begin(), jobs.begin() + 1);
    runJobs(baseline);
    const std::string delivered_after = baseline[0].settings_after;
    jobs.erase(jobs.begin());
    runJobs(jobs, [&](const Job& job) {
        std::vector<std::string> faults;
        const Expect e = expects.at(job.label);
        const auto before = job.folder.initial.find("HFP_MVX.DEF");
        if (e == Expect::SettingsUnchanged && before != job.folder.initial.end() &&
            job.settings_after != before->second)
            faults.push_back("HFP_MVX.DEF changed although nothing could be written: [" +
                             job.settings_after + "]");
        // Only the walk keeps in step with the baseline.
        if (e == Expect::AsDelivered && job.walk && job.settings_after != delivered_after)
            faults.push_back("HFP_MVX.DEF differs from the walk on the delivered files:\n    [" +
                             job.settings_after + "]\n    [" + delivered_after + "]");
        return faults;
    });
}

}  // namespace
}  // namespace mvx::e2e
