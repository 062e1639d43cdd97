// The record around a prediction run: what the prediction step settles before
// it, the engine's input taken from the record, and what the run leaves in the
// record for the screens, files and menus after it.
#include "reports/prediction_input.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "base/run_error.h"
#include "reports/steps.h"
#include "tests/support/record_path.h"
#include "tests/support/recording_sink.h"
#include "tests/support/report_rig.h"

namespace mvx {
namespace {

using record_testing::setBands;
using record_testing::setPath;
using testing::RecordingSink;

constexpr int kEastCoast = 4, kWesternEurope = 14, kEasternEurope = 5;

void setOneFrequency(CurrentVariables& cv, float f) {
    cv.FREQ[1] = f;
    cv.NFREQ = 1;
}

void setSingleTime(CurrentVariables& cv, float hhmm, float modes) {
    cv.TIMES[1] = hhmm;
    cv.NTIMES = 1;
    cv.SETUPFLAG = "N";
    cv.MCHOICE = modes;
    cv.LASTMODES = modes;
    cv.HOPFLAG = 0;
}

void setSummary(CurrentVariables& cv) {
    for (int h = 0; h < 24; ++h) cv.TIMES[h + 1] = static_cast<float>(h);
    cv.NTIMES = 24;
    cv.TIMECHOICE = 28;
    cv.SETUPFLAG = "Y";
    cv.DISPTYPE[1] = 1;
}

// The record as a run from `before` must leave it: `before` with the run's
// choices settled and the state's values in the fields the screens read.
CurrentVariables expectedAfter(CurrentVariables before, const PredictionState& st) {
    settleRunChoices(before);
    if (st.LASTMON) before.LASTMON = *st.LASTMON;
    before.HOPFLAG = st.HOPFLAG;
    before.ANTTX = st.ANTTX;
    before.ANTRX = st.ANTRX;
    before.DISPINDEX = st.DISPINDEX;
    before.DISPCODE = st.DISPCODE;
    before.MUFO = st.MUFO;
    before.HOPANG = st.HOPANG;
    before.ELEV = st.ELEV;
    before.NFH = st.NFH;
    before.NEH = st.NEH;
    before.NTOTH = st.NTOTH;
    return before;
}

TEST(PredictionInput, TheFirstSummaryEntrySettlesTheChoicesAndComputesNothing) {
    CurrentVariables cv;
    setPath(cv, kEastCoast, kWesternEurope);
    setBands(cv);
    setSummary(cv);
    cv.SUMMARYSEEN = 0;
    cv.MCHOICE = 11;
    cv.LASTMODES = 4;
    cv.MODELISTLEN = 4;
    cv.HOPFLAG = 2;
    cv.DISPANS = "x";
    CurrentVariables want = cv;
    want.SUMMARYSEEN = 1;
    want.MCHOICE = 1;
    want.LASTMODES = 1;
    want.MODELISTLEN = 1;
    want.HOPFLAG = 0;
    want.DISPANS = "C";
    want.PRNFLAG = "N";
    RecordingSink sink;
    runFromRecord(cv, sink);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(cv == want);

    // The second entry builds the table with the one-mode search.
    runFromRecord(cv, sink);
    EXPECT_EQ(sink.only("start").size(), 1u);
    for (const testing::Call& c : sink.only("cell")) EXPECT_EQ(c.row.ROWNUMBER, 1);
    EXPECT_GT(sink.only("cell").size(), 100u);
}

TEST(PredictionInput, TheInputCarriesTheRecordAndTheFormOfTheResults) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setBands(cv);
    setSingleTime(cv, 12, 3);
    cv.ANTTX = "G";
    cv.GAINTX = 7;
    const PredictionInput in = predictionInput(cv);
    EXPECT_EQ(in.DISTKM, cv.DISTKM);
    EXPECT_EQ(in.BRNGEXACT, cv.BRNGEXACT);
    EXPECT_EQ(in.MINFHOP, cv.MINFHOP);
    EXPECT_EQ(in.FREQ, cv.FREQ);
    EXPECT_EQ(in.TIMES, cv.TIMES);
    EXPECT_EQ(in.ANTTX, "G");
    EXPECT_EQ(in.GAINTX, 7);
    EXPECT_FALSE(in.summary);

