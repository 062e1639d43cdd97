// The prediction engine: its loops, the mode search over hop geometries and
// the walk's outcomes, observed through a sink that records every call and
// through the trace of attempted geometries.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/row_figures.h"
#include "geometry/numeric.h"
#include "geometry/path.h"
#include "model/antenna.h"
#include "model/hops.h"
#include "model/ionosphere.h"
#include "tests/support/prediction_path.h"
#include "tests/support/recording_sink.h"

namespace mvx {
namespace {

using testing::Call;
using testing::kBands;
using testing::pathInput;
using testing::RecordingSink;
using testing::sameRow;
using testing::setBands;

// The summary form as the prediction step runs it: one mode per frequency.
void setSummary(PredictionInput& in) {
    // Hour h goes to slot h + 1, so a cell with time index 13 belongs to noon.
    for (int h = 0; h < 24; ++h) in.TIMES[h + 1] = static_cast<float>(h);
    in.NTIMES = 24;
    in.summary = true;
    in.DISPTYPE[1] = 1;
    in.MCHOICE = 1;
    in.LASTMODES = 1;
    in.HOPFLAG = 0;
}

// Gives MCHOICE and LASTMODES the same count, the number of modes wanted per frequency. It also
// clears HOPFLAG, so a test that needs another choice or flag must set it after this call.
void setSingleTime(PredictionInput& in, float hhmm, float modes) {
    in.TIMES[1] = hhmm;
    in.NTIMES = 1;
    in.summary = false;
    in.MCHOICE = modes;
    in.LASTMODES = modes;
    in.HOPFLAG = 0;
}

// Fills the list from slot 1 and makes LASTMODES its length: three pairs give 3. It overwrites the
// MCHOICE and LASTMODES of setSingleTime, so it has to come second. Slots past the new length keep
// what an earlier list put there.
void setList(PredictionInput& in, std::initializer_list<std::pair<float, float>> modes) {
    int k = 0;
    for (const auto& [fh, eh] : modes) {
        ++k;
        in.FHOPS[k] = fh;
        in.EHOPS[k] = eh;
    }
    in.MCHOICE = kListedHopsChoice;
    in.LASTMODES = static_cast<float>(k);
}

// Only slot 1 is written; NFREQ = 1 keeps the search away from frequencies left in later slots.
void setOneFrequency(PredictionInput& in, float f) {
    in.FREQ[1] = f;
    in.NFREQ = 1;
}

// East Coast (USA) to Western Europe, 5879 km; Western Europe to Eastern
// Europe, 2134 km, whose lowest mode is one F hop.
constexpr int kEastCoast = 4, kWesternEurope = 14, kEasternEurope = 5;

TEST(Engine, ASummaryTableHoldsOneModePerFrequencyAndHour) {
    PredictionInput in = pathInput(kEastCoast, kWesternEurope);
    PredictionState st;
    setBands(in);
    setSummary(in);
    RecordingSink sink;
    runPrediction(in, st, sink);
    EXPECT_EQ(sink.only("start").size(), 1u);
    EXPECT_EQ(sink.only("panel").size(), 1u);
    // One mode per frequency at most: no hour holds two cells of one frequency.
    const auto cells = sink.only("cell");
    // Nine bands over 24 hours give at most 216 cells. The lower bound keeps the pair check below
    // from passing on a nearly empty table.
    EXPECT_GT(cells.size(), 100u);
    for (std::size_t a = 0; a < cells.size(); ++a) {
        // ROWNUMBER counts the modes of one frequency, so with one mode each it stays at 1 instead
        // of running through the table.
        EXPECT_EQ(cells[a].row.ROWNUMBER, 1);
        for (std::size_t b = a + 1; b < cells.size(); ++b)
            EXPECT_FALSE(cells[a].it == cells[b].it && cells[a].j == cells[b].j);
    }
    // The summary form reports through cells and panels; rows and headers belong to the
    // single-time form.
    EXPECT_TRUE(sink.only("row").empty());
    EXPECT_TRUE(sink.only("header").empty());
}

TEST(Engine, ThreeDisplayTypesGiveThreeTablesInTheirOrderForEveryMonth) {
    PredictionInput in = pathInput(kEastCoast, kWesternEurope);
    PredictionState st;
    setBands(in);
    setSummary(in);
    // The zero in the fourth slot ends the list: types 2, 6 and 1 are used and the 5s after it are
    // not, which makes three tables a month.
    const float types[8] = {2, 6, 1, 0, 5, 5, 5, 5};
    for (int i = 1; i <= 8; ++i) in.DISPTYPE[i] = types[i - 1];
    in.MONTHS[1] = 3;
    in.MONTHS[2] = 9;
    in.NMONTHS = 2;
    RecordingSink sink;
    runPrediction(in, st, sink);

    const auto starts = sink.only("start");
    ASSERT_EQ(starts.size(), 6u);
    // Months are the outer loop and display types the inner one, so all three types of month 3
    // come before the first of month 9.
    const float want_code[6] = {2, 6, 1, 2, 6, 1};
    const float want_month[6] = {3, 3, 3, 9, 9, 9};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(starts[i].dispcode, want_code[i]) << i;
        // The index is the position in the type list, counted from 1, and starts again with each
        // month: 1, 2, 3, 1, 2, 3.
        EXPECT_EQ(starts[i].dispindex, static_cast<float>(i % 3 + 1)) << i;
        EXPECT_EQ(starts[i].month, want_month[i]) << i;
    }
    EXPECT_EQ(sink.only("panel").size(), 6u);
    EXPECT_EQ(st.LASTMON, 9);

