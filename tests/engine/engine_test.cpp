// The prediction engine: its loops, the mode search over hop geometries and
// the walk's outcomes, observed through a sink that records every call and
// through the trace of attempted geometries.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "geometry/numeric.h"
#include "geometry/path.h"
#include "geometry/presets.h"
#include "model/hops.h"
#include "model/ionosphere.h"
#include "tests/support/report_rig.h"
#include "engine/row_figures.h"
#include "reports/steps.h"
#include "tests/support/prediction_path.h"

namespace mvx {
namespace {

// Every call the engine makes, in order.
struct Call {
    std::string what;  // "clear", "header", "pheader", "row", "prow", "page", "end", "start",
                       // "cell", "panel", "file"
    int it = 0;
    int j = 0;
    float dispcode = 0, dispindex = 0, month = 0, timehhmm = 0;
    PredictionRow row;
};

class RecordingSink : public RowSink {
  public:
    explicit RecordingSink(const CurrentVariables& cv) : cv_(cv) {}

    std::vector<Call> calls;
    std::deque<TimeEnd> timeEnds;   // answers at the end of a time (then Continue)
    std::deque<bool> pageAnswers;   // answers at the page check (then true)
    std::deque<bool> panelAnswers;  // answers at the summary panel (then true)

    void clearScreen() override { add("clear"); }
    void SHOWHEADER() override { add("header"); }
    void PRINTHEADER() override { add("pheader"); }
    void SHOWROW(const PredictionRow& row) override { add("row", 0, row.freqIndex, row); }
    void PRINTROW(const PredictionRow& row) override { add("prow", 0, row.freqIndex, row); }
    bool PAGECHECK() override {
        add("page");
        return next(pageAnswers, true);
    }
    TimeEnd ENDOFTIME() override {
        add("end");
        return next(timeEnds, TimeEnd::Continue);
    }
    void SUMSTART() override { add("start"); }
    void SUMCELL(int it, int j, const PredictionRow& row) override { add("cell", it, j, row); }
    bool SUMPANEL() override {
        add("panel");
        return next(panelAnswers, true);
    }
    void SUMFILEROW(int it) override { add("file", it); }

