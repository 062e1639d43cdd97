#pragma once
// Where the prediction engine (reports/engine.h) sends its results. The engine
// is pure computation over the current variables; everything the user sees,
// every printed line and every summary-file line comes from an implementation
// of this interface, so the engine runs just as well into a null sink (bench,
// tests) as into the console, printer and summary file.
//
// The engine calls these in the order of the run and of each produced row:
//
//   single-time form (SETUPFLAG "N"), for every time of every month:
//     clearScreen, SHOWHEADER, PRINTHEADER (only when PRNFLAG = "P"),
//     then for every produced row: SHOWROW, PRINTROW (only when DISPANS = "P"),
//     PAGECHECK;
//     then ENDOFTIME. On TimeEnd::Redo the same time starts again at clearScreen.
//
//   summary form (SETUPFLAG "Y"), for every display type of every month:
//     SUMSTART, then for every hour and every produced row SUMCELL(IT, j, row),
//     then SUMPANEL, then clearScreen unless the answer was "Q".
//
//   both forms, after every time when FILE24 = "Y" and TIMECHOICE = 28:
//     SUMFILEROW(IT)   (the engine makes the test; the sink just appends)
//
// What the sink reads from the current variables when it is called: MONTH (the
// month number of the current month-list entry, MONTHS(IM)), TIMEHHMM, DISPCODE,
// DISPINDEX, MUFO (equal to row.MUFO while a row is being handed on), LASTMODES,
// ROWNUMBER (equal to row.ROWNUMBER), DISPANS, PRNFLAG. The engine never writes
// to the screen, printer or files itself.
//
// A return of false from PAGECHECK or SUMPANEL, or TimeEnd::Quit from
// ENDOFTIME, is the user's "Q": the engine abandons the run at once and the
// prediction step returns to the main menu.
//
// The prediction step (reports/engine.cpp) asks, in single-time form and
// before the run, MODEMENU(app) (reports/mode_menu.h) and ASKOUTPUT(app)
// (reports/single_time.h), and runs the engine into ReportSink(app)
// (reports/report_sink.h), the implementation of this interface over the
// console, printer and summary file.
#include "engine/prediction_row.h"

namespace mvx {

// Answer at the prompt that ends a time of the single-time form.
enum class TimeEnd { Continue, Redo, Quit };

class RowSink {
  public:
    virtual ~RowSink() = default;

    virtual void clearScreen() = 0;

    // Single-time form.
    virtual void SHOWHEADER() = 0;
    virtual void PRINTHEADER() = 0;
    virtual void SHOWROW(const PredictionRow& row) = 0;
    virtual void PRINTROW(const PredictionRow& row) = 0;
    virtual bool PAGECHECK() = 0;  // false: "Q"
    virtual TimeEnd ENDOFTIME() = 0;

    // Summary form. IT is the time index 1..NTIMES, j the frequency index 1..NFREQ.
    virtual void SUMSTART() = 0;
    virtual void SUMCELL(int it, int j, const PredictionRow& row) = 0;
    virtual bool SUMPANEL() = 0;  // false: "Q"

    // Both forms.
    virtual void SUMFILEROW(int it) = 0;
};

// Consumes everything and never quits: for measurements and for tests that only
// look at the current variables.
class NullRowSink : public RowSink {
  public:
    void clearScreen() override {}
    void SHOWHEADER() override {}
    void PRINTHEADER() override {}
    void SHOWROW(const PredictionRow&) override {}
    void PRINTROW(const PredictionRow&) override {}
    bool PAGECHECK() override { return true; }
    TimeEnd ENDOFTIME() override { return TimeEnd::Continue; }
    void SUMSTART() override {}
    void SUMCELL(int, int, const PredictionRow&) override {}
    bool SUMPANEL() override { return true; }
    void SUMFILEROW(int) override {}
};

}  // namespace mvx