    // Every table is computed afresh, and the same month gives the same cells.
    std::vector<std::vector<Call>> tables(1);
    // A panel call closes a table, so it opens the next vector. Six panels leave seven vectors,
    // the last one empty; the first three are the tables of month 3.
    for (const Call& c : sink.calls) {
        if (c.what == "panel") tables.emplace_back();
        if (c.what == "cell") tables.back().push_back(c);
    }
    ASSERT_EQ(tables[1].size(), tables[0].size());
    for (std::size_t i = 0; i < tables[0].size(); ++i) {
        EXPECT_TRUE(sameRow(tables[0][i].row, tables[1][i].row));
        EXPECT_TRUE(sameRow(tables[0][i].row, tables[2][i].row));
        // The figures are the same in each table of a month; what differs is the display code that
        // goes with them, here the third type.
        EXPECT_EQ(tables[2][i].dispcode, 1);
    }
}

TEST(Engine, TheFirstDisplayTypeIsUsedEvenWhenItIsZero) {
    PredictionInput in = pathInput(kEastCoast, kWesternEurope);
    PredictionState st;
    setOneFrequency(in, 14);
    setSummary(in);
    in.DISPTYPE.clear();  // no display types chosen
    RecordingSink sink;
    runPrediction(in, st, sink);
    const auto starts = sink.only("start");
    ASSERT_EQ(starts.size(), 1u);
    // A zero ends the type list only from the second slot on. In the first slot it still gives one
    // table, with code 0.
    EXPECT_EQ(starts[0].dispcode, 0);
    EXPECT_FALSE(sink.only("cell").empty());
}

TEST(Engine, QAtTheSummaryPanelEndsTheRunAndLeavesTheMonthProcessed) {
    PredictionInput in = pathInput(kEastCoast, kWesternEurope);
    PredictionState st;
    setOneFrequency(in, 14);
    setSummary(in);
    in.DISPTYPE[2] = 2;
    in.MONTHS[1] = 4;
    in.MONTHS[2] = 5;
    in.NMONTHS = 2;
    RecordingSink sink;
    // The answer false at a panel is the user's Q. Two types over two months would otherwise make
    // four tables.
    sink.panelAnswers = {false};
    runPrediction(in, st, sink);
    EXPECT_EQ(sink.only("start").size(), 1u);
    EXPECT_EQ(sink.calls.back().what, "panel");
    // LASTMON is the month the run was in when it stopped, not the last one asked for, which was
    // 5.
    EXPECT_EQ(st.LASTMON, 4);
}

TEST(Engine, SharedLayerFiguresGiveTheRowsOfIndependentSearches) {
    for (float modes : {1.0f, 10.0f}) {
        PredictionInput in = pathInput(kEastCoast, kWesternEurope);
        PredictionState st;
        setBands(in);
        // Sets the mode count first; the four times 0, 6, 12 and 18 then replace the single one it
        // wrote.
        setSingleTime(in, 0, modes);
        in.NTIMES = 4;
        for (int it = 1; it <= 4; ++it) in.TIMES[it] = static_cast<float>(it * 6 - 6);
        RecordingSink run;
        runPrediction(in, st, run);

        RecordingSink alone;
        for (int it = 1; it <= 4; ++it) {
            // MODESEARCH takes the time from the state, which the loop of runPrediction would have
            // set. Month and declination are still there from the run above, so that run has to
            // come first.
            st.UTH = in.TIMES[it];
            for (int j = 1; j <= 9; ++j) ASSERT_TRUE(MODESEARCH(in, st, alone, j, it));
        }
        const auto a = run.only("row");
        const auto b = alone.only("row");
        ASSERT_EQ(a.size(), b.size()) << modes;
        // A floor against comparing next to nothing: 12 rows for one mode, 120 for ten.
        EXPECT_GT(a.size(), 4 * 6 * modes * 0.5);
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(sameRow(a[i].row, b[i].row)) << i;
    }
}

TEST(Engine, AFrequencyThatNeverPropagatesGetsNoRow) {
    // Noon, Western to Eastern Europe: 1.8 MHz is held by the E layer on
    // every geometry, 14 MHz goes by two F hops.
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    in.FREQ[1] = 1.8f;
    in.FREQ[2] = 14;
    in.NFREQ = 2;
    setSingleTime(in, 12, 3);
    RecordingSink sink;
    runPrediction(in, st, sink);
    const auto rows = sink.only("row");
    ASSERT_FALSE(rows.empty());
    // Index 2 is 14 MHz, so no row came from 1.8 MHz.
    for (const Call& c : rows) EXPECT_EQ(c.j, 2);
    // The numbering starts anew with each frequency, and one that gave no row uses up no number.
    EXPECT_EQ(rows[0].row.ROWNUMBER, 1);
    EXPECT_EQ(rows[0].row.HOPTEXT, "2F");

    setSummary(in);
    RecordingSink table;
    runPrediction(in, st, table);
    for (const Call& c : table.only("cell")) {
        // Only noon is checked, time index 13 in the summary form, because at other hours 1.8 MHz
        // may well propagate.
        if (c.it == 13) {
            EXPECT_EQ(c.j, 2);
        }
    }
}

TEST(Engine, OneModeFromTheLowestFHopCountTriesAtMostThreeLevels) {
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    // The attempts listed below start from level MINFHOP, so the table holds only if the lowest
    // level is 1.
    ASSERT_EQ(in.MINFHOP, 1);
    setOneFrequency(in, 1.8f);
    setSingleTime(in, 12, 1);
    RecordingSink sink;
    SearchTrace trace;
    runPrediction(in, st, sink, &trace);
    EXPECT_TRUE(sink.only("row").empty());
    // Each level from all F hops down to one half hop per hop; the one-E-hop
    // geometry of level 1 starts below the minimum angle.
    const float want[][2] = {{1, 2}, {1, 1}, {2, 4}, {2, 3}, {2, 2},
                             {3, 6}, {3, 5}, {3, 4}, {3, 3}};
    // Levels run while MAXHOPS is below MINFHOP + 2 + LASTMODES, here 1 + 2 + 1 = 4, which leaves
    // 1, 2 and 3. Level n has n + 1 attempts, from 2n half hops down to n, so there are 2 + 3 + 4
    // = 9.
    ASSERT_EQ(trace.size(), std::size(want));
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].MAXHOPS, want[i][0]) << i;
        EXPECT_EQ(trace[i].HALFHOPS, want[i][1]) << i;
        EXPECT_EQ(trace[i].belowMinimum, i == 1) << i;
    }
}