    std::vector<Call> only(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

  private:
    void add(const char* what, int it = 0, int j = 0, const PredictionRow& row = {}) {
        calls.push_back({what, it, j, cv_.DISPCODE, cv_.DISPINDEX, cv_.MONTH, cv_.TIMEHHMM, row});
    }
    template <typename T>
    static T next(std::deque<T>& q, T otherwise) {
        if (q.empty()) return otherwise;
        T v = q.front();
        q.pop_front();
        return v;
    }
    const CurrentVariables& cv_;
};

using testing::kBands;
using testing::setBands;
using testing::setPath;

void setSummary(CurrentVariables& cv) {
    for (int h = 0; h < 24; ++h) cv.TIMES[h + 1] = static_cast<float>(h);
    cv.NTIMES = 24;
    cv.TIMECHOICE = 28;
    cv.SETUPFLAG = "Y";
    cv.DISPTYPE[1] = 1;
}

void setSingleTime(CurrentVariables& cv, float hhmm, float modes) {
    cv.TIMES[1] = hhmm;
    cv.NTIMES = 1;
    cv.SETUPFLAG = "N";
    cv.MCHOICE = modes;
    cv.LASTMODES = modes;
    cv.HOPFLAG = 0;
}

void setList(CurrentVariables& cv, std::initializer_list<std::pair<float, float>> modes) {
    int k = 0;
    for (const auto& [fh, eh] : modes) {
        ++k;
        cv.FHOPS[k] = fh;
        cv.EHOPS[k] = eh;
    }
    cv.MCHOICE = 11;
    cv.MODELISTLEN = static_cast<float>(k);
    cv.LASTMODES = static_cast<float>(k);
}

void setOneFrequency(CurrentVariables& cv, float f) {
    cv.FREQ[1] = f;
    cv.NFREQ = 1;
}

// East Coast (USA) to Western Europe, 5879 km; Western Europe to Eastern
// Europe, 2134 km, whose lowest mode is one F hop.
constexpr int kEastCoast = 4, kWesternEurope = 14, kEasternEurope = 5;

bool sameRow(const PredictionRow& a, const PredictionRow& b) {
    return a.FREQ == b.FREQ && a.ROWNUMBER == b.ROWNUMBER && a.HOPTEXT == b.HOPTEXT &&
           a.NOISEBW == b.NOISEBW && a.DBUV == b.DBUV && a.SIGDBW == b.SIGDBW && a.SNR == b.SNR &&
           a.SIGREL == b.SIGREL && a.PATHREL == b.PATHREL && a.TOTREL == b.TOTREL &&
           a.ELE == b.ELE && a.SMETER == b.SMETER && a.MUFO == b.MUFO && a.MSDEL == b.MSDEL &&
           a.GAINSUM == b.GAINSUM && a.snrDb == b.snrDb && a.sigDbw == b.sigDbw;
}

TEST(Engine, TheFirstSummaryEntryComputesNothingTheSecondBuildsTheTable) {
    CurrentVariables cv;
    setPath(cv, kEastCoast, kWesternEurope);
    setBands(cv);
    setSummary(cv);
    cv.SUMMARYSEEN = 0;
    cv.MCHOICE = 11;
    cv.DISPANS = "x";
    RecordingSink sink(cv);
    RUNPREDICTION(cv, sink);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(cv.SUMMARYSEEN, 1);
    // The one-mode search and the output destination are set all the same.
    EXPECT_EQ(cv.MCHOICE, 1);
    EXPECT_EQ(cv.LASTMODES, 1);
    EXPECT_EQ(cv.MODELISTLEN, 1);
    EXPECT_EQ(cv.HOPFLAG, 0);
    EXPECT_EQ(cv.DISPANS, "C");
    EXPECT_EQ(cv.PRNFLAG, "N");

    RUNPREDICTION(cv, sink);
    EXPECT_EQ(sink.only("start").size(), 1u);
    EXPECT_EQ(sink.only("panel").size(), 1u);
    // One mode per frequency at most: no hour holds two cells of one frequency.
    const auto cells = sink.only("cell");
    EXPECT_GT(cells.size(), 100u);
    for (std::size_t a = 0; a < cells.size(); ++a) {
        EXPECT_EQ(cells[a].row.ROWNUMBER, 1);
        for (std::size_t b = a + 1; b < cells.size(); ++b)
            EXPECT_FALSE(cells[a].it == cells[b].it && cells[a].j == cells[b].j);
    }
    EXPECT_TRUE(sink.only("row").empty());
    EXPECT_TRUE(sink.only("header").empty());
}

TEST(Engine, ThreeDisplayTypesGiveThreeTablesInTheirOrderForEveryMonth) {
    CurrentVariables cv;
    setPath(cv, kEastCoast, kWesternEurope);
    setBands(cv);
    setSummary(cv);
    const float types[8] = {2, 6, 1, 0, 5, 5, 5, 5};
    for (int i = 1; i <= 8; ++i) cv.DISPTYPE[i] = types[i - 1];
    cv.NDISP = 3;
    cv.MONTHS[1] = 3;
    cv.MONTHS[2] = 9;
    cv.NMONTHS = 2;
    RecordingSink sink(cv);
    RUNPREDICTION(cv, sink);

    const auto starts = sink.only("start");
    ASSERT_EQ(starts.size(), 6u);
    const float want_code[6] = {2, 6, 1, 2, 6, 1};
    const float want_month[6] = {3, 3, 3, 9, 9, 9};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(starts[i].dispcode, want_code[i]) << i;
        EXPECT_EQ(starts[i].dispindex, static_cast<float>(i % 3 + 1)) << i;
        EXPECT_EQ(starts[i].month, want_month[i]) << i;
    }
    EXPECT_EQ(sink.only("panel").size(), 6u);
    EXPECT_EQ(cv.LASTMON, 9);

