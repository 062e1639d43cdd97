// The two settings files: whatever a file holds, loading it and storing the
// fields gives one record, and loading and storing that record gives the
// same bytes again.
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/settings.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/app_rig.h"
#include "text/record_io.h"

namespace {

// Answers every prompt (the error report's ENTER) with an empty entry and
// counts them: each one is a report shown.
class EnterIO : public mvx::ConsoleIO {
  public:
    std::optional<std::string> readLine(mvx::Screen&) override {
        ++reads;
        return std::string();
    }
    int reads = 0;
};

struct Rig {
    mvx::CurrentVariables cv;
    EnterIO io;
    mvx::Console con{io};
    mvx::Printer prn;
    mvx::testing::FixedClock clock;
    mvx::testing::CountingShell shell;
    mvx::App app{cv, con, prn, clock, shell};
};

std::unique_ptr<mvx::fuzz::ScratchFolder> scratch;

std::string readBytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// The items of a stored record as the writer wrote them (numbers bare).
std::vector<std::string> items(const std::string& record) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : record.substr(0, record.size() - 2)) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Stored once, then loaded and stored again: the same bytes, except where a
// number of the first store is one of the known texts that read back as another.
void checkSecondStore(const std::string& first, const std::string& second) {
    if (first == second) return;
    const std::vector<std::string> a = items(first), b = items(second);
    FUZZ_CHECK(a.size() == b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        FUZZ_CHECK(a[i] == b[i] || (a[i][0] != '"' && mvx::fuzz::readsBackAs(a[i], b[i])));
}

void checkFile(const char* name, void (*load)(mvx::App&), void (*store)(mvx::App&),
               std::size_t fields, const std::string& bytes) {
    writeBytes(name, bytes);
    std::string first;
    {
        Rig r;
        load(r.app);
        // The display types are read into one list and stored from another.
        for (int i = 1; i <= 8; ++i) r.cv.DISPTYPE[i] = r.cv.DISPREAD[i];
        const int reports = r.io.reads;
        store(r.app);
        FUZZ_CHECK(r.io.reads == reports);  // every loaded value can be stored
        first = readBytes(name);
    }
    // One record of all its fields, CR LF at the end and nowhere else.
    FUZZ_CHECK(first.size() >= 2 && first.substr(first.size() - 2) == "\r\n");
    FUZZ_CHECK(first.find_first_of("\r\n\x1a") == first.size() - 2);
    {
        mvx::RecordReader rd(first);
        for (std::size_t i = 0; i < fields; ++i) (void)rd.readText();
        FUZZ_CHECK(rd.atEnd());
    }
    Rig r;
    load(r.app);
    FUZZ_CHECK(r.io.reads == 0);  // a stored file loads without a report
    for (int i = 1; i <= 8; ++i) r.cv.DISPTYPE[i] = r.cv.DISPREAD[i];
    store(r.app);
    checkSecondStore(first, readBytes(name));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = std::make_unique<mvx::fuzz::ScratchFolder>("settings");
    // The settings files are named relative to the current directory.
    std::filesystem::current_path(scratch->path());
    std::atexit([] { scratch.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(mvx::fuzz::asText(data, size));
    checkFile(mvx::kSettingsFile, mvx::LoadSettings, mvx::StoreSettings, 35, bytes);
    checkFile(mvx::kDisplayTypesFile, mvx::LoadDisplayTypes, mvx::StoreDisplayTypes, 9, bytes);
    return 0;
}