TEST(Engine, AnAttemptBelowTheMinimumAngleEndsItsLevel) {
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    in.MINELE2 = 25;  // one hop (11.7 degrees) and 1F+1E on two hops (20.8) are too low
    setOneFrequency(in, 1.8f);
    setSingleTime(in, 12, 1);
    RecordingSink sink;
    SearchTrace trace;
    runPrediction(in, st, sink, &trace);
    // Against the nine attempts of the test above, {1, 1} and {2, 2} are gone. The attempt that is
    // too low is itself recorded, then the level ends: fewer half hops over the same path mean
    // longer hops and a still lower ray.
    const float want[][2] = {{1, 2}, {2, 4}, {2, 3}, {3, 6}, {3, 5}, {3, 4}, {3, 3}};
    ASSERT_EQ(trace.size(), std::size(want));
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].MAXHOPS, want[i][0]) << i;
        EXPECT_EQ(trace[i].HALFHOPS, want[i][1]) << i;
        EXPECT_EQ(trace[i].belowMinimum, trace[i].ELEV < 25) << i;
    }
    // Fixed cases on both sides of the limit, so that the comparison in the loop can't hold merely
    // because no attempt was too low.
    EXPECT_TRUE(trace[0].belowMinimum);
    EXPECT_TRUE(trace[2].belowMinimum);
    EXPECT_FALSE(trace[5].belowMinimum);
}

TEST(Engine, AFailedFScoreBeforeAnyELayerConditionEndsTheFrequency) {
    // Midnight, 28 MHz: the first F hop's MUF is far too low.
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    setOneFrequency(in, 28);
    setSingleTime(in, 0, 10);
    RecordingSink sink;
    SearchTrace trace;
    runPrediction(in, st, sink, &trace);
    // Ten modes wanted would allow levels up to 12; the single record shows that FrequencyDone
    // ends all levels and not just its own.
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].outcome, WalkOutcome::FrequencyDone);
    EXPECT_TRUE(sink.only("row").empty());

    // The rest of a hop-combination list is not tried either.
    setList(in, {{1, 0}, {2, 0}, {3, 0}});
    // Emptied so that the count below comes from this run alone. The sink is kept, so its last
    // check covers both runs.
    trace.clear();
    runPrediction(in, st, sink, &trace);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].outcome, WalkOutcome::FrequencyDone);
    EXPECT_TRUE(sink.only("row").empty());
}

TEST(Engine, ListedModesAreEachTriedOnceWithTheirOwnGeometry) {
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    setOneFrequency(in, 7);
    setSingleTime(in, 12, 1);
    // 2E: E reflections only, whatever the layer; 1F+1E: refused on a path
    // this short; 1E: below the minimum angle; 4E.
    setList(in, {{0, 2}, {1, 1}, {0, 1}, {0, 4}});
    RecordingSink sink;
    SearchTrace trace;
    runPrediction(in, st, sink, &trace);
    ASSERT_EQ(trace.size(), 4u);
    // Half hops are twice the F hops plus the E hops: {0, 2} gives 2, {1, 1} gives 3, {0, 1} gives
    // 1 and {0, 4} gives 4.
    const float want_half[] = {2, 3, 1, 4};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(trace[i].HALFHOPS, want_half[i]) << i;
    // Retry and an angle that is too low only drop the entry at hand and the list goes on, unlike
    // FrequencyDone, which ends it.
    EXPECT_EQ(trace[1].outcome, WalkOutcome::Retry);
    EXPECT_TRUE(trace[2].belowMinimum);
    const auto rows = sink.only("row");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row.HOPTEXT, "2E");
    EXPECT_EQ(rows[1].row.HOPTEXT, "4E");
    // The number counts modes found, not list positions: 4E is the fourth entry but the second
    // row.
    EXPECT_EQ(rows[1].row.ROWNUMBER, 2);
    EXPECT_EQ(st.HOPFLAG, 1);  // set anew for each listed mode; the last had no F hop
}

