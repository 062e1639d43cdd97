// The month step and the time step.
#include <string>
#include <vector>

#include "tests/menus/menus_rig.h"
#include "text/numtext.h"

namespace mvx::testing {
namespace {

using MonthTest = MenusTest;
using TimeTest = MenusTest;

// Entries count from 1, and only the first NMONTHS are in use; what lies beyond them is not seen
// here.
std::vector<float> monthsOf(const CurrentVariables& cv) {
    std::vector<float> v;
    for (int i = 1; i <= static_cast<int>(cv.NMONTHS); ++i) v.push_back(cv.MONTHS[i]);
    return v;
}

// Times as the screens show them (plain number text), so 6.3 reads as 6.3.
std::vector<std::string> timesOf(const CurrentVariables& cv) {
    std::vector<std::string> v;
    // fileNum leaves out the zero before the point, so the expected lists below have ".2" and not
    // "0.2".
    for (int i = 1; i <= static_cast<int>(cv.NTIMES); ++i) v.push_back(fileNum(cv.TIMES[i]));
    return v;
}

TEST_F(MonthTest, MenuScreen) {
    // The last selected month differs from the current month 3, which shows that ENTER takes the
    // current month and not the last one.
    cv.LASTMON = 7;
    answer({""});
    EXPECT_EQ(monthsStep(app), Step::Times);
    EXPECT_EQ(row(1), "Choose Prediction Month:     Current Month =  3 : Last Selected Month = 7");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "         Single Month: Enter # 1-12         1-12");
    EXPECT_EQ(row(8), "         Main Menu" + std::string(26, ' ') + "17");
    // The 14 blanks behind the prompt are compared too: ENTER must leave nothing in the answer
    // field.
    EXPECT_EQ(con.screen().rowText(9).substr(0, 49),
              "Enter Choice  <Default = Month  3 >" + std::string(14, ' '));
}

struct SingleMonthCase {
    const char* answer;
    Step next;
    float month;  // LASTMON and MONTHS(1) afterwards
};

// Fractions are cut off, so 12.9 is December. Entries below 1 give the current month 3; 17 and
// above lead to the main menu. The entries of plus and minus 1E30 do not fit an int, and
// converting them directly would be undefined.
TEST_F(MonthTest, SingleMonthAnswers) {
    const SingleMonthCase cases[] = {
        {"", Step::Times, 3},      {"0", Step::Times, 3},       {"-5", Step::Times, 3},
        {"12.9", Step::Times, 12}, {"1", Step::Times, 1},       {"-1E30", Step::Times, 3},
        {"17", Step::MainMenu, 7}, {"1E30", Step::MainMenu, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        startValues(cv);
        cv.LASTMON = 7;
        // A list of two months is put in first, so the cases can show whether it was replaced (one
        // month, second entry 0) or left alone on the way to the main menu.
        cv.MONTHS[1] = 7;
        cv.MONTHS[2] = 8;
        cv.NMONTHS = 2;
        answer({c.answer});
        EXPECT_EQ(monthsStep(app), c.next);
        EXPECT_EQ(cv.LASTMON, c.month);
        EXPECT_EQ(cv.MONTHS[1], c.month);
        if (c.next == Step::Times) {
            EXPECT_EQ(cv.NMONTHS, 1);
            EXPECT_EQ(cv.MONTHS[2], 0);  // the list is cleared
        }
    }
}

TEST_F(MonthTest, AllMonthsAndGuidedSequence) {
    answer({"13"});
    EXPECT_EQ(monthsStep(app), Step::Times);
    EXPECT_EQ(monthsOf(cv), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // With several months, LASTMON becomes the first of the list.
    EXPECT_EQ(cv.LASTMON, 1);

    // In the guided sequence no answer is scripted, because the step must not ask; it takes the
    // last selected month 5 and not the current month 3.
    cv.SETUPFLAG = "Y";
    cv.LASTMON = 5;
    EXPECT_EQ(monthsStep(app), Step::Times);
    EXPECT_EQ(monthsOf(cv), (std::vector<float>{5}));
    EXPECT_EQ(io.remaining(), 0u);
}

TEST_F(MonthTest, SeparateMonths) {
    // 13, 1E30 and 0.5 refused as the count; 0 and -1E30 refused, 12.5 taken as 12.
    answer({"14", "13", "1E30", "0.5", "2.9", "0", "-1E30", "12.5", "4"});
    EXPECT_EQ(monthsStep(app), Step::Times);
    // The months stay in the order typed; they are not sorted.
    EXPECT_EQ(monthsOf(cv), (std::vector<float>{12, 4}));
    EXPECT_EQ(cv.LASTMON, 12);
    EXPECT_EQ(timesShown("Enter # of Months (12 Max)"), 4);
    EXPECT_EQ(timesShown("    Enter Month #  1  (1-12)"), 3);
}

TEST_F(MonthTest, IntervalExchangesEndsAndRefusesAFractionalStep) {
    // The order is first month, step, last month, ENTER to accept. 11 and 3 are exchanged, and
    // steps of 2 from 3 give 3, 5, 7, 9, 11.
    answer({"15", "11", "2", "3", ""});
    EXPECT_EQ(monthsStep(app), Step::Times);
    EXPECT_EQ(monthsOf(cv), (std::vector<float>{3, 5, 7, 9, 11}));
    EXPECT_EQ(cv.LASTMON, 3);
    EXPECT_NE(log().find("Month  5  =  11 "), std::string::npos);

    // Starts a new script and new counts, so timesShown below covers this case alone.
    fresh();
    // The steps 1.5, 1E30 and 0 are refused before 2 is taken, hence four showings. From 1 by 2
    // the list reaches 11; the next month, 13, is past the end, so 12 itself is not in the list.
    answer({"15", "1", "1.5", "1E30", "0", "2", "12", ""});
    EXPECT_EQ(monthsStep(app), Step::Times);
    EXPECT_EQ(timesShown("Monthly Increment "), 4);
    EXPECT_EQ(monthsOf(cv), (std::vector<float>{1, 3, 5, 7, 9, 11}));

    // A step larger than the range gives the first month; "N" asks again.
    fresh();
    // 4 + 6 is past 5, so the first round offers only month 4, which "n" rejects. In the second, 2
    // + 5 is past 4 and only month 2 remains.
    answer({"15", "4", "6", "5", "n", "2", "5", "4", ""});
    EXPECT_EQ(monthsStep(app), Step::Times);
    EXPECT_EQ(monthsOf(cv), (std::vector<float>{2}));
    EXPECT_EQ(timesShown("Is Month Range OK? (Y/N)  <Y> "), 2);
}

TEST_F(MonthTest, ChangeDefaultMonth) {
    // 16 asks for a new current month; 13 is refused and 7 taken. That month is also used for this
    // prediction.
    answer({"16", "13", "7"});
    EXPECT_EQ(monthsStep(app), Step::Times);
    EXPECT_EQ(cv.DATEMONTH, 7);
    EXPECT_EQ(monthsOf(cv), (std::vector<float>{7}));

    // No reset comes before this second run, because it has to find the changed current month as
    // its default.
    answer({""});
    EXPECT_EQ(monthsStep(app), Step::Times);
    EXPECT_EQ(con.screen().rowText(9).substr(0, 35), "Enter Choice  <Default = Month  7 >");
    EXPECT_EQ(monthsOf(cv), (std::vector<float>{7}));
}

TEST_F(TimeTest, MenuScreen) {
    answer({"29"});
    EXPECT_EQ(timesStep(app), Step::MainMenu);
    EXPECT_EQ(row(1), "Choose Prediction Time (UTC)");
    EXPECT_EQ(row(2), "         One single time from hour 1-24    <HH> or <HH.MM>");
    EXPECT_EQ(row(3), "         Every hour (1..24) one at a time   25");
    EXPECT_EQ(row(7), "         Main Menu" + std::string(26, ' ') + "29");
    // The 29 at the end is the typed answer, echoed two blanks after the prompt.
    EXPECT_EQ(con.screen().rowText(8).substr(0, 54),
              "Enter Choice  <Default = Return for 24 Hr Summary>  29");
}

struct TimeCase {
    std::vector<std::string> answers;
    Step next;
    std::vector<std::string> times;  // empty: TIMES not checked
    const char* setup;               // SETUPFLAG afterwards
};

// Counts from 0, so hours(24) ends at 23 and hours(25) at 24.
std::vector<std::string> hours(int n) {
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int h = 0; h < n; ++h) v.push_back(std::to_string(h));
    return v;
}

TEST_F(TimeTest, MenuAnswers) {
    // Entries below 1 count as 28, the summary, which also sets SETUPFLAG to "Y". Entries between
    // 24 and 25 or between 25 and 26 are asked again, while 27.5 and those from 29 up lead to the
    // main menu. For a single time the part after the point is minutes: 10.75 is held at 10.59,
    // and 10.555 is rounded to 10.56.
    const TimeCase cases[] = {
        {{""}, Step::Prediction, hours(24), "Y"},
        {{"0.5"}, Step::Prediction, hours(24), "Y"},
        {{"-1E30"}, Step::Prediction, hours(24), "Y"},
        {{"28"}, Step::Prediction, hours(24), "Y"},
        {{"29"}, Step::MainMenu, {}, "N"},
        {{"30"}, Step::MainMenu, {}, "N"},
        {{"27.5"}, Step::MainMenu, {}, "N"},
        {{"1E30"}, Step::MainMenu, {}, "N"},
        {{"24.5", "25.5", "29"}, Step::MainMenu, {}, "N"},
        {{"25"}, Step::Prediction, hours(25), "N"},
        {{"10.75"}, Step::Prediction, {"10.59"}, "N"},
        {{"10.555"}, Step::Prediction, {"10.56"}, "N"},
        {{"10.5"}, Step::Prediction, {"10.5"}, "N"},
        {{"24"}, Step::Prediction, {"24"}, "N"},
        {{"1"}, Step::Prediction, {"1"}, "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers[0]);
        fresh();
        answer(c.answers);
        EXPECT_EQ(timesStep(app), c.next);
        if (!c.times.empty()) {
            EXPECT_EQ(timesOf(cv), c.times);
        }
        EXPECT_EQ(cv.SETUPFLAG, c.setup);
        // The menu appears once per answer, so the case with 24.5 and 25.5 must show it three
        // times.
        EXPECT_EQ(timesShown("Choose Prediction Time (UTC)"), static_cast<int>(c.answers.size()));
    }
}

TEST_F(TimeTest, GuidedSequenceTakesTheSummary) {
    cv.SETUPFLAG = "Y";
    EXPECT_EQ(timesStep(app), Step::Prediction);
    EXPECT_EQ(cv.TIMECHOICE, 28);
    EXPECT_EQ(timesOf(cv), hours(24));
    // The guided sequence must not read any input; the summary is chosen without asking.
    EXPECT_EQ(io.readCount(), 0);
}

TEST_F(TimeTest, SeparateMomentsAreCutDown) {
    // Counts 0, 51 and -1E30 refused; 1E30 and -1E30 as moments pass unharmed.
    answer({"26", "0", "51", "-1E30", "5.9", "10.555", "10.75", "10.29", "1E30", "-1E30"});
    EXPECT_EQ(timesStep(app), Step::Prediction);
    EXPECT_EQ(timesOf(cv),
              (std::vector<std::string>{"10.55", "10.59", "10.29", "1E+30", "-1E+30"}));
    EXPECT_EQ(cv.TIMESSET, 1);
    EXPECT_EQ(timesShown("Enter # of Time Moments up to 50  <1-50>"), 4);
    EXPECT_EQ(timesShown("Previous Time Moments Ok?"), 0);
    // The screen keeps the text as typed, while the stored number prints as -1E+30.
    EXPECT_EQ(rowWith("Moment # 5 "), "         Enter Time (HH.MM): Moment # 5     -1E30");

    // Offered again on the next use; ENTER takes them.
    cv.TIMES[1] = 0;
    answer({"26", ""});
    EXPECT_EQ(timesStep(app), Step::Prediction);
    // The counts run on from the first use, so 1 means that the question came only in the second.
    EXPECT_EQ(timesShown("Previous Time Moments Ok? Type Y or N  <Y>"), 1);
    EXPECT_EQ(timesOf(cv).size(), 5u);
    EXPECT_EQ(timesOf(cv)[0], "10.55");
}

struct IntervalCase {
    std::vector<std::string> answers;  // first, step, last
    int count;
    // Only the start of the list; count covers its full length.
    std::vector<std::string> first_times;
    bool truncated;
};

TEST_F(TimeTest, Interval) {
    // Times are HH.MM, so minutes carry at 60: 6.00 by 0.30 gives 6, 6.3, 7, 7.3, and the next
    // one, 8, is past 7.50. Every 20 minutes from 0 to 23 would make 70 moments, so the list is
    // cut at 50. The same limit ends the list for a step of 1E-30, which would otherwise hardly
    // move.
    const IntervalCase cases[] = {
        {{"0", "1", "23"}, 24, {"0", "1", "2"}, false},
        {{"6.00", "0.30", "7.50"}, 4, {"6", "6.3", "7", "7.3"}, false},
        {{"7.50", "0.30", "6"}, 4, {"6", "6.3", "7", "7.3"}, false},  // ends exchanged
        {{"0", "0.20", "23"}, 50, {"0", ".2", ".4", "1", "1.2"}, true},
        {{"0", "1E-30", "24"}, 50, {"0", "1E-30"}, true},
        // Steps whose sums fall a hair off the minute in single precision: the
        // last moment is kept, and a whole hour reads 1, not .6.
        {{"0", "0.05", "0.25"}, 6, {"0", ".05", ".1", ".15", ".2", ".25"}, false},
        {{"0", "0.06", "1"},
         11,
         {"0", ".06", ".12", ".18", ".24", ".3", ".36", ".42", ".48", ".54", "1"},
         false},
        {{"8", "0.20", "9"}, 4, {"8", "8.2", "8.4", "9"}, false},
        // Refused: a first moment above 24 or huge, a step of 0 or above 24, a last of 0.
        {{"25", "1E30", "-1E30", "12", "0", "24.5", "1", "0", "13"}, 2, {"12", "13"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers[0] + "/" + c.answers[1] + "/" + c.answers[2]);
        fresh();
        answer({"27"});
        answer(c.answers);
        // A list that was cut shows a message that needs its own ENTER, before the question
        // whether the times are right.
        if (c.truncated) answer({""});  // Hit Enter to Continue
        answer({""});                   // the times are OK
        EXPECT_EQ(timesStep(app), Step::Prediction);
        EXPECT_EQ(cv.NTIMES, c.count);
        std::vector<std::string> t = timesOf(cv);
        // Shortens the list to the part that is compared. A list that is too short is filled with
        // empty strings and so fails the comparison.
        t.resize(c.first_times.size());
        EXPECT_EQ(t, c.first_times);
        EXPECT_EQ(timesShown("Total number of Moments TRUNCATED to 50"), c.truncated ? 1 : 0);
        EXPECT_EQ(cv.INTERVALSET, 1);
        EXPECT_EQ(io.remaining(), 0u);
        // Each case starts afresh, so no earlier interval exists to be offered.
        EXPECT_EQ(timesShown("Is Previous Time Interval Ok?"), 0);
    }
    EXPECT_NE(log().find("         Time #  2  =  13 "), std::string::npos);
}

TEST_F(TimeTest, PreviousIntervalOfferedAfterFirstUseAndNAsksAgain) {
    // The first interval is rejected with "n" and the second, 1 to 3 by 1, accepted.
    answer({"27", "6", "0.30", "7.50", "n", "1", "1", "3", ""});
    EXPECT_EQ(timesStep(app), Step::Prediction);
    EXPECT_EQ(timesOf(cv), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(timesShown("Are these Times Ok? (Y/N)  <Y>"), 2);

    // A month interval in between does not touch the time interval.
    answer({"15", "11", "2", "3", ""});
    EXPECT_EQ(monthsStep(app), Step::Times);
    // The first ENTER takes the previous interval, the second accepts its times.
    answer({"27", "", ""});
    EXPECT_EQ(timesStep(app), Step::Prediction);
    EXPECT_EQ(timesShown("Is Previous Time Interval Ok? Type Y or N  <Y>"), 1);
    // The interval that comes back is the accepted one, not the one that was rejected first.
    EXPECT_EQ(timesOf(cv), (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace
}  // namespace mvx::testing