    const struct {
        const char *setupflag, *dispans, *file24;
        float timechoice;
        bool summary, print, file;
    } cases[] = {
        {"Y", "C", "Y", 28, true, false, true},   {"N", "P", "Y", 28, false, true, true},
        {"N", "C", "N", 28, false, false, false}, {"Y", "P", "Y", 27, true, true, false},
        {"N", "p", "Y", 1, false, false, false},
    };
    for (const auto& c : cases) {
        cv.SETUPFLAG = c.setupflag;
        cv.DISPANS = c.dispans;
        cv.FILE24 = c.file24;
        cv.TIMECHOICE = c.timechoice;
        const PredictionInput form = predictionInput(cv);
        EXPECT_EQ(form.summary, c.summary) << c.setupflag;
        EXPECT_EQ(form.printRows, c.print) << c.dispans;
        EXPECT_EQ(form.fileRows, c.file) << c.file24 << c.timechoice;
    }
}

TEST(PredictionInput, ARunLeavesWhatTheLaterScreensRead) {
    // Listed modes ending with E hops only, an unknown transmit antenna, two
    // months, the printer chosen.
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setOneFrequency(cv, 7);
    setSingleTime(cv, 12, 1);
    cv.FHOPS[1] = 0;
    cv.EHOPS[1] = 2;
    cv.FHOPS[2] = 0;
    cv.EHOPS[2] = 4;
    cv.MCHOICE = 11;
    cv.LASTMODES = 2;
    cv.MONTHS[2] = 7;
    cv.NMONTHS = 2;
    cv.ANTTX = "X";
    cv.DISPANS = "P";
    cv.DISPCODE = 8;  // from an earlier table
    cv.DISPINDEX = 2;
    const CurrentVariables before = cv;

    PredictionState st = stateFromRecord(before);
    RecordingSink pure;
    runPrediction(predictionInput(before), st, pure);

    RecordingSink sink;
    SearchTrace trace;
    runFromRecord(cv, sink, &trace);
    EXPECT_TRUE(testing::sameCalls(sink.calls, pure.calls));
    EXPECT_TRUE(cv == expectedAfter(before, st));

    // What that is, from what the run showed.
    EXPECT_EQ(cv.LASTMON, 7);
    EXPECT_EQ(cv.HOPFLAG, 1);  // the last listed mode had no F hop
    EXPECT_EQ(cv.ANTTX, "I");
    EXPECT_EQ(cv.ANTRX, "D");
    EXPECT_EQ(cv.PRNFLAG, "P");
    EXPECT_EQ(cv.DISPANS, "P");
    EXPECT_EQ(cv.DISPCODE, 8);
    EXPECT_EQ(cv.DISPINDEX, 2);
    EXPECT_EQ(cv.MUFO, sink.only("end").back().mufo);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(cv.ELEV, trace.back().ELEV);
    EXPECT_EQ(cv.NTOTH, 4);
    EXPECT_EQ(cv.NEH, 4);
    EXPECT_EQ(cv.NFH, 0);
    EXPECT_FALSE(sink.only("prow").empty());

    // A summary run leaves its last table's display type.
    setSummary(cv);
    cv.DISPTYPE[2] = 7;
    cv.SUMMARYSEEN = 1;
    RecordingSink table;
    runFromRecord(cv, table);
    EXPECT_EQ(cv.DISPCODE, 7);
    EXPECT_EQ(cv.DISPINDEX, 3);
    EXPECT_EQ(cv.MCHOICE, 1);
    EXPECT_EQ(cv.HOPFLAG, 0);
}

TEST(PredictionInput, WithoutARowAnUnknownAntennaCodeStays) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setOneFrequency(cv, 28);  // midnight: no mode
    setSingleTime(cv, 0, 1);
    cv.ANTTX = "X";
    cv.ANTRX = "Q";
    cv.LASTMON = 3;
    cv.NMONTHS = 0;  // and no month either: LASTMON stays
    RecordingSink sink;
    runFromRecord(cv, sink);
    EXPECT_EQ(cv.ANTTX, "X");
    EXPECT_EQ(cv.LASTMON, 3);

