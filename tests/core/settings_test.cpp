// The settings files: round trip, short and repeated records, missing files,
// failed stores.
#include "core/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/app_rig.h"

namespace mvx {
namespace {

using testing::AppRig;
using testing::readFile;
using testing::ScratchCwd;
using testing::writeFile;

const std::string kExample =
    "\"Y\",\"N\",5,2,2,4,14,4,14,\"N\",\"V\",0,\"D\",0,3000,0,1.5,\"S\",100,145.45,3,3,6,28,1,"
    "\"C\",\"N\",\"East Coast (USA)\",39,77,\"Western Europe\",51.5,.2,\"N\",\"HFP_24HR.DAT\"\r\n";

// Checks all 35 fields in file order, so a record read one field out of step fails in many places.
// The coordinates are expected in the input variables such as TXLATIN, not in TXLAT and its
// companions.
void expectExampleValues(const CurrentVariables& cv) {
    EXPECT_EQ(cv.COLORMODE, "Y");
    EXPECT_EQ(cv.HERCULES, "N");
    EXPECT_EQ(cv.COLORSET, 5);
    EXPECT_EQ(cv.TXNOISECODE, 2);
    EXPECT_EQ(cv.RXNOISECODE, 2);
    EXPECT_EQ(cv.TXSEL, 4);
    EXPECT_EQ(cv.RXSEL, 14);
    EXPECT_EQ(cv.TXLAST, 4);
    EXPECT_EQ(cv.RXLAST, 14);
    EXPECT_EQ(cv.EFHTCHG, "N");
    EXPECT_EQ(cv.ANTTX, "V");
    EXPECT_EQ(cv.GAINTX, 0);
    EXPECT_EQ(cv.ANTRX, "D");
    EXPECT_EQ(cv.GAINRX, 0);
    EXPECT_EQ(cv.BW, 3000);
    EXPECT_EQ(cv.SNRREQ, 0);
    EXPECT_EQ(cv.TXPWR, 1.5f);
    EXPECT_EQ(cv.SOLARCHOICE, "S");
    EXPECT_EQ(cv.SSN, 100);
    EXPECT_EQ(cv.SFN, 145.45f);
    EXPECT_EQ(cv.MINELE, 3);
    EXPECT_EQ(cv.FREQCHOICE, 3);
    EXPECT_EQ(cv.LASTMON, 6);
    EXPECT_EQ(cv.TIMECHOICE, 28);
    EXPECT_EQ(cv.LASTMODES, 1);
    EXPECT_EQ(cv.DISPANS, "C");
    EXPECT_EQ(cv.PRNFLAG, "N");
    EXPECT_EQ(cv.TXNAME, "East Coast (USA)");
    EXPECT_EQ(cv.TXLATIN, 39);
    EXPECT_EQ(cv.TXLONIN, 77);
    EXPECT_EQ(cv.RXNAME, "Western Europe");
    EXPECT_EQ(cv.RXLATIN, 51.5f);
    EXPECT_EQ(cv.RXLONIN, 0.2f);
    EXPECT_EQ(cv.FILE24, "N");
    EXPECT_EQ(cv.SUMFILE, "HFP_24HR.DAT");
}

TEST(Settings, ExampleRecordRoundTrip) {
    ScratchCwd dir("settings_round_trip");
    // A longer earlier file (two records): the store leaves only its own record.
    writeFile(kSettingsFile, kExample + kExample);
    AppRig t;
    LoadSettings(t.app);
    EXPECT_TRUE(t.reported().empty());
    expectExampleValues(t.cv);

    t.cv.DISPANS = "P";  // whatever they hold, fields 26 and 27 are written as "C" and "N"
    t.cv.PRNFLAG = "P";
    StoreSettings(t.app);
    // The comparison is byte for byte, so quoting, number format and line end are all held fixed.
    EXPECT_EQ(readFile(kSettingsFile), kExample);

    // A new rig has none of the values loaded above, so whatever it shows must come from the
    // stored file.
    AppRig back;
    LoadSettings(back.app);
    expectExampleValues(back.cv);
}

TEST(Settings, UnquotedTextsReadAsQuoted) {
    ScratchCwd dir("settings_unquoted");
    std::string unquoted = kExample;
    // The texts contain no commas, so without quotes the record still splits into the same fields.
    std::erase(unquoted, '"');
    writeFile(kSettingsFile, unquoted);
    AppRig t;
    LoadSettings(t.app);
    EXPECT_TRUE(t.reported().empty());
    expectExampleValues(t.cv);
}

TEST(Settings, LastOfTwoRecordsWins) {
    ScratchCwd dir("settings_two_records");
    std::string first = kExample;
    // Only the bandwidth of the first record differs. Finding 3000 after the load, and not 2400,
    // shows that the second record was applied over it.
    first.replace(first.find("3000"), 4, "2400");
    writeFile(kSettingsFile, first + kExample);
    AppRig t;
    LoadSettings(t.app);
    EXPECT_TRUE(t.reported().empty());
    expectExampleValues(t.cv);
}

TEST(Settings, TwentyItemsTakeTwentyFieldsAndOneReport) {
    ScratchCwd dir("settings_short");
    writeFile(kSettingsFile,
              "\"Y\",\"N\",5,2,2,4,14,4,14,\"N\",\"V\",0,\"D\",0,3000,0,1.5,\"S\",100,145.45\r\n");
    AppRig t({""});
    // Fields 21 and 35, the first and last of those missing from the file, get values that the
    // load must leave untouched.
    t.cv.MINELE = 7;
    t.cv.SUMFILE = "KEEP.DAT";
    LoadSettings(t.app);
    // Fifteen fields are missing, yet there is one report; the single scripted ENTER would not be
    // enough for a second.
    EXPECT_EQ(t.reported(), std::vector<int>{62});
    EXPECT_EQ(t.cv.SFN, 145.45f);
    EXPECT_EQ(t.cv.BW, 3000);
    EXPECT_EQ(t.cv.MINELE, 7);
    EXPECT_EQ(t.cv.SUMFILE, "KEEP.DAT");
}

TEST(Settings, NonNumericFieldKeepsItsValueAndTheRestIsRead) {
    ScratchCwd dir("settings_mismatch");
    std::string bad = kExample;
    // Puts a word where the bandwidth belongs. The load reports error 13, keeps 2400, and still
    // reaches the last field.
    bad.replace(bad.find("3000"), 4, "wide");
    writeFile(kSettingsFile, bad);
    AppRig t({""});
    t.cv.BW = 2400;
    LoadSettings(t.app);
    EXPECT_EQ(t.reported(), std::vector<int>{13});
    EXPECT_EQ(t.cv.BW, 2400);
    EXPECT_EQ(t.cv.SUMFILE, "HFP_24HR.DAT");
}

TEST(Settings, MissingFilesGiveOneFileNotFoundEach) {
    ScratchCwd dir("settings_missing");
    AppRig t({"", ""});
    // The load fills DISPREAD, so a missing file must leave this array and the count as they were.
    t.cv.DISPREAD[2] = 3;
    t.cv.NDISP = 2;
    LoadDisplayTypes(t.app);
    LoadSettings(t.app);
    EXPECT_EQ(t.reported(), (std::vector<int>{53, 53}));
    EXPECT_EQ(t.row(5), "The DOS Error Code explanation is:      FILE NOT FOUND");
    EXPECT_EQ(t.cv.DISPREAD[2], 3);
    EXPECT_EQ(t.cv.NDISP, 2);
    EXPECT_EQ(t.io.remaining(), 0u);
}

TEST(DisplayTypes, ReadAndStoreFreshFile) {
    ScratchCwd dir("display_types");
    writeFile(kDisplayTypesFile, "1,2,3,8,0,0,0,0,4\r\n");
    AppRig t;
    LoadDisplayTypes(t.app);
    EXPECT_TRUE(t.reported().empty());
    const float want[] = {1, 2, 3, 8, 0, 0, 0, 0};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(t.cv.DISPREAD[i], want[i - 1]) << i;
    EXPECT_EQ(t.cv.NDISP, 4);

    // A longer earlier file leaves nothing behind.
    writeFile(kDisplayTypesFile, "1,2,3,8,0,0,0,0,4\r\n5,5,5,5,5,5,5,5,8\r\n");
    // Gives 6 and 5 for the first two types and 0 for the rest. The store takes its values from
    // DISPTYPE, whereas the load above filled DISPREAD.
    for (int i = 1; i <= 8; ++i) t.cv.DISPTYPE[i] = static_cast<float>(i <= 2 ? 7 - i : 0);
    t.cv.NDISP = 2;
    StoreDisplayTypes(t.app);
    EXPECT_EQ(readFile(kDisplayTypesFile), "6,5,0,0,0,0,0,0,2\r\n");
    EXPECT_FALSE(std::filesystem::exists(".MVX_DISP.DEF.tmp"));
}

TEST(Settings, FailedCreationGivesTwoReportsAndNoFile) {
    ScratchCwd dir("settings_failed_store");
    std::filesystem::create_directory(kSettingsFile);  // cannot be created as a file
    AppRig t({"", ""});
    StoreSettings(t.app);
    const std::vector<int> codes = t.reported();
    ASSERT_EQ(codes.size(), 2u);
    // The first code comes from the failed creation and is only required to differ from 52, the
    // code of the second report.
    EXPECT_NE(codes[0], 52);
    EXPECT_EQ(codes[1], 52);
    EXPECT_TRUE(std::filesystem::is_directory(kSettingsFile));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++entries;
    // The one entry is the directory that blocks the file name.
    EXPECT_EQ(entries, 1);
}

TEST(Settings, StoreOfAValueWithoutNumberTextKeepsThePreviousFile) {
    ScratchCwd dir("settings_overflow");
    writeFile(kSettingsFile, kExample);
    // The load succeeds, so this ENTER is for the report of the store.
    AppRig t({""});
    LoadSettings(t.app);
    // Infinity cannot be written as a number. The store reports error 6, and the good record on
    // disk must survive unchanged.
    t.cv.SSN = std::numeric_limits<float>::infinity();
    StoreSettings(t.app);
    EXPECT_EQ(t.reported(), std::vector<int>{6});
    EXPECT_EQ(readFile(kSettingsFile), kExample);
}

}  // namespace
}  // namespace mvx
