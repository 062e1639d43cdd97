// The location-file builder: its input rules and its dialogue, driven by a
// scripted console, checked on the bytes of the file it writes.
#include "placegen/placegen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/platform_rig.h"
#include "tests/support/scripted_io.h"
#include "text/location_file.h"

namespace mvx {
namespace {

using testing::ScratchDir;

const std::string& kEndRecord = testing::kLocationEndRecord;

struct Dialogue {
    explicit Dialogue(std::vector<std::string> answers) : io(std::move(answers)) {
        result = runPlacegen(con);
    }
    int count(const std::string& text) const { return testing::timesIn(io.transcript(), text); }
    ScriptedIO io;
    Console con{io};
    PlacegenResult result;
};

TEST(Placegen, EmptyFirstPrefixWritesOnlyTheEndRecord) {
    ScratchDir dir("placegen_empty");
    Dialogue run({dir.file("HFP_CTY.DAT"), ""});
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(dir.read("HFP_CTY.DAT"), kEndRecord);
    EXPECT_EQ(dir.entryCount(), 1);  // no temporary file left
    EXPECT_EQ(run.io.transcript(), "ENTER NAME OF LAT/LON FILE: " + dir.file("HFP_CTY.DAT") +
                                       "\nPREFIX OR PRESS ENTER TO QUIT: \n");
}

TEST(Placegen, EntriesAreWrittenAsTyped) {
    ScratchDir dir("placegen_entries");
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
                  kEndRecord);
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
    ScratchDir dir("placegen_redo");
    Dialogue run({dir.file("R.DAT"), "W1", "1E39", "42", "-71", "Boston, MA", "\"Boston, MA\"",
                  "NA", "\"08\" x", "08", "05", ""});
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.count("Redo from start"), 3);
    EXPECT_EQ(run.count("LATITUDE: "), 1);  // the prompt is not written again
    EXPECT_EQ(dir.read("R.DAT"),
              "\"W1\",42,-71,\"Boston, MA\",\"NA\",\"08\",\"05\"\r\n" + kEndRecord);
}

TEST(Placegen, FileThatCannotBeCreatedIsReportedAndTheNameAskedAgain) {
    ScratchDir dir("placegen_uncreatable");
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
    ScratchDir dir("placegen_end_of_input");
    // One whole entry, then input ends halfway through the second.
    Dialogue run({dir.file("E.DAT"), "W1", "42.35", "71.05", "USA", "NA", "08", "05", "VE3", "43"});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(dir.read("E.DAT"),
              "\"W1\",42.35,71.05,\"USA\",\"NA\",\"08\",\"05\"\r\n" + kEndRecord);
    EXPECT_NE(run.result.note.find("end of input"), std::string::npos);
    EXPECT_EQ(dir.entryCount(), 1);
}

TEST(Placegen, EndOfInputBeforeTheNameWritesNothing) {
    ScratchDir dir("placegen_no_name");
    Dialogue run({});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(dir.entryCount(), 0);
}

TEST(Placegen, ExistingFileIsReplacedWhole) {
    ScratchDir dir("placegen_replace");
    std::ofstream(dir.file("OLD.DAT"), std::ios::binary) << "old contents that are much longer\r\n";
    Dialogue run({dir.file("OLD.DAT"), ""});
    EXPECT_EQ(dir.read("OLD.DAT"), kEndRecord);
}

}  // namespace
}  // namespace mvx