    cv.NMONTHS = 1;
    runFromRecord(cv, sink);
    EXPECT_TRUE(sink.only("row").empty());
    EXPECT_EQ(cv.ANTTX, "X");
    EXPECT_EQ(cv.ANTRX, "Q");
    EXPECT_EQ(cv.LASTMON, 6);
}

TEST(PredictionInput, ARunEndedByAnErrorLeavesWhatItGotTo) {
    // No bandwidth: the first row's figures fail after the antennas were taken.
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setOneFrequency(cv, 14);
    setSingleTime(cv, 0, 1);
    cv.ANTTX = "X";
    cv.BW = 0;
    cv.MONTHS[1] = 9;
    const CurrentVariables before = cv;
    RecordingSink sink;
    try {
        runFromRecord(cv, sink);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), err::kIllegalFunctionCall);
    }
    EXPECT_TRUE(sink.only("row").empty());
    EXPECT_EQ(cv.ANTTX, "I");
    EXPECT_EQ(cv.LASTMON, 9);
    EXPECT_NE(cv.ELEV, before.ELEV);

    // A list reaching past its end stops the run where it got to: error 9.
    CurrentVariables many;
    setPath(many, kWesternEurope, kEasternEurope);
    setOneFrequency(many, 14);
    setSingleTime(many, 0, 1);
    for (int m = 1; m <= 12; ++m) many.MONTHS[m] = static_cast<float>(m);
    many.NMONTHS = 13;
    RecordingSink ends;
    try {
        runFromRecord(many, ends);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), err::kSubscriptOutOfRange);
    }
    EXPECT_EQ(ends.only("end").size(), 12u);
    EXPECT_EQ(many.LASTMON, 12);
}

// The prediction step over the real reports: the first summary-form entry
// after start-up leaves the screen clear and lands in the main menu.
TEST(PredictionStep, FirstSummaryEntryOnlyLandsInTheMainMenu) {
    report_tests::Rig rig("engine_first_entry");
    setPath(rig.cv, kEastCoast, kWesternEurope);
    setBands(rig.cv);
    setSummary(rig.cv);
    rig.cv.SUMMARYSEEN = 0;
    EXPECT_EQ(predictionStep(rig.app), Step::MainMenu);
    EXPECT_EQ(rig.cv.SUMMARYSEEN, 1);
    EXPECT_TRUE(rig.io.prompts.empty());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.row(r), "") << r;
}

TEST(PredictionStep, QuitAtTheModeMenuComputesNothing) {
    report_tests::Rig rig("engine_mode_quit");
    setPath(rig.cv, kEastCoast, kWesternEurope);
    setBands(rig.cv);
    setSingleTime(rig.cv, 12, 1);
    rig.cv.LASTMON = 0;
    rig.answer({"13"});
    EXPECT_EQ(predictionStep(rig.app), Step::MainMenu);
    EXPECT_EQ(rig.cv.LASTMON, 0);
    EXPECT_EQ(rig.io.remaining(), 0u);
}

TEST(PredictionStep, ASingleTimeRunShowsItsRowsAndEndsAtTheMainMenu) {
    report_tests::Rig rig("engine_single_time");
    setPath(rig.cv, kEastCoast, kWesternEurope);
    setOneFrequency(rig.cv, 14);
    setSingleTime(rig.cv, 12, 1);
    rig.cv.ANTRX = "Z";
    rig.answer({"1", "", "C"});
    EXPECT_EQ(predictionStep(rig.app), Step::MainMenu);
    EXPECT_EQ(rig.cv.LASTMON, 6);
    EXPECT_EQ(rig.cv.ANTRX, "I");
    EXPECT_EQ(rig.io.remaining(), 0u);
    // The end-of-time prompt stood under one row of 14 MHz, with the
    // antennas it was computed for.
    const auto& last = rig.io.prompts.back().rows;
    bool row_seen = false;
    for (const std::string& line : last)
        row_seen = row_seen || (line.rfind("14.00", 0) == 0 && line.substr(74, 2) == "DI");
    EXPECT_TRUE(row_seen);
}

}  // namespace
}  // namespace mvx
