// Reentrancy: predictions that share nothing but the code give, run at once on
// their own threads, exactly the calls and rows they give one after another.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "tests/support/prediction_path.h"
#include "tests/support/recording_sink.h"

namespace mvx {
namespace {

using testing::pathInput;
using testing::RecordingSink;
using testing::sameCalls;
using testing::setBands;

// Slots are counted from 1: hour h goes to TIMES[h + 1], so slot 1 holds 0 and slot 24 holds 23.
void everyHour(PredictionInput& in) {
    for (int h = 0; h < 24; ++h) in.TIMES[h + 1] = static_cast<float>(h);
    in.NTIMES = 24;
}

// Replaces any times set before it with the full day, and limits the search to one mode per
// frequency by setting MCHOICE and LASTMODES together.
void oneModeSummary(PredictionInput& in) {
    everyHour(in);
    in.summary = true;
    in.MCHOICE = 1;
    in.LASTMODES = 1;
    in.HOPFLAG = 0;
}

// Eight predictions as unlike as the input allows: stations, months, solar
// index, both forms, every mode choice, antennas, printer and file rows.
std::vector<PredictionInput> eightPredictions() {
    std::vector<PredictionInput> runs;

    PredictionInput a = pathInput(4, 14);  // East Coast to Western Europe
    setBands(a);
    oneModeSummary(a);
    a.DISPTYPE[1] = 1;
    a.DISPTYPE[2] = 8;
    a.fileRows = true;
    runs.push_back(a);

    PredictionInput b = pathInput(14, 5);  // Western to Eastern Europe
    setBands(b);
    b.MONTHS[1] = 12;
    b.TIMES[1] = 6;
    b.TIMES[2] = 12.3f;
    b.TIMES[3] = 18;
    b.NTIMES = 3;
    b.MCHOICE = 10;
    b.LASTMODES = 10;
    runs.push_back(b);

    PredictionInput c = pathInput(8, 7);  // Midwest to Japan
    setBands(c);
    oneModeSummary(c);
    c.MONTHS[1] = 3;
    c.MONTHS[2] = 9;
    c.NMONTHS = 2;
    c.DISPTYPE[1] = 7;
    c.DISPTYPE[2] = 3;
    c.SSN = 20;
    runs.push_back(c);

    PredictionInput d = pathInput(14, 5);  // one E hop, in July
    // The ray of a single E hop leaves at little more than one degree on this path, so the minimum
    // angle is lowered to let it through.
    d.MINELE2 = 0.5f;
    for (int i = 1; i <= 4; ++i) d.FREQ[i] = 1.8f * static_cast<float>(i);
    d.NFREQ = 4;
    d.MONTHS[1] = 7;
    everyHour(d);
    d.MCHOICE = kSingleEHopChoice;
    d.LASTMODES = 1;
    d.HOPFLAG = 1;
    runs.push_back(d);

    PredictionInput e = pathInput(14, 5);  // listed combinations
    setBands(e);
    everyHour(e);
    // Each pair is F hops, then E hops. The array starts at 0 and the input slots at 1, hence
    // list[k - 1]; LASTMODES below must equal the number of pairs.
    const float list[][2] = {{2, 0}, {1, 1}, {0, 3}, {1, 0}, {3, 0}};
    for (int k = 1; k <= 5; ++k) {
        e.FHOPS[k] = list[k - 1][0];
        e.EHOPS[k] = list[k - 1][1];
    }
    e.MCHOICE = kListedHopsChoice;
    e.LASTMODES = 5;
    runs.push_back(e);

    PredictionInput f = pathInput(13, 2);  // West Coast to Australia, odd antennas
    setBands(f);
    f.ANTTX = "X";
    f.ANTRX = "G";
    f.GAINRX = 12.5f;
    f.MONTHS[1] = 1;
    f.MONTHS[2] = 2;
    f.MONTHS[3] = 11;
    f.NMONTHS = 3;
    f.TIMES[1] = 0;
    f.TIMES[2] = 8.45f;
    f.NTIMES = 2;
    f.MCHOICE = 5;
    f.LASTMODES = 5;
    f.printRows = true;
    f.fileRows = true;
    runs.push_back(f);

    PredictionInput g = pathInput(12, 16);  // Southern Africa to East Mediterranean
    setBands(g);
    oneModeSummary(g);
    g.ANTTX = "Y";
    g.ANTRX = "V";
    g.TXPWRDBK = 10;
    g.BW = 500;
    g.SNRREQ = -5;
    g.RXNOISECODE = 4;
    g.DISPTYPE[1] = 2;
    runs.push_back(g);

    PredictionInput h = pathInput(18, 11);  // Northeast to South Pacific, quiet sun
    setBands(h);
    h.SSN = 0;
    h.HF2 = 250;
    h.HE = 100;
    for (int t = 1; t <= 8; ++t) h.TIMES[t] = static_cast<float>(3 * t - 3);
    h.NTIMES = 8;
    h.MCHOICE = 3;
    h.LASTMODES = 3;
    h.ANTTX = "L";
    h.ANTRX = "C";
    runs.push_back(h);
    return runs;
}

// What one prediction leaves behind: the calls its sink received and the geometries its search
// attempted.
struct Outcome {
    std::vector<testing::Call> calls;
    SearchTrace trace;
};

// State, sink and result are locals and the input is only read, so runs on different threads share
// no object that this function changes.
Outcome run(const PredictionInput& in) {
    PredictionState st;
    RecordingSink sink;
    Outcome out;
    runPrediction(in, st, sink, &out.trace);
    out.calls = std::move(sink.calls);
    return out;
}

TEST(Concurrency, EightPredictionsAtOnceGiveTheRowsOfEightInTurn) {
    const std::vector<PredictionInput> inputs = eightPredictions();
    ASSERT_EQ(inputs.size(), 8u);
    std::vector<Outcome> alone;
    alone.reserve(inputs.size());
    for (const PredictionInput& in : inputs) alone.push_back(run(in));

    // All threads start together, so the runs overlap.
    std::vector<Outcome> together(inputs.size());
    {
        // The count must equal the number of threads: each arrives once and the last one releases
        // them all. With a larger count they would wait without end.
        std::latch start(static_cast<std::ptrdiff_t>(inputs.size()));
        // Declared after the latch, so destroyed before it: leaving the block joins the threads
        // while the latch still exists, and the comparisons start only when the results are
        // written.
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                // The vector has its full size beforehand and each thread writes its own element,
                // so no lock is needed. The index is captured by value because the loop goes on
                // changing it.
                together[i] = run(inputs[i]);
            });
        }
    }

    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::size_t rows = 0;
        // Adds 1 for a row or a cell. Two empty recordings would also compare equal, so at least
        // one is required.
        for (const auto& c : alone[i].calls) rows += c.what == "row" || c.what == "cell";
        EXPECT_GT(rows, 0u) << "prediction " << i << " has no rows to compare";
        EXPECT_TRUE(sameCalls(together[i].calls, alone[i].calls)) << "prediction " << i;
        // Stops on unequal lengths, since the loop below indexes both traces by the length of one.
        ASSERT_EQ(together[i].trace.size(), alone[i].trace.size()) << "prediction " << i;
        for (std::size_t k = 0; k < alone[i].trace.size(); ++k) {
            const AttemptRecord& x = together[i].trace[k];
            const AttemptRecord& y = alone[i].trace[k];
            EXPECT_TRUE(x.freqIndex == y.freqIndex && testing::sameBits(x.MAXHOPS, y.MAXHOPS) &&
                        testing::sameBits(x.HALFHOPS, y.HALFHOPS) &&
                        testing::sameBits(x.ELEV, y.ELEV) && x.belowMinimum == y.belowMinimum &&
                        x.outcome == y.outcome)
                << "prediction " << i << " attempt " << k;
        }
    }
}

}  // namespace
}  // namespace mvx