TEST(Engine, AListedModeWithoutGeometryIsSkippedAsNotPropagating) {
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    setOneFrequency(in, 14);
    setSingleTime(in, 0, 1);
    // No hops at all, a negative count on either side and an absurdly large count, then one usable
    // entry to show that the search gets past them.
    setList(in, {{0, 0}, {-1, 2}, {2, -1}, {1e9f, 0}, {1, 0}});
    RecordingSink sink;
    SearchTrace trace;
    runPrediction(in, st, sink, &trace);
    // A skipped entry leaves no record in the trace, since it never becomes an attempt. The one
    // record is {1, 0}, with 2 half hops.
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].HALFHOPS, 2);
    const auto rows = sink.only("row");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row.HOPTEXT, "F");
    for (const Call& c : rows) {
        EXPECT_TRUE(std::isfinite(c.row.SNR));
        EXPECT_TRUE(std::isfinite(c.row.MUFO));
    }

    // A list of nothing but such entries gives a time with no rows.
    setList(in, {{0, 0}});
    trace.clear();
    RecordingSink empty;
    runPrediction(in, st, empty, &trace);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(st.HOPFLAG, 1);  // set for the skipped entry too: it has no F hop
    EXPECT_TRUE(empty.only("row").empty());
    // The time is still closed with its end call, although it has no rows.
    EXPECT_EQ(empty.only("end").size(), 1u);

    // A list length that truncated to 0 tries no entry, not even an old first one.
    setList(in, {{1, 0}});
    // Set after setList, which would make it 1. The entry {1, 0} stays in slot 1 and gave a row
    // above, so a search that looked at it would show.
    in.LASTMODES = 0;
    trace.clear();
    RecordingSink none;
    runPrediction(in, st, none, &trace);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(none.only("row").empty());
}

TEST(Engine, ASingleEHopShowsTheEMufAsItsMufo) {
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    in.MINELE2 = 0.5f;  // the one-hop E ray leaves at 1.3 degrees
    setOneFrequency(in, 3.5f);
    setSingleTime(in, 12, 1);
    // Both lines must follow setSingleTime, which sets the choice to 1 and clears the flag.
    in.MCHOICE = kSingleEHopChoice;
    in.HOPFLAG = 1;
    RecordingSink sink;
    SearchTrace trace;
    runPrediction(in, st, sink, &trace);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].HALFHOPS, 1);
    EXPECT_NEAR(trace[0].ELEV, 1.28f, 0.01f);
    const auto rows = sink.only("row");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row.HOPTEXT, "E");
    // MUFO otherwise comes from the midpoint of an F hop, and a lone E hop has none, so the row
    // shows the E figure instead. The state still holds that figure from the last walk, so the two
    // must be equal exactly.
    EXPECT_EQ(rows[0].row.MUFO, st.EMUF);
    EXPECT_GT(st.EMUF, 3.5f);
}

TEST(Engine, SingleTimeCallsInOrderWithRedoAndPrinter) {
    PredictionInput in = pathInput(kEastCoast, kWesternEurope);
    PredictionState st;
    in.FREQ[1] = 14;
    in.FREQ[2] = 21;
    in.NFREQ = 2;
    setSingleTime(in, 12, 2);
    in.printRows = true;
    in.fileRows = true;  // a file row after every time, in this form too
    RecordingSink sink;
    // The first answer has the time computed again, the second lets the run go on.
    sink.timeEnds = {TimeEnd::Redo, TimeEnd::Continue};
    runPrediction(in, st, sink);

    std::string order;
    for (const Call& c : sink.calls) order += c.what + " ";
    // Two frequencies with two modes each make four groups of row, printer row and page prompt.
    // The header calls come once before them and the end call once after.
    const std::string one_time =
        "clear header pheader row prow page row prow page row prow page "
        "row prow page end ";
    // Redo repeats the whole time, clear and headers included. The file row is written once, after
    // the time has been accepted.
    EXPECT_EQ(order, one_time + one_time + "file ");
    const auto rows = sink.only("row");
    ASSERT_EQ(rows.size(), 8u);
    // The repeated time must give the same four rows, so nothing the first pass left in the state
    // may alter them.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(sameRow(rows[i].row, rows[i + 4].row));
    EXPECT_EQ(rows[0].row.ROWNUMBER, 1);
    EXPECT_EQ(rows[1].row.ROWNUMBER, 2);
    EXPECT_EQ(rows[2].row.FREQ, 21);
    EXPECT_EQ(rows[2].row.ROWNUMBER, 1);
    EXPECT_EQ(sink.only("file")[0].it, 1);
}

TEST(Engine, QAtAPagePromptOrTheEndOfATimeStopsTheRun) {
    PredictionInput in = pathInput(kEastCoast, kWesternEurope);
    PredictionState st;
    setBands(in);
    setSingleTime(in, 12, 10);
    in.NTIMES = 2;
    in.TIMES[2] = 13;
    in.MONTHS[2] = 7;
    in.NMONTHS = 2;
    in.fileRows = true;
    RecordingSink sink;
    // The first prompt is answered to go on and the second to stop, which leaves two rows of a
    // possible ten for the first band.
    sink.pageAnswers = {true, false};
    runPrediction(in, st, sink);
    EXPECT_EQ(sink.only("row").size(), 2u);
    // Stopping at a page prompt skips the end call and the file row of that time as well.
    EXPECT_EQ(sink.calls.back().what, "page");
    EXPECT_TRUE(sink.only("file").empty());
    EXPECT_EQ(st.LASTMON, 6);

    RecordingSink ends;
    ends.timeEnds = {TimeEnd::Quit};
    runPrediction(in, st, ends);
    // Two times in each of two months would make four end calls; Quit at the first stops both
    // loops.
    EXPECT_EQ(ends.only("end").size(), 1u);
    EXPECT_EQ(ends.calls.back().what, "end");
    EXPECT_TRUE(ends.only("file").empty());
    // Printer calls depend on printRows, which is not set here.
    EXPECT_TRUE(ends.only("pheader").empty());
}