    // Every table is computed afresh, and the same month gives the same cells.
    std::vector<std::vector<Call>> tables(1);
    for (const Call& c : sink.calls) {
        if (c.what == "panel") tables.emplace_back();
        if (c.what == "cell") tables.back().push_back(c);
    }
    ASSERT_EQ(tables[1].size(), tables[0].size());
    for (std::size_t i = 0; i < tables[0].size(); ++i) {
        EXPECT_TRUE(sameRow(tables[0][i].row, tables[1][i].row));
        EXPECT_TRUE(sameRow(tables[0][i].row, tables[2][i].row));
        EXPECT_EQ(tables[2][i].dispcode, 1);
    }
}

TEST(Engine, TheFirstDisplayTypeIsUsedEvenWhenItIsZero) {
    CurrentVariables cv;
    setPath(cv, kEastCoast, kWesternEurope);
    setOneFrequency(cv, 14);
    setSummary(cv);
    cv.DISPTYPE.clear();  // no display types chosen
    RecordingSink sink(cv);
    RUNPREDICTION(cv, sink);
    const auto starts = sink.only("start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].dispcode, 0);
    EXPECT_FALSE(sink.only("cell").empty());
}

TEST(Engine, QAtTheSummaryPanelEndsTheRunAndLeavesTheMonthProcessed) {
    CurrentVariables cv;
    setPath(cv, kEastCoast, kWesternEurope);
    setOneFrequency(cv, 14);
    setSummary(cv);
    cv.DISPTYPE[2] = 2;
    cv.MONTHS[1] = 4;
    cv.MONTHS[2] = 5;
    cv.NMONTHS = 2;
    RecordingSink sink(cv);
    sink.panelAnswers = {false};
    RUNPREDICTION(cv, sink);
    EXPECT_EQ(sink.only("start").size(), 1u);
    EXPECT_EQ(sink.calls.back().what, "panel");
    EXPECT_EQ(cv.LASTMON, 4);
}

TEST(Engine, SharedLayerFiguresGiveTheRowsOfIndependentSearches) {
    for (float modes : {1.0f, 10.0f}) {
        CurrentVariables cv;
        setPath(cv, kEastCoast, kWesternEurope);
        setBands(cv);
        setSingleTime(cv, 0, modes);
        cv.NTIMES = 4;
        for (int it = 1; it <= 4; ++it) cv.TIMES[it] = static_cast<float>(it * 6 - 6);
        RecordingSink run(cv);
        RUNPREDICTION(cv, run);

        RecordingSink alone(cv);
        for (int it = 1; it <= 4; ++it) {
            cv.UTH = cv.TIMES[it];
            for (int j = 1; j <= 9; ++j) ASSERT_TRUE(MODESEARCH(cv, alone, j, it));
        }
        const auto a = run.only("row");
        const auto b = alone.only("row");
        ASSERT_EQ(a.size(), b.size()) << modes;
        EXPECT_GT(a.size(), 4 * 6 * modes * 0.5);
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(sameRow(a[i].row, b[i].row)) << i;
    }
}

TEST(Engine, AFrequencyThatNeverPropagatesGetsNoRow) {
    // Noon, Western to Eastern Europe: 1.8 MHz is held by the E layer on
    // every geometry, 14 MHz goes by two F hops.
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    cv.FREQ[1] = 1.8f;
    cv.FREQ[2] = 14;
    cv.NFREQ = 2;
    setSingleTime(cv, 12, 3);
    RecordingSink sink(cv);
    RUNPREDICTION(cv, sink);
    const auto rows = sink.only("row");
    ASSERT_FALSE(rows.empty());
    for (const Call& c : rows) EXPECT_EQ(c.j, 2);
    EXPECT_EQ(rows[0].row.ROWNUMBER, 1);
    EXPECT_EQ(rows[0].row.HOPTEXT, "2F");

    setSummary(cv);
    RecordingSink table(cv);
    RUNPREDICTION(cv, table);
    for (const Call& c : table.only("cell")) {
        if (c.it == 13) {
            EXPECT_EQ(c.j, 2);
        }
    }
}

TEST(Engine, OneModeFromTheLowestFHopCountTriesAtMostThreeLevels) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    ASSERT_EQ(cv.MINFHOP, 1);
    setOneFrequency(cv, 1.8f);
    setSingleTime(cv, 12, 1);
    RecordingSink sink(cv);
    SearchTrace trace;
    RUNPREDICTION(cv, sink, &trace);
    EXPECT_TRUE(sink.only("row").empty());
    // Each level from all F hops down to one half hop per hop; the one-E-hop
    // geometry of level 1 starts below the minimum angle.
    const float want[][2] = {{1, 2}, {1, 1}, {2, 4}, {2, 3}, {2, 2},
                             {3, 6}, {3, 5}, {3, 4}, {3, 3}};
    ASSERT_EQ(trace.size(), std::size(want));
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].MAXHOPS, want[i][0]) << i;
        EXPECT_EQ(trace[i].HALFHOPS, want[i][1]) << i;
        EXPECT_EQ(trace[i].belowMinimum, i == 1) << i;
    }
}

