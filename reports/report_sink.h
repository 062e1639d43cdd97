#pragma once
// The row sink the prediction step runs the engine into: the single-time
// pages and printout and the 24-hour tables with their file.
#include "core/app.h"
#include "engine/row_sink.h"
#include "reports/single_time.h"
#include "reports/summary.h"

namespace mvx {

class ReportSink : public RowSink {
  public:
    explicit ReportSink(App& app) : app_(app) {}

    void clearScreen() override { app_.con.clear(); }

    void SHOWHEADER() override { mvx::SHOWHEADER(app_); }
    void PRINTHEADER() override { mvx::PRINTHEADER(app_); }
    void SHOWROW(const PredictionRow& row) override { mvx::SHOWROW(app_, row); }
    void PRINTROW(const PredictionRow& row) override { mvx::PRINTROW(app_, row); }
    bool PAGECHECK() override { return mvx::PAGECHECK(app_); }
    TimeEnd ENDOFTIME() override { return mvx::ENDOFTIME(app_); }

    void SUMSTART() override { mvx::SUMSTART(app_); }
    void SUMCELL(int it, int j, const PredictionRow& row) override {
        mvx::SUMCELL(app_, it, j, row);
    }
    bool SUMPANEL() override { return mvx::SUMPANEL(app_); }

    void SUMFILEROW(int it) override { mvx::SUMFILEROW(app_, it); }

  private:
    App& app_;
};

}  // namespace mvx