TEST(Engine, SummaryFileRowsOnlyWhenAsked) {
    // With file rows on there is one for each hour, 24 in time order, although the summary table
    // itself is a single one.
    for (const auto& [file_rows, want] : {std::pair{true, 24u}, {false, 0u}}) {
        PredictionInput in = pathInput(kEastCoast, kWesternEurope);
        PredictionState st;
        setOneFrequency(in, 14);
        setSummary(in);
        in.fileRows = file_rows;
        RecordingSink sink;
        runPrediction(in, st, sink);
        const auto files = sink.only("file");
        ASSERT_EQ(files.size(), want) << file_rows;
        for (unsigned i = 0; i < want; ++i) EXPECT_EQ(files[i].it, static_cast<int>(i + 1));
    }
}

TEST(Engine, AnUnknownAntennaCodeReadsIsotropicFromTheFirstRowOn) {
    // Midnight, 28 MHz then 14 MHz: the first frequency gives no row, so the
    // header and the first rows' context differ.
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    in.FREQ[1] = 28;
    in.FREQ[2] = 14;
    in.NFREQ = 2;
    setSingleTime(in, 0, 1);
    in.ANTTX = "X";
    in.ANTRX = "Y";
    RecordingSink sink;
    runPrediction(in, st, sink);
    const auto headers = sink.only("header");
    const auto rows = sink.only("row");
    ASSERT_EQ(headers.size(), 1u);
    ASSERT_FALSE(rows.empty());
    // The header goes out before any row has been worked out, so it still shows the code as
    // entered.
    EXPECT_EQ(headers[0].ant, "XY");
    for (const Call& c : rows) EXPECT_EQ(c.ant, "IY");
    EXPECT_EQ(sink.only("end")[0].ant, "IY");
    // The replacement is written back to the state, so the end call and whatever follows see it
    // too. Y is a known code and stays.
    EXPECT_EQ(st.ANTTX, "I");
    EXPECT_EQ(st.ANTRX, "Y");
    // Both gains are added in double and rounded to float once; adding them as floats could differ
    // in the last bit and break the exact comparison. The transmitter gain is that of code I, not
    // X.
    EXPECT_EQ(rows[0].row.GAINSUM,
              static_cast<float>(double(ANTGAIN("I", 0, rows[0].row.elevDeg, 14)) +
                                 ANTGAIN("Y", 0, rows[0].row.elevDeg, 14)));

    // A run without rows leaves the codes as they came.
    setOneFrequency(in, 28);
    PredictionState quiet;
    RecordingSink none;
    runPrediction(in, quiet, none);
    EXPECT_TRUE(none.only("row").empty());
    EXPECT_EQ(quiet.ANTTX, "X");
    EXPECT_EQ(none.only("end")[0].ant, "XY");
}

TEST(Engine, ASingleTimeRunKeepsTheDisplayTypeItWasGiven) {
    // Its file rows go on with the type of the last table.
    PredictionInput in = pathInput(kEastCoast, kWesternEurope);
    PredictionState st;
    setOneFrequency(in, 14);
    setSingleTime(in, 12, 1);
    in.fileRows = true;
    // Put into the state by hand, as a summary table run before would leave them. The single-time
    // form must neither reset nor replace them.
    st.DISPCODE = 8;
    st.DISPINDEX = 3;
    RecordingSink sink;
    runPrediction(in, st, sink);
    const auto files = sink.only("file");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].dispcode, 8);
    EXPECT_EQ(files[0].dispindex, 3);
    EXPECT_EQ(st.DISPCODE, 8);
}

// The mode search of choices 1 to 10 written out step by step, with every walk
// on its own (PATHWALK shares nothing between walks): what the engine, which
// shares the layer figures of a time between its frequencies, must give bit
// for bit.
void referenceSearch(const PredictionInput& in, PredictionState& st, int j,
                     std::vector<PredictionRow>& rows) {
    const float f = in.FREQ[j];
    st.MODESFOUND = 0;
    st.ROWNUMBER = 0;
    // The flag must not carry over from another frequency: once it is set, a failed score gives
    // Retry instead of FrequencyDone and the search would go on where it should end.
    st.ELIMITED = 0;
    st.MAXHOPS = in.MINFHOP;
    do {
        // Each level starts with all its hops as F hops, two half hops each.
        st.HALFHOPS = 2 * st.MAXHOPS;
        for (;;) {
            const HopGeometry g = HOPGEOMETRY(st.HALFHOPS, in.PATHANG, in.DISTKM, in.HF2, in.HE,
                                              HalfHopGuard::RaiseToEps);
            // The half-hop count is taken back from the result too, so that the walk works with
            // the same count as the geometry it is given.
            st.HALFHOPS = g.HALFHOPS;
            st.HOPANG = g.HOPANG;
            st.HOPKM = g.HOPKM;
            st.ELEV = g.ELEV;
            // Leaves the level, not the frequency: the next level has more and shorter hops, and
            // so a steeper ray.
            if (st.ELEV < in.MINELE2) break;
            const WalkOutcome w = PATHWALK(in, st, f);
            // Modes found on earlier levels keep their rows; only the rest of the search is
            // dropped.
            if (w == WalkOutcome::FrequencyDone) return;
            if (w == WalkOutcome::Complete) {
                st.ROWNUMBER += 1;
                st.MODESFOUND += 1;
                // Taken at once, because the next walk overwrites the figures in the state.
                rows.push_back(ROWFIGURES(in, st, j));
                // The next level starts without the E-layer condition of this one. The break after
                // it means that a level gives at most one mode.
                st.ELIMITED = 0;
                break;
            }
            // Turns one F hop into an E hop with the hop count unchanged: on level 2, 4 half hops
            // are 2F, 3 are 1F and 1E, 2 are 2E. Fewer than MAXHOPS would mean less than one half
            // hop per hop.
            st.HALFHOPS -= 1;
            if (st.HALFHOPS < st.MAXHOPS) break;
        }
        // The search stops at the level limit even if modes are still wanted: with MINFHOP 1 and
        // LASTMODES 3 the last level is 5.
        st.MAXHOPS += 1;
    } while (st.MAXHOPS < in.MINFHOP + 2 + in.LASTMODES && st.MODESFOUND < in.LASTMODES);
}

