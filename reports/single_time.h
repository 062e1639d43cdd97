#pragma once
// The single-time form of the results: the output question, the results
// header of every time, one line per propagating mode, the page prompts and
// the prompt that ends a time, on the console and on the printer.
#include "core/app.h"
#include "platform/output.h"
#include "engine/prediction_row.h"
#include "engine/row_sink.h"

namespace mvx {

// "Display <Y> or Print <P> or Quit <Q>": DISPANS = the answer in upper case.
// Returns false on "Q" (back to the main menu).
bool ASKOUTPUT(App& app);

// The results header on the console (the screen is already cleared);
// LINECOUNT = 8.
void SHOWHEADER(App& app);
// The same header on the printer; PRINTLINES = 8. A printer failure shows the
// error report and the run goes on.
void PRINTHEADER(App& app);

// One result line on the console, on the printer. PRINTROW ends the printer
// page with CR, LF and FF after LPP counted lines.
void SHOWROW(App& app, const PredictionRow& row);
void PRINTROW(App& app, const PredictionRow& row);

// After every console line: the page prompt once the page is full. Returns
// false on "Q".
bool PAGECHECK(App& app);

// The prompt after the last frequency of a time: (C)ontinue, (Q)uit, (R)edo.
TimeEnd ENDOFTIME(App& app);

// The column headings, shared by the console pages and the printer.
void writeColumnHeadings(Output& out);

}  // namespace mvx
