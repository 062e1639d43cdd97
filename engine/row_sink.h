#pragma once
// Where the prediction engine (engine/engine.h) sends its results. The engine
// is pure computation over its input; everything the user sees, every
// printed line and every summary-file line comes from an implementation of
// this interface, so the engine runs just as well into a null sink (bench,
// tests) as into the console, printer and summary file.
//
// The engine calls these in the order of the run and of each produced row:
//
//   single-time form (input.summary false), for every time of every month:
//     clearScreen, SHOWHEADER, PRINTHEADER (only when input.printRows),
//     then for every produced row: SHOWROW, PRINTROW (only when input.printRows),
//     PAGECHECK;
//     then ENDOFTIME. On TimeEnd::Redo the same time starts again at clearScreen.
//
//   summary form (input.summary), for every display type of every month:
//     SUMSTART, then for every hour and every produced row SUMCELL(IT, j, row)
//     (and PRINTROW when input.printRows), then SUMPANEL, then clearScreen
//     unless the answer was "Q".
//
//   both forms, after every time when input.fileRows:
//     SUMFILEROW(IT)   (the engine makes the test; the sink just appends)
//
// Every call carries the RowContext of the moment: where the loops are and
// what the rows of the run have left. The sink needs nothing else from the
// engine; the engine never writes to the screen, printer or files itself.
//
// A return of false from PAGECHECK or SUMPANEL, or TimeEnd::Quit from
// ENDOFTIME, is the user's "Q": the engine abandons the run at once and the
// prediction step returns to the main menu.
//
// The prediction step (reports/prediction_step.cpp) asks, in single-time form
// and before the run, MODEMENU(app) (reports/mode_menu.h) and ASKOUTPUT(app)
// (reports/single_time.h), and runs the engine from the record
// (reports/prediction_input.h) into ReportSink(app) (reports/report_sink.h),
// the implementation of this interface over the console, printer and summary
// file.
#include <string_view>

#include "engine/prediction_row.h"

namespace mvx {

// Where the run is when it calls the sink.
struct RowContext {
    float MONTH = 0;     // month number of the current month-list entry
    float TIMEHHMM = 0;  // the current time, hours.minutes
    // Display type of the current table and its place in the display-type
    // list, 1..8; in single-time form those of the last table the state saw.
    float DISPCODE = 0;
    float DISPINDEX = 0;
    float MUFO = 0;       // MUFo the walks left (row.MUFO while a row is handed on)
    float ROWNUMBER = 0;  // rows of the current frequency so far (row.ROWNUMBER)
    float LASTMODES = 0;  // the input's mode count
    // The antenna codes as the rows show them: an unknown code reads "I" from
    // the first row the run formed on. Valid during the call.
    std::string_view ANTTX, ANTRX;
};

// Answer at the prompt that ends a time of the single-time form.
enum class TimeEnd { Continue, Redo, Quit };

class RowSink {
  public:
    virtual ~RowSink() = default;

    virtual void clearScreen() = 0;

    // Single-time form.
    virtual void SHOWHEADER(const RowContext& ctx) = 0;
    virtual void PRINTHEADER(const RowContext& ctx) = 0;
    virtual void SHOWROW(const RowContext& ctx, const PredictionRow& row) = 0;
    virtual void PRINTROW(const RowContext& ctx, const PredictionRow& row) = 0;
    virtual bool PAGECHECK(const RowContext& ctx) = 0;  // false: "Q"
    virtual TimeEnd ENDOFTIME(const RowContext& ctx) = 0;

    // Summary form. IT is the time index 1..NTIMES, j the frequency index 1..NFREQ.
    virtual void SUMSTART(const RowContext& ctx) = 0;
    virtual void SUMCELL(const RowContext& ctx, int it, int j, const PredictionRow& row) = 0;
    virtual bool SUMPANEL(const RowContext& ctx) = 0;  // false: "Q"

    // Both forms.
    virtual void SUMFILEROW(const RowContext& ctx, int it) = 0;
};

// Consumes everything and never quits: for measurements and for tests that only
// look at what a run leaves in its state.
class NullRowSink : public RowSink {
  public:
    void clearScreen() override {}
    void SHOWHEADER(const RowContext&) override {}
    void PRINTHEADER(const RowContext&) override {}
    void SHOWROW(const RowContext&, const PredictionRow&) override {}
    void PRINTROW(const RowContext&, const PredictionRow&) override {}
    bool PAGECHECK(const RowContext&) override { return true; }
    TimeEnd ENDOFTIME(const RowContext&) override { return TimeEnd::Continue; }
    void SUMSTART(const RowContext&) override {}
    void SUMCELL(const RowContext&, int, int, const PredictionRow&) override {}
    bool SUMPANEL(const RowContext&) override { return true; }
    void SUMFILEROW(const RowContext&, int) override {}
};

}  // namespace mvx