// Every month, time and frequency of the input through referenceSearch, in a
// state of its own.
std::vector<PredictionRow> referenceRun(const PredictionInput& in) {
    PredictionState st;
    // The walk takes the flag from the state, so it has to be copied from the input by hand.
    st.HOPFLAG = in.HOPFLAG;
    std::vector<PredictionRow> rows;
    for (int im = 1; im <= in.NMONTHS; ++im) {
        st.MONTH = in.MONTHS[im];
        st.DECL = SOLDECL(st.MONTH);
        for (int it = 1; it <= in.NTIMES; ++it) {
            st.UTH = DMTODEC(in.TIMES[it]);
            // Cleared once per time and not per frequency. A walk without an F midpoint leaves
            // MUFO as it was, so a value can pass from one frequency to the next, and the
            // frequencies must be taken in ascending order of j.
            st.MUFO = 0;
            st.FOF2 = 0;
            for (int j = 1; j <= in.NFREQ; ++j) referenceSearch(in, st, j, rows);
        }
    }
    return rows;
}

void expectSameRows(const std::vector<Call>& got, const std::vector<PredictionRow>& want,
                    const std::string& what) {
    // In a helper, ASSERT leaves only the helper and the calling test goes on. It is here to keep
    // the loop within both vectors.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(sameRow(got[i].row, want[i])) << what << " row " << i;
}

TEST(Engine, SharedLayerFiguresGiveTheRowsOfWalksComputedAlone) {
    // Single-time form over two months, five times and the nine bands.
    for (float modes : {1.0f, 3.0f, 10.0f}) {
        PredictionInput in = pathInput(kEastCoast, kWesternEurope);
        PredictionState st;
        setBands(in);
        setSingleTime(in, 0, modes);
        in.NTIMES = 5;
        // The times are 0.3, 5.3, 10.3, 15.3 and 20.3: off the full hour, so that the conversion
        // by DMTODEC takes part in the comparison.
        for (int it = 1; it <= 5; ++it) in.TIMES[it] = static_cast<float>(it * 5 - 5) + 0.3f;
        in.MONTHS[2] = 12;
        in.NMONTHS = 2;
        RecordingSink run;
        runPrediction(in, st, run);
        const auto want = referenceRun(in);
        // The floor is 30, 90 and 300 rows for the three mode counts; without it two empty lists
        // would count as equal.
        EXPECT_GT(want.size(), 2 * 5 * 6 * modes * 0.5) << modes;
        expectSameRows(run.only("row"), want, "modes " + std::to_string(modes));
    }

    // The summary form: every table of every month holds the reference cells.
    PredictionInput in = pathInput(kEastCoast, kWesternEurope);
    PredictionState st;
    setBands(in);
    setSummary(in);
    in.DISPTYPE[2] = 7;
    in.MONTHS[2] = 12;
    in.NMONTHS = 2;
    RecordingSink table;
    runPrediction(in, st, table);
    // Split at the panel calls: two types over two months give four tables, and the fourth panel
    // opens a fifth, empty one.
    std::vector<std::vector<Call>> tables(1);
    for (const Call& c : table.calls) {
        if (c.what == "panel") tables.emplace_back();
        if (c.what == "cell") tables.back().push_back(c);
    }
    ASSERT_EQ(tables.size(), 5u);  // two per month, and nothing after the last panel
    in.LASTMODES = 1;
    for (float month : {6.0f, 12.0f}) {
        // Each month is computed as the only one, in a fresh state. Agreement therefore also shows
        // that the second month takes nothing over from the first.
        in.MONTHS[1] = month;
        in.NMONTHS = 1;
        const auto want = referenceRun(in);
        // Tables 0 and 1 belong to June, 2 and 3 to December.
        const std::size_t first = month == 6 ? 0 : 2;
        expectSameRows(tables[first], want, "first table of month " + std::to_string(month));
        expectSameRows(tables[first + 1], want, "second table of month " + std::to_string(month));
    }
}

// One attempt at June, SSN 100, at the hour given: HALFHOPS half hops with at
// most MAXHOPS hops, its geometry from the hop split.
void setAttempt(const PredictionInput& in, PredictionState& st, float hour, float halfhops,
                float maxhops, float hopflag, float elimited) {
    // PATHWALK reads month, declination and hour from the state, where runPrediction would have
    // put them. The declination must be that of the same month.
    st.MONTH = 6;
    st.DECL = SOLDECL(6);
    st.UTH = hour;
    st.HALFHOPS = halfhops;
    st.MAXHOPS = maxhops;
    st.HOPFLAG = hopflag;
    st.ELIMITED = elimited;
    // The guard is off, so the half hops reach the geometry as the test gave them.
    const HopGeometry g =
        HOPGEOMETRY(halfhops, in.PATHANG, in.DISTKM, in.HF2, in.HE, HalfHopGuard::None);
    st.HOPANG = g.HOPANG;
    st.HOPKM = g.HOPKM;
    st.ELEV = g.ELEV;
}

// The ground point at a distance of frac from the transmitter, in units of one F hop: 0.25 is the
// upward E-layer crossing of the first hop, 0.5 its midpoint and 0.75 the downward crossing.
ControlPoint pointAt(const PredictionInput& in, const PredictionState& st, float frac) {
    return XIYI(frac, st.HOPANG, in.TXLATD, in.TXLOND, in.BRNGEXACT, EPS);
}

