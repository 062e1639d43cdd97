// The frequency step and the frequency file.
#include <filesystem>
#include <string>
#include <vector>

#include "menus/storage.h"
#include "tests/menus/menus_rig.h"
#include "text/numtext.h"

namespace mvx::testing {
namespace {

using FrequencyTest = MenusTest;

std::vector<float> listOf(const CurrentVariables& cv) {
    std::vector<float> v;
    for (int i = 1; i <= static_cast<int>(cv.NFREQ); ++i) v.push_back(cv.FREQ[i]);
    return v;
}

TEST_F(FrequencyTest, MenuScreenAndAnswerColumn) {
    answer({"4"});
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(row(1), "Choose MF/HF Prediction Frequencies from 1.8 to 30 MHZ");
    EXPECT_EQ(row(2), "       Separate Values" + std::string(22, ' ') + "1");
    EXPECT_EQ(row(7), "       Main Menu" + std::string(28, ' ') + "6");
    EXPECT_EQ(con.screen().rowText(8).substr(0, 60),
              "Enter Choice  <Default=All MF/HF Amateur Bands (160-10m)>  4");
    EXPECT_EQ(listOf(cv), (std::vector<float>{14.0f, 18.0f, 21.0f, 24.9f, 28.0f}));
    EXPECT_EQ(cv.FREQDESC, "(Hi-Band HF Amateur)");
    EXPECT_EQ(cv.SETUPFLAG, "Y");
}

struct MenuAnswerCase {
    const char* answer;
    Step next;
    float nfreq;  // -1: the list is untouched
    const char* desc;
};

TEST_F(FrequencyTest, MenuAnswersAreFlooredAndOutOfRangeMeansAllBands) {
    const MenuAnswerCase cases[] = {
        {"6.9", Step::MainMenu, -1, "(All MF/HF Amateur)"},
        {"7", Step::Months, 9, "(All MF/HF Amateur)"},
        {"", Step::Months, 9, "(All MF/HF Amateur)"},
        {"3.99", Step::Months, 9, "(All MF/HF Amateur)"},
        {"-1E30", Step::Months, 9, "(All MF/HF Amateur)"},
        {"1E30", Step::Months, 9, "(All MF/HF Amateur)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        startValues(cv);
        cv.FREQCHOICE = 5;
        answer({c.answer});
        EXPECT_EQ(frequenciesStep(app), c.next);
        EXPECT_EQ(cv.FREQCHOICE, 3);
        EXPECT_EQ(cv.NFREQ, c.nfreq);
        EXPECT_EQ(cv.FREQDESC, c.desc);
        if (c.nfreq == 9) {
            EXPECT_EQ(listOf(cv), (std::vector<float>{1.8f, 3.5f, 7.0f, 10.1f, 14.0f, 18.1f, 21.0f,
                                                      24.9f, 28.0f}));
        }
    }
}

TEST_F(FrequencyTest, GuidedSequenceLoadsTheBandsOnceThenPassesOn) {
    cv.SETUPFLAG = "Y";
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(cv.NFREQ, 9);
    EXPECT_EQ(io.readCount(), 0);

    cv.FREQ[1] = 5;
    cv.NFREQ = 1;
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(cv.NFREQ, 1);
    EXPECT_EQ(cv.FREQ[1], 5);
    EXPECT_EQ(io.readCount(), 0);
}

TEST_F(FrequencyTest, BackToMenuReturnsAtOnceWhenAsking) {
    cv.BACKTOMENU = "Y";
    EXPECT_EQ(frequenciesStep(app), Step::MainMenu);
    EXPECT_EQ(io.readCount(), 0);
}

struct IntervalCase {
    std::vector<std::string> values;  // lowest, increment, highest
    std::vector<float> expected;
    bool truncated;
};

TEST_F(FrequencyTest, IntervalExchangesCountsAndTruncates) {
    const IntervalCase cases[] = {
        {{"1.8", "3", "30"}, {1.8f, 4.8f, 7.8f, 10.8f, 13.8f, 16.8f, 19.8f, 22.8f, 25.8f}, true},
        {{"30", "1", "20"}, {20, 21, 22, 23, 24, 25, 26, 27, 28}, true},
        {{"7", "0.5", "7"}, {7}, false},
        // A tiny increment: a huge count, cut to 9 without any overflow.
        {{"2", "1E-30", "3"}, {2, 2, 2, 2, 2, 2, 2, 2, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values[0] + "/" + c.values[1] + "/" + c.values[2]);
        fresh();
        answer({"2"});
        answer(c.values);
        answer({"", "", ""});  // change? no; change frequencies? no; store? no
        EXPECT_EQ(frequenciesStep(app), Step::Months);
        EXPECT_EQ(listOf(cv), c.expected);
        EXPECT_EQ(timesShown("Frequencies Truncated to 9"), c.truncated ? 1 : 0);
        EXPECT_EQ(cv.PREVINT, 1);
        EXPECT_EQ(cv.SETUPFLAG, "Y");
        EXPECT_EQ(cv.FREQDESC, "(Interval)");
        EXPECT_EQ(io.remaining(), 0u);
    }
}

struct IntervalEndCase {
    std::vector<std::string> values;  // lowest, increment, highest
    int count;
    const char* last;  // number text of the last frequency
};

TEST_F(FrequencyTest, IntervalKeepsAHighestValueThatLiesOnTheSteps) {
    // In single precision these quotients come out just below a whole number
    // (1.8 to 17.8 by 2 gives 7.9999995); the highest value still counts.
    const IntervalEndCase cases[] = {
        {{"1.8", "2", "17.8"}, 9, "17.8"},
        {{"1.8", "0.1", "2.6"}, 9, "2.6"},
        {{"7", "0.01", "7.08"}, 9, "7.08"},
        {{"14", "0.05", "14.3"}, 7, "14.3"},
        // Just short of the next step: not counted.
        {{"1.8", "0.1", "2.5999"}, 8, "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values[0] + "/" + c.values[1] + "/" + c.values[2]);
        fresh();
        answer({"2"});
        answer(c.values);
        answer({"", "", ""});
        EXPECT_EQ(frequenciesStep(app), Step::Months);
        EXPECT_EQ(cv.NFREQ, c.count);
        EXPECT_EQ(fileNum(cv.FREQ[c.count]), c.last);
        EXPECT_EQ(timesShown("Frequencies Truncated to 9"), 0);
    }
}

TEST_F(FrequencyTest, IntervalListScreenAndRefusedValues) {
    // Increment 0 and -1 asked again; a lowest below 1.8 asks all three again;
    // a highest above 30 asks the highest again.
    answer({"2", "1", "1", "5", "5", "0", "-1", "1", "40", "7", "", "", ""});
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(listOf(cv), (std::vector<float>{5, 6, 7}));
    EXPECT_EQ(timesShown("Lowest Frequency >= 1.8 Mhz"), 2);
    EXPECT_EQ(timesShown("Increment > 0"), 4);
    EXPECT_EQ(timesShown("Highest Frequency <= 30 MHZ"), 3);
    // The list is shown on a cleared screen.
    EXPECT_EQ(row(1), std::string(9, ' ') + "Frequency #  1     =    5        MHZ");
    EXPECT_EQ(row(3), std::string(9, ' ') + "Frequency #  3     =    7        MHZ");

    // The previous interval is offered on the next use.
    cv.SETUPFLAG = "N";
    io.add("2");
    io.add("");
    io.add("");
    io.add("");
    cv.FREQ[1] = 0;
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(timesShown(" Previous Frequency Interval Type Y or N  <Y>"), 1);
    EXPECT_EQ(listOf(cv), (std::vector<float>{5, 6, 7}));
}

TEST_F(FrequencyTest, SeparateValuesRestartAtZeroAndRefuseOutOfBand) {
    // Third value 0 restarts at the count; 40 asks the same entry again.
    answer({"1", "3", "7", "14", "0", "2.5", "40", "10.1", "21", "", ""});
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(timesShown("Enter # of Frequencies (1 to 9)"), 2);
    EXPECT_EQ(timesShown("Enter Frequency #  1 "), 3);  // first pass, retry after 0, after 40
    EXPECT_EQ(listOf(cv), (std::vector<float>{10.1f, 21}));
    EXPECT_EQ(cv.SEPCOUNT, 2);  // 2.5 goes to the even neighbour
    EXPECT_EQ(cv.PREVSEP, 1);
    EXPECT_FALSE(std::filesystem::exists(kFreqFile));

    // Next time the previous values are offered and taken with ENTER.
    cv.NFREQ = 0;
    cv.SETUPFLAG = "N";
    answer({"1", ""});
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(listOf(cv), (std::vector<float>{10.1f, 21}));
}

TEST_F(FrequencyTest, SeparateValuesCanBeStored) {
    answer({"1", "3", "7.05", "14.2", "21.3", "", "y"});
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(readFile(kFreqFile), "7.05,14.2,21.3\r\n");

    // An interval stores its own list, replacing the file.
    fresh();
    answer({"2", "3.5", "3.5", "14", "", "", "Y"});
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(readFile(kFreqFile), "3.5,7,10.5,14\r\n");
}

TEST(FrequencyFileTest, StoreWritesOneLineOrAnEmptyFile) {
    ScratchDir dir("menus_freq_store");
    const std::string path = dir.file("HFP_FREQ.DAT");
    List<float, 9> f;
    f[1] = 1.8f;
    f[2] = 0.5f;
    f[3] = 30;
    STOREFREQ(f, 3, path);
    const std::string bytes = readFile(path);
    EXPECT_EQ(bytes, "1.8,.5,30\r\n");
    for (float n : {0.0f, 10.0f}) {
        STOREFREQ(f, n, path);
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
    }
}

struct LoadCase {
    const char* bytes;
    std::vector<float> expected;
};

TEST_F(FrequencyTest, LoadFromFile) {
    const LoadCase cases[] = {
        {"7.05,40,1.0\r\n", {7.05f, 30, 30}},
        {"", {}},
        {"1,2,3,4,5,6,7,8,9,10,11\r\n", {30, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"14.2\r\n21.3\r\n\r\n", {14.2f, 21.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        fresh();
        writeFile(kFreqFile, c.bytes);
        answer({"5", ""});
        EXPECT_EQ(frequenciesStep(app), Step::Months);
        EXPECT_EQ(listOf(cv), c.expected);
        EXPECT_EQ(cv.FREQDESC, "(HFP_FREQ.DAT File)");
        EXPECT_EQ(cv.SETUPFLAG, "Y");
        EXPECT_EQ(row(1), "Prestored Frequencies from HFP_FREQ.DAT are as follows");
    }
    // Return to the menu keeps the loaded list.
    writeFile(kFreqFile, "7.05\r\n");
    startValues(cv);
    answer({"5", "n", "6"});
    EXPECT_EQ(frequenciesStep(app), Step::MainMenu);
    EXPECT_EQ(listOf(cv), (std::vector<float>{7.05f}));
}

TEST_F(FrequencyTest, UnreadableFileIsReportedOnceAndTheListStays) {
    const char* contents[] = {nullptr, "7.05,abc,14\r\n"};  // missing; not a number
    for (const char* bytes : contents) {
        SCOPED_TRACE(bytes ? bytes : "missing");
        fresh();
        std::filesystem::remove(kFreqFile);
        if (bytes) writeFile(kFreqFile, bytes);
        cv.FREQ[1] = 3.5f;
        cv.NFREQ = 1;
        answer({"5", "", "6"});  // load; ENTER at the report; main menu
        EXPECT_EQ(frequenciesStep(app), Step::MainMenu);
        EXPECT_EQ(timesShown("DOS Error Code for this Error is:"), 1);
        EXPECT_NE(log().find(bytes ? "TYPE MISMATCH" : "FILE NOT FOUND"), std::string::npos);
        EXPECT_EQ(timesShown("Choose MF/HF Prediction Frequencies"), 2);
        EXPECT_EQ(cv.NFREQ, 1);
        EXPECT_EQ(cv.FREQ[1], 3.5f);
    }
    // In the guided sequence the failed choice does not loop: the menu is asked.
    fresh();
    std::filesystem::remove(kFreqFile);
    cv.SETUPFLAG = "Y";
    cv.FREQCHOICE = 5;
    answer({"", ""});  // ENTER at the report; ENTER at the menu (all bands)
    EXPECT_EQ(frequenciesStep(app), Step::Months);
    EXPECT_EQ(cv.NFREQ, 9);
}

}  // namespace
}  // namespace mvx::testing
