#pragma once
// A sink that records every call of the engine with the context it came with,
// and answers the prompts from queues; and a row comparison bit for bit.
#include <bit>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/row_sink.h"

namespace mvx::testing {

// Every call the engine makes, in order.
struct Call {
    std::string what;  // "clear", "header", "pheader", "row", "prow", "page", "end", "start",
                       // "cell", "panel", "file"
    int it = 0;
    int j = 0;
    float dispcode = 0, dispindex = 0, month = 0, timehhmm = 0, mufo = 0, rownumber = 0,
          lastmodes = 0;
    std::string ant;  // ANTTX + ANTRX of the context
    PredictionRow row;
};

class RecordingSink : public RowSink {
  public:
    std::vector<Call> calls;
    std::deque<TimeEnd> timeEnds;   // answers at the end of a time (then Continue)
    std::deque<bool> pageAnswers;   // answers at the page check (then true)
    std::deque<bool> panelAnswers;  // answers at the summary panel (then true)

    void clearScreen() override {
        Call c;
        c.what = "clear";
        calls.push_back(c);
    }
    void SHOWHEADER(const RowContext& c) override { add(c, "header"); }
    void PRINTHEADER(const RowContext& c) override { add(c, "pheader"); }
    void SHOWROW(const RowContext& c, const PredictionRow& row) override {
        add(c, "row", 0, row.freqIndex, row);
    }
    void PRINTROW(const RowContext& c, const PredictionRow& row) override {
        add(c, "prow", 0, row.freqIndex, row);
    }
    bool PAGECHECK(const RowContext& c) override {
        add(c, "page");
        return next(pageAnswers, true);
    }
    TimeEnd ENDOFTIME(const RowContext& c) override {
        add(c, "end");
        return next(timeEnds, TimeEnd::Continue);
    }
    void SUMSTART(const RowContext& c) override { add(c, "start"); }
    void SUMCELL(const RowContext& c, int it, int j, const PredictionRow& row) override {
        add(c, "cell", it, j, row);
    }
    bool SUMPANEL(const RowContext& c) override {
        add(c, "panel");
        return next(panelAnswers, true);
    }
    void SUMFILEROW(const RowContext& c, int it) override { add(c, "file", it); }

    std::vector<Call> only(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

  private:
    void add(const RowContext& c, const char* what, int it = 0, int j = 0,
             const PredictionRow& row = {}) {
        calls.push_back({what, it, j, c.DISPCODE, c.DISPINDEX, c.MONTH, c.TIMEHHMM, c.MUFO,
                         c.ROWNUMBER, c.LASTMODES, std::string(c.ANTTX) + std::string(c.ANTRX),
                         row});
    }
    template <typename T>
    static T next(std::deque<T>& q, T otherwise) {
        if (q.empty()) return otherwise;
        T v = q.front();
        q.pop_front();
        return v;
    }
};

inline bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Every field of two rows, the floats by bit pattern.
inline bool sameRow(const PredictionRow& a, const PredictionRow& b) {
    const float PredictionRow::*floats[] = {
        &PredictionRow::FREQ,        &PredictionRow::ROWNUMBER,  &PredictionRow::NOISEBW,
        &PredictionRow::DBUV,        &PredictionRow::SIGDBW,     &PredictionRow::SNR,
        &PredictionRow::SIGREL,      &PredictionRow::PATHREL,    &PredictionRow::TOTREL,
        &PredictionRow::ELE,         &PredictionRow::MUFO,       &PredictionRow::MSDEL,
        &PredictionRow::GAINSUM,     &PredictionRow::elevDeg,    &PredictionRow::sigDbw,
        &PredictionRow::noiseDbw,    &PredictionRow::snrDb,      &PredictionRow::sigRelFrac,
        &PredictionRow::pathRelFrac, &PredictionRow::totRelFrac, &PredictionRow::fieldDbuvm,
    };
    for (const auto f : floats)
        if (!sameBits(a.*f, b.*f)) return false;
    return a.HOPTEXT == b.HOPTEXT && a.freqIndex == b.freqIndex;
}

// Two call sequences alike in every call, context value and row.
inline bool sameCalls(const std::vector<Call>& a, const std::vector<Call>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Call& x = a[i];
        const Call& y = b[i];
        if (x.what != y.what || x.it != y.it || x.j != y.j || x.ant != y.ant) return false;
        for (const auto f : {&Call::dispcode, &Call::dispindex, &Call::month, &Call::timehhmm,
                             &Call::mufo, &Call::rownumber, &Call::lastmodes})
            if (!sameBits(x.*f, y.*f)) return false;
        if (!sameRow(x.row, y.row)) return false;
    }
    return true;
}

}  // namespace mvx::testing