TEST(PathWalk, EveryWayAWalkEnds) {
    using enum WalkOutcome;
    constexpr int WE = kWesternEurope, EE = kEasternEurope, EC = kEastCoast;
    const struct {
        int tx, rx;
        float hour, f, halfhops, maxhops, hopflag, elimited;  // ELIMITED before the walk
        WalkOutcome outcome;
        const char* hopseq;
        // Where the walk stood at its end. A finished F hop adds 1 and an E hop 0.5, so EEEE ends
        // at 2. A walk that stops inside a hop shows the point that stopped it, such as 0.75 on
        // the way down.
        float cpfrac, elimited_after;
        const char* why;
    } cases[] = {
        {WE, EE, 0, 21, 2, 1, 0, 0, Complete, "F", 1, 0, "one F hop"},
        {WE, EE, 12, 18.1f, 1, 1, 1, 0, Complete, "E", 0.5f, 0, "one E hop"},
        {EC, WE, 0, 1.8f, 4, 4, 0, 0, Complete, "EEEE", 2, 1, "E reflections on a long path"},
        {WE, EE, 12, 14, 2, 1, 0, 0, Retry, "", 0.25f, 1, "E reflection in a short path's F hop"},
        {EC, WE, 0, 7, 4, 2, 0, 0, Retry, "", 0.25f, 1, "long path, FRATIO 0.95 to 1.05"},
        {EC, WE, 4, 3.5f, 3, 2, 0, 0, Retry, "", 0.25f, 1, "long path, FRATIO 0.95 to 1.05"},
        {EC, WE, 6, 3.5f, 4, 2, 0, 0, Retry, "", 0.75f, 1, "the E layer blocks the descent"},
        {WE, EE, 12, 7, 2, 1, 1, 0, Retry, "EE", 1, 0, "more hops than MAXHOPS"},
        {WE, EE, 0, 10.1f, 3, 2, 0, 0, Retry, "FF", 2, 0, "past the receiver"},
        {WE, EE, 0, 7, 1, 1, 1, 0, FrequencyDone, "", 0.25f, 0, "E score fails"},
        {WE, EE, 0, 7, 1, 1, 1, 1, Retry, "", 0.25f, 1, "E score fails after an E condition"},
        {WE, EE, 0, 28, 2, 1, 0, 0, FrequencyDone, "", 0.5f, 0, "F score fails"},
        {WE, EE, 0, 28, 2, 1, 0, 1, Retry, "", 0.5f, 1, "F score fails after an E condition"},
    };
    for (const auto& c : cases) {
        const PredictionInput in = pathInput(c.tx, c.rx);
        // A new state for each case, so that hops, scores and flags of one walk can't reach the
        // next.
        PredictionState st;
        setAttempt(in, st, c.hour, c.halfhops, c.maxhops, c.hopflag, c.elimited);
        EXPECT_EQ(PATHWALK(in, st, c.f), c.outcome) << c.why;
        EXPECT_EQ(st.HOPSEQ, c.hopseq) << c.why;
        // Exact comparison works because the fractions are multiples of a quarter, which a float
        // holds without rounding.
        EXPECT_EQ(st.CPFRAC, c.cpfrac) << c.why;
        // The paired cases show what the flag does: the same failed score ends the frequency when
        // the flag is 0 and asks for another try when it is 1.
        EXPECT_EQ(st.ELIMITED, c.elimited_after) << c.why;
        EXPECT_EQ(st.NTOTH, st.NFH + st.NEH) << c.why;
        // The sequence has one letter for each finished hop, so a walk stopped inside its first
        // hop has an empty one and counts of 0.
        EXPECT_EQ(st.NTOTH, static_cast<float>(std::string(c.hopseq).size())) << c.why;
        // The cases are picked out by their text, so the wording here and in the table must be
        // changed together, or the range check silently stops running.
        if (std::string(c.why) == "long path, FRATIO 0.95 to 1.05") {
            EXPECT_GT(st.FRATIO, 0.95f);
            EXPECT_LE(st.FRATIO, 1.05f);
        }
    }
}

TEST(PathWalk, AWalkArrivesWithinTwentyFiveKmOfTheReceiver) {
    // One F hop whose ground length is off by the given km: it lands, or goes
    // past the receiver, or falls short and needs a second hop that is not allowed.
    const struct {
        float off_km;
        WalkOutcome outcome;
        const char* hopseq;
    } cases[] = {{0, WalkOutcome::Complete, "F"},
                 {24, WalkOutcome::Complete, "F"},
                 {-24, WalkOutcome::Complete, "F"},
                 {26, WalkOutcome::Retry, "F"},
                 {-26, WalkOutcome::Retry, "FF"}};
    for (const auto& c : cases) {
        PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
        PredictionState st;
        setAttempt(in, st, 0, 2, 1, 0, 0);
        // Only the ground length changes; hop angle and elevation stay, so the layers and the
        // score are the same in each case and the arrival test alone decides. With 2134 km, an
        // offset of 26 makes the hop 2160 km long.
        st.HOPKM = in.DISTKM + c.off_km;
        EXPECT_EQ(PATHWALK(in, st, 21), c.outcome) << c.off_km;
        EXPECT_EQ(st.HOPSEQ, c.hopseq) << c.off_km;
    }
}

