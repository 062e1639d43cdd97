#pragma once
// The row sink the prediction step runs the engine into: the single-time
// pages and printout and the 24-hour tables with their file. What the engine
// knows of the moment comes with every call (RowContext); the rest is the
// record's. A printer or summary file that fails is reported once per table
// (a time's printout; a summary table and its file lines; the file lines of a
// single-time run) and not tried again within it; the screen goes on.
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
    void PRINTHEADER(const RowContext& ctx) override { printer_ok_ = mvx::PRINTHEADER(app_, ctx); }
    void SHOWROW(const RowContext& ctx, const PredictionRow& row) override {
        mvx::SHOWROW(app_, ctx, row);
    }
    void PRINTROW(const RowContext& ctx, const PredictionRow& row) override {
        if (!mvx::PRINTROW(app_, ctx, row, printer_ok_)) printer_ok_ = false;
    }
    bool PAGECHECK(const RowContext& ctx) override { return mvx::PAGECHECK(app_, ctx); }
    TimeEnd ENDOFTIME(const RowContext& ctx) override { return mvx::ENDOFTIME(app_, ctx); }

    void SUMSTART(const RowContext& ctx) override { file_ok_ = mvx::SUMSTART(app_, ctx); }
    void SUMCELL(const RowContext& ctx, int it, int j, const PredictionRow& row) override {
        mvx::SUMCELL(app_, ctx, it, j, row);
    }
    bool SUMPANEL(const RowContext& ctx) override { return mvx::SUMPANEL(app_, ctx); }

    void SUMFILEROW(const RowContext& ctx, int it) override {
        if (file_ok_) file_ok_ = mvx::SUMFILEROW(app_, ctx, it);
    }

  private:
    App& app_;
    bool printer_ok_ = true;
    bool file_ok_ = true;
};

}  // namespace mvx
