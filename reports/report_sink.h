#pragma once
// The row sink the prediction step runs the engine into: the single-time
// pages and printout and the 24-hour tables with their file. What the engine
// knows of the moment comes with every call (RowContext); the rest is the
// record's.
#include "core/app.h"
#include "engine/row_sink.h"
#include "reports/single_time.h"
#include "reports/summary.h"

namespace mvx {

class ReportSink : public RowSink {
  public:
    explicit ReportSink(App& app) : app_(app) {}

    void clearScreen() override { app_.con.clear(); }

    void SHOWHEADER(const RowContext& ctx) override { mvx::SHOWHEADER(app_, ctx); }
    void PRINTHEADER(const RowContext& ctx) override { mvx::PRINTHEADER(app_, ctx); }
    void SHOWROW(const RowContext& ctx, const PredictionRow& row) override {
        mvx::SHOWROW(app_, ctx, row);
    }
    void PRINTROW(const RowContext& ctx, const PredictionRow& row) override {
        mvx::PRINTROW(app_, ctx, row);
    }
    bool PAGECHECK(const RowContext& ctx) override { return mvx::PAGECHECK(app_, ctx); }
    TimeEnd ENDOFTIME(const RowContext& ctx) override { return mvx::ENDOFTIME(app_, ctx); }

    void SUMSTART(const RowContext& ctx) override { mvx::SUMSTART(app_, ctx); }
    void SUMCELL(const RowContext& ctx, int it, int j, const PredictionRow& row) override {
        mvx::SUMCELL(app_, ctx, it, j, row);
    }
    bool SUMPANEL(const RowContext& ctx) override { return mvx::SUMPANEL(app_, ctx); }

    void SUMFILEROW(const RowContext& ctx, int it) override { mvx::SUMFILEROW(app_, ctx, it); }

  private:
    App& app_;
};

}  // namespace mvx