TEST(Engine, AnAttemptBelowTheMinimumAngleEndsItsLevel) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    cv.MINELE2 = 25;  // one hop (11.7 degrees) and 1F+1E on two hops (20.8) are too low
    setOneFrequency(cv, 1.8f);
    setSingleTime(cv, 12, 1);
    RecordingSink sink(cv);
    SearchTrace trace;
    RUNPREDICTION(cv, sink, &trace);
    const float want[][2] = {{1, 2}, {2, 4}, {2, 3}, {3, 6}, {3, 5}, {3, 4}, {3, 3}};
    ASSERT_EQ(trace.size(), std::size(want));
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].MAXHOPS, want[i][0]) << i;
        EXPECT_EQ(trace[i].HALFHOPS, want[i][1]) << i;
        EXPECT_EQ(trace[i].belowMinimum, trace[i].ELEV < 25) << i;
    }
    EXPECT_TRUE(trace[0].belowMinimum);
    EXPECT_TRUE(trace[2].belowMinimum);
    EXPECT_FALSE(trace[5].belowMinimum);
}

TEST(Engine, AFailedFScoreBeforeAnyELayerConditionEndsTheFrequency) {
    // Midnight, 28 MHz: the first F hop's MUF is far too low.
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setOneFrequency(cv, 28);
    setSingleTime(cv, 0, 10);
    RecordingSink sink(cv);
    SearchTrace trace;
    RUNPREDICTION(cv, sink, &trace);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].outcome, WalkOutcome::FrequencyDone);
    EXPECT_TRUE(sink.only("row").empty());

    // The rest of a hop-combination list is not tried either.
    setList(cv, {{1, 0}, {2, 0}, {3, 0}});
    trace.clear();
    RUNPREDICTION(cv, sink, &trace);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].outcome, WalkOutcome::FrequencyDone);
    EXPECT_TRUE(sink.only("row").empty());
}

TEST(Engine, ListedModesAreEachTriedOnceWithTheirOwnGeometry) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setOneFrequency(cv, 7);
    setSingleTime(cv, 12, 1);
    // 2E: E reflections only, whatever the layer; 1F+1E: refused on a path
    // this short; 1E: below the minimum angle; 4E.
    setList(cv, {{0, 2}, {1, 1}, {0, 1}, {0, 4}});
    RecordingSink sink(cv);
    SearchTrace trace;
    RUNPREDICTION(cv, sink, &trace);
    ASSERT_EQ(trace.size(), 4u);
    const float want_half[] = {2, 3, 1, 4};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(trace[i].HALFHOPS, want_half[i]) << i;
    EXPECT_EQ(trace[1].outcome, WalkOutcome::Retry);
    EXPECT_TRUE(trace[2].belowMinimum);
    const auto rows = sink.only("row");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row.HOPTEXT, "2E");
    EXPECT_EQ(rows[1].row.HOPTEXT, "4E");
    EXPECT_EQ(rows[1].row.ROWNUMBER, 2);
    EXPECT_EQ(cv.HOPFLAG, 1);  // set anew for each listed mode; the last had no F hop
}

TEST(Engine, AListedModeWithoutGeometryIsSkippedAsNotPropagating) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setOneFrequency(cv, 14);
    setSingleTime(cv, 0, 1);
    setList(cv, {{0, 0}, {-1, 2}, {2, -1}, {1e9f, 0}, {1, 0}});
    RecordingSink sink(cv);
    SearchTrace trace;
    RUNPREDICTION(cv, sink, &trace);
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
    setList(cv, {{0, 0}});
    trace.clear();
    RecordingSink empty(cv);
    RUNPREDICTION(cv, empty, &trace);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(cv.HOPFLAG, 1);  // set for the skipped entry too: it has no F hop
    EXPECT_TRUE(empty.only("row").empty());
    EXPECT_EQ(empty.only("end").size(), 1u);

    // A list length that truncated to 0 tries no entry, not even an old first one.
    setList(cv, {{1, 0}});
    cv.MODELISTLEN = 0;
    cv.LASTMODES = 0;
    trace.clear();
    RecordingSink none(cv);
    RUNPREDICTION(cv, none, &trace);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(none.only("row").empty());
}