// The sums of two walks formed again here, in double, from the layer routines.
TEST(PathWalk, AnFHopAddsBothCrossingsAndScoresAgainstTheMidpointMuf) {
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    setAttempt(in, st, 6, 2, 1, 0, 0);
    // Held in double for the sums below; 21 is exact in float too, so the walk gets the same
    // value.
    const double f = 21;
    ASSERT_EQ(PATHWALK(in, st, 21), WalkOutcome::Complete);

    // The E layer has the fixed height HE, while the F layer further down takes the height that
    // FOFHCALC finds for the midpoint.
    const double seci = INCSEC(st.ELEV, in.HE);
    const auto foeAt = [&](float frac) {
        const ControlPoint cp = pointAt(in, st, frac);
        return double(FOECALC(cp.CPLAT, cp.CPLON, st.UTH, st.DECL, in.SSN).foe);
    };
    const auto crossingLoss = [&](float frac) {
        const double foe = foeAt(frac);
        const double fratio = f / (foe * seci);
        // Above 1.05 the ray passes through the E layer instead of being reflected, which is what
        // makes this loss formula apply.
        EXPECT_GT(fratio, 1.05);
        // The loss grows as the ratio comes down towards 0.75: at 1.75 the numerator is 1.07, at
        // 1.05 it is about 1.78.
        const double lossfac =
            (1 + 0.07 / ((fratio - 0.75) * (fratio - 0.75))) / ((f + 0.6) * (f + 0.6));
        return 13 * foe * foe * seci * lossfac;
    };
    const ControlPoint mid = pointAt(in, st, 0.5f);
    const FofhResult fofh = FOFHCALC(mid.CPLAT, mid.CPLON, st.UTH, st.MONTH, in.SSN, in.HF2);
    const double secf = INCSEC(st.ELEV, fofh.hf2cp);
    const double fmuf = (0.15 * secf + 1) * fofh.fof2 * secf;
    const double zendeg = FOECALC(mid.CPLAT, mid.CPLON, st.UTH, st.DECL, in.SSN).zendeg;
    // At a frequency equal to the MUF the score is 15, and it falls as the frequency rises. With a
    // zenith angle of 0 the slope is 12 / 0.08 = 150, so 10 percent below the MUF gives 30.
    const double score = 12 / (zendeg / 1000 + 0.08) * (1 - f / fmuf) + 15;
    ASSERT_LT(score, 30);  // what is left is the score, not the start value

    const double loss = crossingLoss(0.25f) + crossingLoss(0.75f);
    EXPECT_NEAR(st.ABSLOSS, loss, 1e-5 * loss);
    // Compared exactly, since the same routine is called with the same arguments; the figures
    // formed again in double get a tolerance.
    EXPECT_EQ(st.FOF2, fofh.fof2);
    EXPECT_EQ(st.HF2CP, fofh.hf2cp);
    EXPECT_NEAR(st.SECF, secf, 1e-6 * secf);
    EXPECT_NEAR(st.ZENDEG, zendeg, 1e-3);
    EXPECT_NEAR(st.FMUF, fmuf, 1e-6 * fmuf);
    // The MUF shown to the user is 0.8 of the one that the score is measured against.
    EXPECT_NEAR(st.MUFO, 0.8 * fmuf, 1e-6 * fmuf);
    EXPECT_NEAR(st.PATHSCORE, score, 1e-4);
    // The E figures are those of the downward crossing.
    EXPECT_NEAR(st.EMUF, foeAt(0.75f) * seci, 1e-6 * st.EMUF);
    EXPECT_EQ(st.NFH, 1);
    EXPECT_EQ(st.NEH, 0);
}

TEST(PathWalk, AnEHopScoresItsFrequencyRatioAndAddsTheReflectionLoss) {
    PredictionInput in = pathInput(kWesternEurope, kEasternEurope);
    PredictionState st;
    setAttempt(in, st, 12, 1, 1, 1, 0);
    // Widened from the float literal, so that it is the very value the walk uses; a double 18.1
    // would differ slightly.
    const double f = 18.1f;
    // A known start value, so that the last check can tell whether the walk touched it.
    st.MUFO = 0;
    ASSERT_EQ(PATHWALK(in, st, 18.1f), WalkOutcome::Complete);

    // An E hop is half an F hop long in these units, so its reflection point lies at 0.25.
    const ControlPoint cp = pointAt(in, st, 0.25f);
    const double foe = FOECALC(cp.CPLAT, cp.CPLON, st.UTH, st.DECL, in.SSN).foe;
    const double seci = INCSEC(st.ELEV, in.HE);
    const double fratio = f / (foe * seci);
    // A ratio of 0.95 scores 15, and each 0.05 below that adds 12. The score reaches 30 at a ratio
    // of 0.8875, so the check that follows holds only for ratios above it.
    const double score = (0.95 - fratio) * 12 / 0.05 + 15;
    ASSERT_LT(score, 30);
    // One term covers the whole hop, with the factor 26 where a single crossing has 13. At a ratio
    // of 0.9 the middle factor is 1.2 / 0.7 - 0.41, about 1.30.
    const double loss =
        26 * foe * foe * seci * (1.2 / (1.6 - fratio) - 0.41) / ((f + 0.6) * (f + 0.6));

    EXPECT_NEAR(st.FRATIO, fratio, 1e-6 * fratio);
    EXPECT_NEAR(st.EMUF, foe * seci, 1e-6 * foe * seci);
    EXPECT_NEAR(st.PATHSCORE, score, 1e-3);
    EXPECT_NEAR(st.ABSLOSS, loss, 1e-5 * loss);
    EXPECT_EQ(st.NEH, 1);
    EXPECT_EQ(st.NFH, 0);
    EXPECT_EQ(st.MUFO, 0);  // no F midpoint on this walk
}

}  // namespace
}  // namespace mvx
