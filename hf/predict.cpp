#include "hf/predict.h"

#include <iterator>
#include <utility>

#include "base/run_error.h"
#include "hf/p533_rows.h"
#include "model/antenna.h"
#include "text/error_table.h"

namespace mvx::predict {

namespace {

// The run's results as values. Every time of the single-time form has a row
// for each frequency, a no-mode row where none propagates, so "no mode" is
// not "not computed".
class ValueSink : public RowSink {
  public:
    ValueSink(const PredictionInput& in, Prediction& out, RowSink* also)
        : in_(in), out_(out), also_(also) {}

    void clearScreen() override {}
    void SHOWHEADER(const RowContext& ctx) override {
        time_start_ = out_.rows.size();
        if (also_) also_->SHOWHEADER(ctx);
    }
    void PRINTHEADER(const RowContext& ctx) override {
        if (also_) also_->PRINTHEADER(ctx);
    }
    void SHOWROW(const RowContext& ctx, const PredictionRow& row) override {
        out_.rows.push_back({static_cast<int>(ctx.MONTH), ctx.TIMEHHMM, row});
        if (also_) also_->SHOWROW(ctx, row);
    }
    void PRINTROW(const RowContext& ctx, const PredictionRow& row) override {
        if (also_) also_->PRINTROW(ctx, row);
    }
    bool PAGECHECK(const RowContext&) override { return true; }
    TimeEnd ENDOFTIME(const RowContext& ctx) override {
        addNoModeRows(ctx);
        return TimeEnd::Continue;
    }

    void SUMSTART(const RowContext& ctx) override {
        if (also_) also_->SUMSTART(ctx);
        SummaryTable t;
        t.display_code = ctx.DISPCODE;
        t.display_index = ctx.DISPINDEX;
        t.month = ctx.MONTH;
        t.cells.assign(
            static_cast<std::size_t>(in_.NTIMES),
            std::vector<std::optional<PredictionRow>>(static_cast<std::size_t>(in_.NFREQ)));
        out_.tables.push_back(std::move(t));
    }
    void SUMCELL(const RowContext& ctx, int it, int j, const PredictionRow& row) override {
        if (also_) also_->SUMCELL(ctx, it, j, row);
        out_.tables.back()
            .cells.at(static_cast<std::size_t>(it - 1))
            .at(static_cast<std::size_t>(j - 1)) = row;
    }
    bool SUMPANEL(const RowContext&) override { return true; }
    void SUMFILEROW(const RowContext& ctx, int it) override {
        if (also_) also_->SUMFILEROW(ctx, it);
        if (out_.tables.empty()) return;
        out_.tables.back().lines.push_back({it, ctx.MONTH, ctx.TIMEHHMM, ctx.MUFO, ctx.LASTMODES,
                                            std::string(ctx.ANTTX), std::string(ctx.ANTRX)});
    }

  private:
    // The time's rows in frequency order, each frequency without a mode row
    // given its no-mode row.
    void addNoModeRows(const RowContext& ctx) {
        const auto start = out_.rows.begin() + static_cast<std::ptrdiff_t>(time_start_);
        std::vector<OutputRow> modes(std::make_move_iterator(start),
                                     std::make_move_iterator(out_.rows.end()));
        out_.rows.erase(start, out_.rows.end());
        for (int j = 1; j <= static_cast<int>(in_.NFREQ); ++j) {
            bool found = false;
            for (OutputRow& r : modes) {
                if (r.row.freqIndex != j) continue;
                out_.rows.push_back(std::move(r));
                found = true;
            }
            if (found) continue;
            OutputRow none{static_cast<int>(ctx.MONTH), ctx.TIMEHHMM, {}, true};
            none.row.FREQ = in_.FREQ[j];
            none.row.freqIndex = j;
            out_.rows.push_back(std::move(none));
        }
    }

    const PredictionInput& in_;
    Prediction& out_;
    RowSink* also_;
    std::size_t time_start_ = 0;
};

}  // namespace

Result<Prediction> predict(const Request& r, const Defaults& d, RunForm form, bool pages) {
    Result<Built> built = build(r, d, form, pages);
    if (!built) return built.failure();
    return predict(*built, nullptr);
}

Result<Prediction> predict(const Built& built_run, RowSink* also) {
    const Built* built = &built_run;
    Prediction out;
    out.run = built->run;
    if (built->run.model == Model::P533) {
        const RunInfo& run = built->run;
        out.rows = p533Rows(
            built->in, {run.tx.lat_deg, run.tx.lon_east_deg, run.rx.lat_deg, run.rx.lon_east_deg,
                        run.long_path, built->min_elevation_entry_deg});
        // The elevation the method was given, not the mvx hop search's.
        out.run.min_elevation_deg = built->min_elevation_entry_deg;
        normaliseAntennaCode(out.run.tx.antenna);
        normaliseAntennaCode(out.run.rx.antenna);
        return out;
    }
    ValueSink sink(built->in, out, also);
    try {
        PredictionState state = built->state;
        runPrediction(built->in, state, sink);
    } catch (const RuntimeError& e) {
        return Failure{"the prediction failed: " + errorText(e.code())};
    }
    // The codes as the rows show them: an unknown one reads "I".
    out.run.tx.antenna = built->state.ANTTX;
    out.run.rx.antenna = built->state.ANTRX;
    return out;
}

Result<Prediction> predict(const Options& o, const Defaults& d, const Places& places) {
    Result<Request> r = requestOf(o, places);
    if (!r) return r.failure();
    return predict(*r, d, formOf(o.format), o.format == OutputFormat::Pages);
}

Result<PredictionInput> pointInput(const Options& o, const Defaults& d, const Places& places) {
    Result<Request> r = requestOf(o, places);
    if (!r) return r.failure();
    return buildInput(*r, d, formOf(o.format));
}

}  // namespace mvx::predict