TEST(Engine, ASingleEHopShowsTheEMufAsItsMufo) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    cv.MINELE2 = 0.5f;  // the one-hop E ray leaves at 1.3 degrees
    setOneFrequency(cv, 3.5f);
    setSingleTime(cv, 12, 1);
    cv.MCHOICE = 12;
    cv.HOPFLAG = 1;
    RecordingSink sink(cv);
    SearchTrace trace;
    RUNPREDICTION(cv, sink, &trace);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].HALFHOPS, 1);
    EXPECT_NEAR(trace[0].ELEV, 1.28f, 0.01f);
    const auto rows = sink.only("row");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row.HOPTEXT, "E");
    EXPECT_EQ(rows[0].row.MUFO, cv.EMUF);
    EXPECT_GT(cv.EMUF, 3.5f);
}

TEST(Engine, SingleTimeCallsInOrderWithRedoAndPrinter) {
    CurrentVariables cv;
    setPath(cv, kEastCoast, kWesternEurope);
    cv.FREQ[1] = 14;
    cv.FREQ[2] = 21;
    cv.NFREQ = 2;
    setSingleTime(cv, 12, 2);
    cv.DISPANS = "P";
    cv.FILE24 = "Y";
    cv.TIMECHOICE = 28;  // a file row after every time, in this form too
    RecordingSink sink(cv);
    sink.timeEnds = {TimeEnd::Redo, TimeEnd::Continue};
    RUNPREDICTION(cv, sink);
    EXPECT_EQ(cv.PRNFLAG, "P");

    std::string order;
    for (const Call& c : sink.calls) order += c.what + " ";
    const std::string one_time =
        "clear header pheader row prow page row prow page row prow page "
        "row prow page end ";
    EXPECT_EQ(order, one_time + one_time + "file ");
    const auto rows = sink.only("row");
    ASSERT_EQ(rows.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(sameRow(rows[i].row, rows[i + 4].row));
    EXPECT_EQ(rows[0].row.ROWNUMBER, 1);
    EXPECT_EQ(rows[1].row.ROWNUMBER, 2);
    EXPECT_EQ(rows[2].row.FREQ, 21);
    EXPECT_EQ(rows[2].row.ROWNUMBER, 1);
    EXPECT_EQ(sink.only("file")[0].it, 1);
}

TEST(Engine, QAtAPagePromptOrTheEndOfATimeStopsTheRun) {
    CurrentVariables cv;
    setPath(cv, kEastCoast, kWesternEurope);
    setBands(cv);
    setSingleTime(cv, 12, 10);
    cv.NTIMES = 2;
    cv.TIMES[2] = 13;
    cv.MONTHS[2] = 7;
    cv.NMONTHS = 2;
    cv.FILE24 = "Y";
    cv.TIMECHOICE = 28;
    RecordingSink sink(cv);
    sink.pageAnswers = {true, false};
    RUNPREDICTION(cv, sink);
    EXPECT_EQ(sink.only("row").size(), 2u);
    EXPECT_EQ(sink.calls.back().what, "page");
    EXPECT_TRUE(sink.only("file").empty());
    EXPECT_EQ(cv.LASTMON, 6);

    RecordingSink ends(cv);
    ends.timeEnds = {TimeEnd::Quit};
    RUNPREDICTION(cv, ends);
    EXPECT_EQ(ends.only("end").size(), 1u);
    EXPECT_EQ(ends.calls.back().what, "end");
    EXPECT_TRUE(ends.only("file").empty());
    EXPECT_EQ(cv.DISPANS, "C");
    EXPECT_EQ(cv.PRNFLAG, "N");
    EXPECT_TRUE(ends.only("pheader").empty());
}

TEST(Engine, SummaryFileRowsOnlyForTheTwentyFourHourChoice) {
    for (const auto& [file24, choice, want] :
         {std::tuple{"Y", 28.0f, 24u}, {"N", 28.0f, 0u}, {"Y", 27.0f, 0u}}) {
        CurrentVariables cv;
        setPath(cv, kEastCoast, kWesternEurope);
        setOneFrequency(cv, 14);
        setSummary(cv);
        cv.FILE24 = file24;
        cv.TIMECHOICE = choice;
        RecordingSink sink(cv);
        RUNPREDICTION(cv, sink);
        const auto files = sink.only("file");
        ASSERT_EQ(files.size(), want) << file24 << choice;
        for (unsigned i = 0; i < want; ++i) EXPECT_EQ(files[i].it, static_cast<int>(i + 1));
    }
}

// The mode search of choices 1 to 10 written out step by step, with every walk
// on its own (PATHWALK shares nothing between walks): what the engine, which
// shares the layer figures of a time between its frequencies, must give bit
// for bit.
void referenceSearch(CurrentVariables& cv, int j, std::vector<PredictionRow>& rows) {
    const float f = cv.FREQ[j];
    cv.MODESFOUND = 0;
    cv.ROWNUMBER = 0;
    cv.ELIMITED = 0;
    cv.MAXHOPS = cv.MINFHOP;
    do {
        cv.HALFHOPS = 2 * cv.MAXHOPS;
        for (;;) {
            const HopGeometry g = HOPGEOMETRY(cv.HALFHOPS, cv.PATHANG, cv.DISTKM, cv.HF2, cv.HE,
                                              HalfHopGuard::RaiseToEps);
            cv.HALFHOPS = g.HALFHOPS;
            cv.HOPANG = g.HOPANG;
            cv.HOPKM = g.HOPKM;
            cv.ELEV = g.ELEV;
            if (cv.ELEV < cv.MINELE2) break;
            const WalkOutcome w = PATHWALK(cv, f);
            if (w == WalkOutcome::FrequencyDone) return;
            if (w == WalkOutcome::Complete) {
                cv.ROWNUMBER += 1;
                cv.MODESFOUND += 1;
                rows.push_back(ROWFIGURES(cv, j));
                cv.ELIMITED = 0;
                break;
            }
            cv.HALFHOPS -= 1;
            if (cv.HALFHOPS < cv.MAXHOPS) break;
        }
        cv.MAXHOPS += 1;
    } while (cv.MAXHOPS < cv.MINFHOP + 2 + cv.LASTMODES && cv.MODESFOUND < cv.LASTMODES);
}

// Every month, time and frequency of the record through referenceSearch.
std::vector<PredictionRow> referenceRun(CurrentVariables& cv) {
    std::vector<PredictionRow> rows;
    for (int im = 1; im <= cv.NMONTHS; ++im) {
        cv.MONTH = cv.MONTHS[im];
        cv.DECL = SOLDECL(cv.MONTH);
        for (int it = 1; it <= cv.NTIMES; ++it) {
            cv.UTH = DMTODEC(cv.TIMES[it]);
            cv.MUFO = 0;
            cv.FOF2 = 0;
            for (int j = 1; j <= cv.NFREQ; ++j) referenceSearch(cv, j, rows);
        }
    }
    return rows;
}

void expectSameRows(const std::vector<Call>& got, const std::vector<PredictionRow>& want,
                    const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(sameRow(got[i].row, want[i])) << what << " row " << i;
}

TEST(Engine, SharedLayerFiguresGiveTheRowsOfWalksComputedAlone) {
    // Single-time form over two months, five times and the nine bands.
    for (float modes : {1.0f, 3.0f, 10.0f}) {
        CurrentVariables cv;
        setPath(cv, kEastCoast, kWesternEurope);
        setBands(cv);
        setSingleTime(cv, 0, modes);
        cv.NTIMES = 5;
        for (int it = 1; it <= 5; ++it) cv.TIMES[it] = static_cast<float>(it * 5 - 5) + 0.3f;
        cv.MONTHS[2] = 12;
        cv.NMONTHS = 2;
        RecordingSink run(cv);
        RUNPREDICTION(cv, run);
        const auto want = referenceRun(cv);
        EXPECT_GT(want.size(), 2 * 5 * 6 * modes * 0.5) << modes;
        expectSameRows(run.only("row"), want, "modes " + std::to_string(modes));
    }

    // The summary form: every table of every month holds the reference cells.
    CurrentVariables cv;
    setPath(cv, kEastCoast, kWesternEurope);
    setBands(cv);
    setSummary(cv);
    cv.DISPTYPE[2] = 7;
    cv.MONTHS[2] = 12;
    cv.NMONTHS = 2;
    RecordingSink table(cv);
    RUNPREDICTION(cv, table);
    std::vector<std::vector<Call>> tables(1);
    for (const Call& c : table.calls) {
        if (c.what == "panel") tables.emplace_back();
        if (c.what == "cell") tables.back().push_back(c);
    }
    ASSERT_EQ(tables.size(), 5u);  // two per month, and nothing after the last panel
    cv.LASTMODES = 1;
    for (float month : {6.0f, 12.0f}) {
        cv.MONTHS[1] = month;
        cv.NMONTHS = 1;
        const auto want = referenceRun(cv);
        const std::size_t first = month == 6 ? 0 : 2;
        expectSameRows(tables[first], want, "first table of month " + std::to_string(month));
        expectSameRows(tables[first + 1], want, "second table of month " + std::to_string(month));
    }
}

// One attempt at June, SSN 100, at the hour given: HALFHOPS half hops with at
// most MAXHOPS hops, its geometry from the hop split.
void setAttempt(CurrentVariables& cv, float hour, float halfhops, float maxhops, float hopflag,
                float elimited) {
    cv.MONTH = 6;
    cv.DECL = SOLDECL(6);
    cv.UTH = hour;
    cv.HALFHOPS = halfhops;
    cv.MAXHOPS = maxhops;
    cv.HOPFLAG = hopflag;
    cv.ELIMITED = elimited;
    const HopGeometry g =
        HOPGEOMETRY(halfhops, cv.PATHANG, cv.DISTKM, cv.HF2, cv.HE, HalfHopGuard::None);
    cv.HOPANG = g.HOPANG;
    cv.HOPKM = g.HOPKM;
    cv.ELEV = g.ELEV;
}

ControlPoint pointAt(const CurrentVariables& cv, float frac) {
    return XIYI(frac, cv.HOPANG, cv.TXLATD, cv.TXLOND, cv.BRNGEXACT, EPS);
}

TEST(PathWalk, EveryWayAWalkEnds) {
    using enum WalkOutcome;
    constexpr int WE = kWesternEurope, EE = kEasternEurope, EC = kEastCoast;
    const struct {
        int tx, rx;
        float hour, f, halfhops, maxhops, hopflag, elimited;  // ELIMITED before the walk
        WalkOutcome outcome;
        const char* hopseq;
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
        CurrentVariables cv;
        setPath(cv, c.tx, c.rx);
        setAttempt(cv, c.hour, c.halfhops, c.maxhops, c.hopflag, c.elimited);
        EXPECT_EQ(PATHWALK(cv, c.f), c.outcome) << c.why;
        EXPECT_EQ(cv.HOPSEQ, c.hopseq) << c.why;
        EXPECT_EQ(cv.CPFRAC, c.cpfrac) << c.why;
        EXPECT_EQ(cv.ELIMITED, c.elimited_after) << c.why;
        EXPECT_EQ(cv.NTOTH, cv.NFH + cv.NEH) << c.why;
        EXPECT_EQ(cv.NTOTH, static_cast<float>(std::string(c.hopseq).size())) << c.why;
        if (std::string(c.why) == "long path, FRATIO 0.95 to 1.05") {
            EXPECT_GT(cv.FRATIO, 0.95f);
            EXPECT_LE(cv.FRATIO, 1.05f);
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
        CurrentVariables cv;
        setPath(cv, kWesternEurope, kEasternEurope);
        setAttempt(cv, 0, 2, 1, 0, 0);
        cv.HOPKM = cv.DISTKM + c.off_km;
        EXPECT_EQ(PATHWALK(cv, 21), c.outcome) << c.off_km;
        EXPECT_EQ(cv.HOPSEQ, c.hopseq) << c.off_km;
    }
}

// The sums of two walks formed again here, in double, from the layer routines.
TEST(PathWalk, AnFHopAddsBothCrossingsAndScoresAgainstTheMidpointMuf) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setAttempt(cv, 6, 2, 1, 0, 0);
    const double f = 21;
    ASSERT_EQ(PATHWALK(cv, 21), WalkOutcome::Complete);

    const double seci = INCSEC(cv.ELEV, cv.HE);
    const auto foeAt = [&](float frac) {
        const ControlPoint cp = pointAt(cv, frac);
        return double(FOECALC(cp.CPLAT, cp.CPLON, cv.UTH, cv.DECL, cv.SSN).foe);
    };
    const auto crossingLoss = [&](float frac) {
        const double foe = foeAt(frac);
        const double fratio = f / (foe * seci);
        EXPECT_GT(fratio, 1.05);
        const double lossfac =
            (1 + 0.07 / ((fratio - 0.75) * (fratio - 0.75))) / ((f + 0.6) * (f + 0.6));
        return 13 * foe * foe * seci * lossfac;
    };
    const ControlPoint mid = pointAt(cv, 0.5f);
    const FofhResult fofh = FOFHCALC(mid.CPLAT, mid.CPLON, cv.UTH, cv.MONTH, cv.SSN, cv.HF2);
    const double secf = INCSEC(cv.ELEV, fofh.hf2cp);
    const double fmuf = (0.15 * secf + 1) * fofh.fof2 * secf;
    const double zendeg = FOECALC(mid.CPLAT, mid.CPLON, cv.UTH, cv.DECL, cv.SSN).zendeg;
    const double score = 12 / (zendeg / 1000 + 0.08) * (1 - f / fmuf) + 15;
    ASSERT_LT(score, 30);  // what is left is the score, not the start value

    const double loss = crossingLoss(0.25f) + crossingLoss(0.75f);
    EXPECT_NEAR(cv.ABSLOSS, loss, 1e-5 * loss);
    EXPECT_EQ(cv.FOF2, fofh.fof2);
    EXPECT_EQ(cv.HF2CP, fofh.hf2cp);
    EXPECT_NEAR(cv.SECF, secf, 1e-6 * secf);
    EXPECT_NEAR(cv.ZENDEG, zendeg, 1e-3);
    EXPECT_NEAR(cv.FMUF, fmuf, 1e-6 * fmuf);
    EXPECT_NEAR(cv.MUFO, 0.8 * fmuf, 1e-6 * fmuf);
    EXPECT_NEAR(cv.PATHSCORE, score, 1e-4);
    // The E figures are those of the downward crossing.
    EXPECT_NEAR(cv.EMUF, foeAt(0.75f) * seci, 1e-6 * cv.EMUF);
    EXPECT_EQ(cv.NFH, 1);
    EXPECT_EQ(cv.NEH, 0);
}

TEST(PathWalk, AnEHopScoresItsFrequencyRatioAndAddsTheReflectionLoss) {
    CurrentVariables cv;
    setPath(cv, kWesternEurope, kEasternEurope);
    setAttempt(cv, 12, 1, 1, 1, 0);
    const double f = 18.1f;
    cv.MUFO = 0;
    ASSERT_EQ(PATHWALK(cv, 18.1f), WalkOutcome::Complete);

    const ControlPoint cp = pointAt(cv, 0.25f);
    const double foe = FOECALC(cp.CPLAT, cp.CPLON, cv.UTH, cv.DECL, cv.SSN).foe;
    const double seci = INCSEC(cv.ELEV, cv.HE);
    const double fratio = f / (foe * seci);
    const double score = (0.95 - fratio) * 12 / 0.05 + 15;
    ASSERT_LT(score, 30);
    const double loss =
        26 * foe * foe * seci * (1.2 / (1.6 - fratio) - 0.41) / ((f + 0.6) * (f + 0.6));

    EXPECT_NEAR(cv.FRATIO, fratio, 1e-6 * fratio);
    EXPECT_NEAR(cv.EMUF, foe * seci, 1e-6 * foe * seci);
    EXPECT_NEAR(cv.PATHSCORE, score, 1e-3);
    EXPECT_NEAR(cv.ABSLOSS, loss, 1e-5 * loss);
    EXPECT_EQ(cv.NEH, 1);
    EXPECT_EQ(cv.NFH, 0);
    EXPECT_EQ(cv.MUFO, 0);  // no F midpoint on this walk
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
    rig.answer({"1", "", "C"});
    EXPECT_EQ(predictionStep(rig.app), Step::MainMenu);
    EXPECT_EQ(rig.cv.LASTMON, 6);
    EXPECT_EQ(rig.io.remaining(), 0u);
    // The end-of-time prompt stood under one row of 14 MHz.
    const auto& last = rig.io.prompts.back().rows;
    bool row_seen = false;
    for (const std::string& line : last) row_seen = row_seen || line.rfind("14.00", 0) == 0;
    EXPECT_TRUE(row_seen);
}

}  // namespace
}  // namespace mvx
