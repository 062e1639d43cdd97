#include "reports/single_time.h"

#include <string>

#include "core/error_report.h"
#include "platform/printer.h"
#include "reports/smeter.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx {
namespace {

// "int" items of the header: rounded to a whole number first.
std::string intNum(float v) {
    return plainNum(static_cast<float>(roundHalfEven(v)));
}

// HHMM: the time as hours.minutes times 100 (12.30 shows as 1230).
float hhmm(const RowContext& ctx) {
    return ctx.TIMEHHMM * 100.0f;
}

// The header texts that differ between the console, the console with the
// stations swapped, and the printer.
struct HeaderLabels {
    const char* ver;
    const char* txLat;
    const char* rxLat;
    const char* elevAng;
    const char* mon;
    const char* brng;
    const char* dist;
    const char* mode;
    const char* he;
    const char* txPwr;
};

HeaderLabels labelsFor(const CurrentVariables& cv, bool printer) {
    const bool swapped = cv.SWAPPED == 1.0f;
    if (printer) {
        return {" VER=",        "TX LAT=", " RX LAT=",
                " Elev Ang",    "  Mon=",  swapped ? " FB SBRNG=" : " FB BRNG=",
                " Dist(km)=",   " Mode=",  " HE(km)=",
                " TX PWR(KW)= "};
    }
    if (swapped) {
        return {" Ver=",      "TX Lat=",    " RX Lat=", " Elev Ang=", "  MON=",
                " FB SBRNG=", " DIST(KM)=", " MODE=",   " HE(KM)=",   "TX PWR(kw)= "};
    }
    return {" Ver=",     "TX Lat=",    " RX Lat=", " Elev Ang=", "  Mon=",
            " FB BRNG=", " Dist(km)=", " Mode=",   " HE(km)=",   "TX PWR(kw)= "};
}

// The five header lines, the column headings and the empty line after them.
void writeHeader(Output& out, App& app, const RowContext& ctx, bool printer) {
    const CurrentVariables& cv = app.cv;
    const HeaderLabels l = labelsFor(cv, printer);

    out.put("SS/FN=");
    out.put(intNum(cv.SSN));
    out.put("/");
    out.put(intNum(cv.SFN));
    out.put("HF2(KM)=");
    out.put(intNum(cv.HF2));
    out.put("UFS(DBWM,DBUVM)= ");
    out.put(plainNum(cv.PDISP));
    out.put(",");
    out.put(plainNum(cv.FDISP));
    out.put("Noise=");
    out.put(cv.RXNOISE);
    out.put(l.ver);
    out.put(cv.VER);
    out.endLine();

    out.put(l.txLat);
    out.put(plainNum(cv.TXLAT));
    out.put(" TX Long=");
    out.put(plainNum(cv.TXLON));
    out.put(l.rxLat);
    out.put(plainNum(cv.RXLAT));
    out.put(" RX Long=");
    out.put(plainNum(cv.RXLON));
    out.put("Dist(mi)=");
    out.put(plainNum(cv.DISTMI));
    out.endLine();

    out.put(cv.TXNAME + " to " + cv.RXNAME + cv.PATHTXT);
    out.put("  Min F Mode=");
    out.put(plainNum(cv.MINFHOP));
    out.put(l.elevAng);
    out.put(plainNum(cv.FHOPANG));
    out.endLine();

    out.put("T=");
    out.put(plainNum(hhmm(ctx)));
    out.put("UT");
    out.put(l.mon);
    out.put(plainNum(ctx.MONTH));
    out.put(l.brng);
    out.put(plainNum(cv.BRNG));
    out.put("/");
    out.put(plainNum(cv.BACKBRNG));
    out.put(l.dist);
    out.put(plainNum(cv.DISTKMR));
    out.put(l.mode);
    out.put(plainNum(ctx.LASTMODES));
    out.put(l.he);
    out.put(intNum(cv.HE));
    out.endLine();

    out.put("BW(Hz)= ");
    out.put(plainNum(cv.BW));
    out.put(" SNR Req= ");
    out.put(plainNum(cv.SNRREQ));
    out.put(l.txPwr);
    out.put(plainNum(cv.TXPWR));
    out.put("MinEle=");
    out.put(plainNum(floorWhole(cv.MINELE2)));
    out.put(" Date: ");
    out.put(dateText(app.clock.today()));
    out.endLine();

    writeColumnHeadings(out);
    out.endLine();
}

void writeRow(Output& out, const RowContext& ctx, const PredictionRow& row) {
    if (row.ROWNUMBER == 1.0f) out.put(maskText(row.FREQ, "##.##"));
    out.tab(7);
    out.put(row.HOPTEXT);
    out.tab(11);
    out.put(plainNum(row.NOISEBW));
    out.tab(16);
    out.put(plainNum(row.DBUV));
    out.tab(21);
    out.put(plainNum(row.SIGDBW));
    out.tab(26);
    out.put(plainNum(row.SNR));
    out.tab(31);
    out.put(plainNum(row.SIGREL));
    out.tab(36);
    out.put(plainNum(row.PATHREL));
    out.tab(41);
    out.put(plainNum(row.TOTREL));
    out.tab(46);
    out.put(plainNum(row.ELE));
    out.tab(52);
    out.put(smeterText(row.DBUV));
    out.tab(56);
    out.put(maskText(row.MUFO, "###.##"));
    out.put(maskText(row.MSDEL, "###.##"));
    out.put(maskText(row.GAINSUM, "###.##"));
    out.tab(75);
    out.put(ctx.ANTTX);
    out.put(ctx.ANTRX);
    out.endLine();
}

// One-letter answers are read as text answers (a comma is refused with
// "Redo from start", leading blanks are dropped), upper-cased, compared whole.
std::string readAnswer(Console& con) {
    return upper(inputText(con));
}

}  // namespace

