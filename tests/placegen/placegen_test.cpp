// The location-file builder: its input rules and its dialogue, driven by a
// scripted console, checked on the bytes of the file it writes.
#include "placegen/placegen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "placegen/location_record.h"
#include "platform/scripted_io.h"

namespace mvx {
namespace {

constexpr const char* kEndRecord =
    "\"EOF\",\"0\",\"0\",\"END OF VEXO FILE\",\"EOF\",\"EOF\",\"EOF\"\r\n";

class Folder {
  public:
    explicit Folder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("mvx_placegen_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int entries() const {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(path_),
                                              std::filesystem::directory_iterator{}));
    }

  private:
    std::filesystem::path path_;
};

struct Dialogue {
    explicit Dialogue(std::vector<std::string> answers) : io(std::move(answers)) {
        result = runPlacegen(con);
    }
    int count(const std::string& text) const {
        int n = 0;
        const std::string& t = io.transcript();
        for (auto p = t.find(text); p != std::string::npos; p = t.find(text, p + 1)) ++n;
        return n;
    }
    ScriptedIO io;
    Console con{io};
    PlacegenResult result;
};

TEST(PlacegenInput, AnswersFollowTheConsoleRules) {
    struct Case {
        const char* entry;
        std::optional<std::string> answer;  // nullopt: "Redo from start"
    };
    const Case cases[] = {
        {"", ""},
        {"   W1  ", "W1"},
        {"ve3", "ve3"},
        {"Boston, MA", std::nullopt},
        {"\"Boston, MA\"", "Boston, MA"},
        {"  \" padded \"  ", " padded "},
        {"\"unclosed, to the end ", "unclosed, to the end "},
        {"\"quoted\" extra", std::nullopt},
        {"\"a\",\"b\"", std::nullopt},
        {"\"\"", ""},
        {"O\"Hara", "O\"Hara"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(parseAnswer(c.entry), c.answer);
    }
}

TEST(PlacegenInput, LeadingNumberOfATypedText) {
    struct Case {
        const char* text;
        std::optional<double> value;  // nullopt: too large, refused
    };
    const Case cases[] = {
        {"42.35", 42.35},
        {"-71.05", -71.05},
        {"  12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".5", 0.5},
        {"-.25N", -0.25},
        {"+5", 5},
        {"1E3", 1000},
        {"1d2", 100},
        {"12E", 12},
        {"12E+", 12},
        {"3 4", 3},
        {"inf", 0},
        {"nan", 0},
        {"-0", 0},
        {"1E-400", 0},
        {"3.4E38", 3.4e38},
        {"1E39", std::nullopt},
        {"-1E400", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> v = leadingNumber(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_EQ(*v, *c.value);
            EXPECT_FALSE(std::signbit(*v) && *v == 0);  // no "-0" to write
        }
    }
}

TEST(Placegen, EmptyFirstPrefixWritesOnlyTheEndRecord) {
    Folder dir("empty");
    Dialogue run({dir.file("HFP_CTY.DAT"), ""});
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(dir.read("HFP_CTY.DAT"), kEndRecord);
    EXPECT_EQ(dir.entries(), 1);  // no temporary file left
    EXPECT_EQ(run.io.transcript(), "ENTER NAME OF LAT/LON FILE: " + dir.file("HFP_CTY.DAT") +
                                       "\nPREFIX OR PRESS ENTER TO QUIT: \n");
}

TEST(Placegen, EntriesAreWrittenAsTyped) {
    Folder dir("entries");
    Dialogue run({dir.file("MY.DAT"),
                  // prefix, latitude, longitude, country, continent, ITU zone, CQ zone
                  "W1", "42.35", "-71.05", "\"Boston, MA\"", "na", "08", "05", "ve3", " 43.65N",
                  "seventy", "Canada", "NA", "04", "5", "EOF", ".5", "-.25", "O\"Hara Land", "SA",
                  "", "", ""});
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(dir.read("MY.DAT"),
              "\"W1\",42.35,-71.05,\"Boston, MA\",\"na\",\"08\",\"05\"\r\n"
              "\"ve3\",43.65,0,\"Canada\",\"NA\",\"04\",\"5\"\r\n"
              // The main program stops at a typed "EOF" prefix; the builder writes it like any.
              // A quote inside a text would end the field early: it becomes an apostrophe.
              "\"EOF\",.5,-.25,\"O'Hara Land\",\"SA\",\"\",\"\"\r\n" +
                  std::string(kEndRecord));
    const std::string prompts[] = {"PREFIX OR PRESS ENTER TO QUIT: ",
                                   "LATITUDE: ",
                                   "LONGITUDE: ",
                                   "COUNTRY: ",
                                   "CONTINENT: ",
                                   "ITU ZONE: ",
                                   "CQ ZONE: "};
    for (const std::string& p : prompts) EXPECT_EQ(run.count(p), p == prompts[0] ? 4 : 3) << p;
    EXPECT_NE(run.result.note.find("3 entries"), std::string::npos);
}

TEST(Placegen, WrongAnswersAreAskedAgain) {
    Folder dir("redo");
    Dialogue run({dir.file("R.DAT"), "W1", "1E39", "42", "-71", "Boston, MA", "\"Boston, MA\"",
                  "NA", "\"08\" x", "08", "05", ""});
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.count("Redo from start"), 3);
    EXPECT_EQ(run.count("LATITUDE: "), 1);  // the prompt is not written again
    EXPECT_EQ(dir.read("R.DAT"),
              "\"W1\",42,-71,\"Boston, MA\",\"NA\",\"08\",\"05\"\r\n" + std::string(kEndRecord));
}

TEST(Placegen, FileThatCannotBeCreatedIsReportedAndTheNameAskedAgain) {
    Folder dir("uncreatable");
    std::filesystem::create_directory(dir.file("folder"));
    Dialogue run({"", dir.file("folder"), dir.file("missing/X.DAT"), dir.file("OK.DAT"), ""});
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.count("ENTER NAME OF LAT/LON FILE: "), 4);
    EXPECT_EQ(run.count("A FILE NAME IS NEEDED"), 1);
    // The messages name the file (long names wrap on the 80-column screen).
    std::string joined = run.io.transcript();
    std::erase(joined, '\n');
    EXPECT_NE(joined.find("CANNOT CREATE FILE " + dir.file("folder") + " (IT IS A FOLDER"),
              std::string::npos);
    EXPECT_NE(
        joined.find("CANNOT CREATE FILE " + dir.file("missing/X.DAT") + " (FOLDER NOT FOUND)"),
        std::string::npos);
    EXPECT_EQ(dir.read("OK.DAT"), kEndRecord);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
}

TEST(Placegen, EndOfInputStillEndsTheFileWithItsEndRecord) {
    Folder dir("end_of_input");
    // One whole entry, then input ends halfway through the second.
    Dialogue run({dir.file("E.DAT"), "W1", "42.35", "71.05", "USA", "NA", "08", "05", "VE3", "43"});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(dir.read("E.DAT"),
              "\"W1\",42.35,71.05,\"USA\",\"NA\",\"08\",\"05\"\r\n" + std::string(kEndRecord));
    EXPECT_NE(run.result.note.find("end of input"), std::string::npos);
    EXPECT_EQ(dir.entries(), 1);
}

TEST(Placegen, EndOfInputBeforeTheNameWritesNothing) {
    Folder dir("no_name");
    Dialogue run({});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(dir.entries(), 0);
}

TEST(Placegen, ExistingFileIsReplacedWhole) {
    Folder dir("replace");
    std::ofstream(dir.file("OLD.DAT"), std::ios::binary) << "old contents that are much longer\r\n";
    Dialogue run({dir.file("OLD.DAT"), ""});
    EXPECT_EQ(dir.read("OLD.DAT"), kEndRecord);
}

}  // namespace
}  // namespace mvx