void writeColumnHeadings(Output& out) {
    struct Heading {
        int column;
        const char* text;
    };
    static constexpr Heading kHeadings[] = {
        {1, "FREQ"},   {7, "HOP"},   {11, "dBWn"},  {17, "dBuV"}, {22, "dBWs"},
        {27, "S/N"},   {31, "%SIG"}, {36, "%PATH"}, {42, "%TOT"}, {47, "ELE"},
        {51, "SM+dB"}, {58, "MUFo"}, {64, "MSDEL"}, {70, "GAIN"}, {75, "ANT"},
    };
    for (const Heading& h : kHeadings) {
        out.tab(h.column);
        out.put(h.text);
    }
    out.endLine();
}

bool ASKOUTPUT(App& app) {
    Console& con = app.con;
    con.put("Display <Y> or Print <P> or Quit <Q>  <Default=Display>");
    con.tab(57);
    app.cv.DISPANS = readAnswer(con);
    if (app.cv.DISPANS == "Q") return false;
    con.endLine();
    return true;
}

void SHOWHEADER(App& app, const RowContext& ctx) {
    writeHeader(app.con, app, ctx, false);
    app.cv.LINECOUNT = 8;
}

bool PRINTHEADER(App& app, const RowContext& ctx) {
    app.cv.PRINTLINES = 8;
    return attempt(app, [&] {
        app.prn.endLine();
        app.prn.endLine();
        writeHeader(app.prn, app, ctx, true);
    });
}

void SHOWROW(App& app, const RowContext& ctx, const PredictionRow& row) {
    writeRow(app.con, ctx, row);
}

bool PRINTROW(App& app, const RowContext& ctx, const PredictionRow& row, bool print) {
    CurrentVariables& cv = app.cv;
    bool ok = !print || attempt(app, [&] { writeRow(app.prn, ctx, row); });
    // A line that failed or was not tried still counts towards the page: the
    // run carries on after the failed output as after any other.
    cv.PRINTLINES = cv.PRINTLINES + 1;
    if (cv.PRINTLINES == cv.LPP) {
        cv.PRINTLINES = 0;
        if (print && ok) ok = attempt(app, [&] { printPageEnd(app.prn); });
    }
    return ok;
}

bool PAGECHECK(App& app, const RowContext& ctx) {
    CurrentVariables& cv = app.cv;
    Console& con = app.con;
    cv.LINECOUNT = cv.LINECOUNT + 1;
    if (cv.LINECOUNT != 21.0f) return true;

    con.tab(25);
    con.put("Time=");
    con.put(plainNum(hhmm(ctx)));
    con.put(" Month=");
    con.put(plainNum(ctx.MONTH));
    con.put(" <C/Q> ");
    const std::string answer = readAnswer(con);
    cv.LINECOUNT = 0;
    if (answer == "Q") return false;

    con.clear();
    writeColumnHeadings(con);
    con.endLine();
    return true;
}

TimeEnd ENDOFTIME(App& app, const RowContext& ctx) {
    Console& con = app.con;
    con.put(" Time=");
    con.put(plainNum(hhmm(ctx)));
    con.put("UTC ");
    con.put(" Month=");
    con.put(plainNum(ctx.MONTH));
    con.put(" (C)ontinue (Q)uit (R)edo  <C> ");
    const std::string answer = readAnswer(con);
    if (answer == "Q") return TimeEnd::Quit;
    if (answer == "R") return TimeEnd::Redo;
    return TimeEnd::Continue;
}

}  // namespace mvx
