#include "reports/summary.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/choices.h"
#include "core/error_report.h"
#include "engine/prediction_input.h"
#include "platform/files.h"
#include "reports/smeter.h"
#include "text/input.h"
#include "text/numtext.h"

namespace mvx {
namespace {

constexpr int kTableHours = 24;
constexpr int kMaxFreqs = 9;

// What a display type shows: a whole-number figure or a text of the row.
struct DisplayType {
    const char* title;
    float PredictionRow::*number;
    std::string (*text)(const PredictionRow&);
};

std::string hopText(const PredictionRow& row) {
    return row.HOPTEXT;
}
std::string smeterOf(const PredictionRow& row) {
    return smeterText(row.DBUV);
}

constexpr DisplayType kTypes[kDisplayTypeCount] = {
    {"S/N(dB)", &PredictionRow::SNR, nullptr},
    {"DBuV(dB)", &PredictionRow::DBUV, nullptr},
    {"TOTREL%", &PredictionRow::TOTREL, nullptr},
    {"PATHREL%", &PredictionRow::PATHREL, nullptr},
    {"SIGREL%", &PredictionRow::SIGREL, nullptr},
    {"ANG(deg)", &PredictionRow::ELE, nullptr},
    {"E/F Hops", nullptr, hopText},
    {"S Mtr+dB", nullptr, smeterOf},
};

// No type is defined outside 1 to 8 (DISPTYPE(1) is 0 after a missing display
// type file); such a table shows the first type, so its title always names
// what its cells hold.
const DisplayType& displayType(float dispcode) {
    for (int t = 1; t <= kDisplayTypeCount; ++t) {
        if (dispcode == static_cast<float>(t)) return kTypes[t - 1];
    }
    return kTypes[0];
}

int freqCount(const CurrentVariables& cv) {
    return std::clamp(static_cast<int>(cv.NFREQ), 0, kMaxFreqs);
}

int freqColumn(int i) {
    return 6 * i + 8;
}

// One text file line as the console would place it: TAB pads with blanks;
// unlike the screen it never wraps.
class FileText : public Output {
  public:
    void put(std::string_view text) override {
        text_.append(text);
        column_ += static_cast<int>(text.size());
    }
    void endLine() override {
        text_.append("\r\n");
        column_ = 1;
    }
    int column() const override { return column_; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    int column_ = 1;
};

bool writesFile(const CurrentVariables& cv) {
    return cv.FILE24 == "Y" && cv.TIMECHOICE == kSummaryTimeChoice;
}

// "UTC", "MUFo", "MHz" and the frequencies, shared by the screen and the file.
void writeFrequencyHeading(Output& out, const CurrentVariables& cv) {
    out.put("UTC");
    out.tab(5);
    out.put("MUFo");
    out.tab(10);
    out.put("MHz");
    for (int i = 1; i <= freqCount(cv); ++i) {
        out.tab(freqColumn(i));
        out.put(maskText(cv.FREQ[i], "##.#"));
    }
}

// Screen row of hour h: 2..23 for hours 0..21, 24 and 25 for hours 22 and 23;
// 0 for an hour that has no row.
int hourRow(float h) {
    if (h >= 0.0f && h < 22.0f)
        return static_cast<int>(roundHalfEven(static_cast<double>(h) + 2.0));
    if (h == 22.0f) return 24;
    if (h == 23.0f) return 25;
    return 0;
}

// Writes a panel text without running past column 80: a wrapped tail would
// land on the hour and MUFo columns of the next row.
void putClipped(Console& con, const std::string& text) {
    const int room = kLineWidth + 1 - con.column();
    if (room <= 0) return;
    con.put(std::string_view(text).substr(0, static_cast<std::size_t>(room)));
}

}  // namespace

std::string summaryTitle(float dispcode) {
    return displayType(dispcode).title;
}

void startSummaryTable(CurrentVariables& cv, const RowContext& ctx) {
    cv.SUMTABLE.clear();
    cv.SUMVALUE.clear();
    cv.SUMTEXT.clear();
    cv.SUMANSWER.clear();
    cv.SUMTITLE = summaryTitle(ctx.DISPCODE);
}

std::string summaryFileHeader(const CurrentVariables& cv) {
    FileText line;
    writeFrequencyHeading(line, cv);
    line.tab(71);
    line.put(cv.SUMTITLE);
    line.endLine();
    return line.text();
}

bool SUMSTART(App& app, const RowContext& ctx) {
    CurrentVariables& cv = app.cv;
    startSummaryTable(cv, ctx);
    app.con.clear();

    Console& con = app.con;
    con.locate(1, 1);
    writeFrequencyHeading(con, cv);
    con.tab(71);
    con.put(cv.SUMTITLE);
    con.endLine();

    if (writesFile(cv)) {
        const std::string line = summaryFileHeader(cv);
        return attempt(app, [&] { appendTextFile(cv.SUMFILE, line); });
    }
    return true;
}

bool storeSummaryCell(CurrentVariables& cv, const RowContext& ctx, int it, int j,
                      const PredictionRow& row) {
    if (it < 1 || it > kTableHours || j < 1 || j > kMaxFreqs) return false;
    if (hourRow(cv.TIMES[it]) == 0) return false;
    const DisplayType& type = displayType(ctx.DISPCODE);
    cv.SUMTABLE[it][1] = 1;
    cv.SUMTABLE[it][2] = row.MUFO;
    cv.SUMTABLE[it][j + 2] = 1;
    if (type.text) {
        cv.SUMTEXT[j] = type.text(row);
    } else {
        cv.SUMVALUE[j] = row.*type.number;
    }
    return true;
}

void SUMCELL(App& app, const RowContext& ctx, int it, int j, const PredictionRow& row) {
    CurrentVariables& cv = app.cv;
    if (!storeSummaryCell(cv, ctx, it, j, row)) return;
    const float h = cv.TIMES[it];
    const int r = hourRow(h);
    Console& con = app.con;
    con.locate(r, 1);
    con.put(plainNum(h));
    con.locate(r, 6);
    con.put(maskText(row.MUFO, "##.#"));
    con.locate(r, freqColumn(j));
    con.put(displayType(ctx.DISPCODE).text ? cv.SUMTEXT[j] : plainNum(cv.SUMVALUE[j]));
}

int sumLabelColumn(int it) {
    if (it == 12) return 69;
    if (it == 16) return 72;
    return 70;
}

std::string SUMLABEL(const App& app, const RowContext& ctx, int it) {
    const CurrentVariables& cv = app.cv;
    const auto part = [](const std::string& s, std::size_t from, std::size_t count) {
        return from < s.size() ? s.substr(from, count) : std::string();
    };
    switch (it) {
        case 1:
        case 22:
            return "==========";
        case 2:
            return part(cv.TXNAME, 0, 10);
        case 3:
            return part(cv.TXNAME, 10, 18) + "->";
        case 4:
            return part(cv.RXNAME, 0, 10);
        case 5:
            return part(cv.RXNAME, 10, 18);
        case 6:
            return cv.PATHTXT;
        case 7:
            return "BRNG=" + plainNum(cv.BRNG);
        case 8:
            return plainNum(cv.DISTMI) + "mi";
        case 9:
            return plainNum(cv.DISTKMR) + "km";
        case 10:
            return "MinEL=" + plainNum(floorWhole(cv.MINELE2));
        case 11:
            return "Min F Hop=";
        case 12:
            return builtNum(cv.MINFHOP) + "F " + fileNum(cv.FHOPANG) + " deg";
        case 13:
            return "SSN=" + plainNum(nearestWhole(cv.SSN));
        case 14:
            return "SFN=" + plainNum(nearestWhole(cv.SFN));
        case 15:
            return "Rx Noise=";
        case 16:
            return cv.RXNOISE;
        case 17:
            return "Ant= " + std::string(ctx.ANTTX) + "/" + std::string(ctx.ANTRX);
        case 18:
            return "BW=" + plainNum(cv.BW);
        case 19:
            return "Kw=" + plainNum(cv.TXPWR);
        case 20:
            return "SNR=" + plainNum(cv.SNRREQ);
        case 21:
            return "Mon= " + plainNum(ctx.MONTH);
        case 23:
            return "Screen" + builtNum(ctx.DISPINDEX) + "/" + fileNum(cv.NDISP);
        case 24:
            return dateText(app.clock.today());
        default:
            return {};
    }
}

std::string summaryFileLine(const App& app, const RowContext& ctx, int it) {
    const CurrentVariables& cv = app.cv;
    FileText line;
    // Time indexes past the table (a single-time list longer than 24 hours)
    // have no table row and no text: an empty line.
    if (it >= 1 && it <= kTableHours) {
        const auto& hour = cv.SUMTABLE[it];
        if (hour[1] != 0.0f) line.put(plainNum(cv.TIMES[it]));
        if (hour[2] != 0.0f) {
            line.tab(6);
            line.put(maskText(hour[2], "##.#"));
        }
        const bool text_cells = displayType(ctx.DISPCODE).text != nullptr;
        for (int i = 1; i <= freqCount(cv); ++i) {
            if (hour[i + 2] != 1.0f) continue;
            line.tab(freqColumn(i));
            line.put(text_cells ? cv.SUMTEXT[i] : plainNum(cv.SUMVALUE[i]));
        }
        line.tab(sumLabelColumn(it));
        line.put(SUMLABEL(app, ctx, it));
    }
    line.endLine();
    if (it == kTableHours) line.line(std::string(80, '-'));
    return line.text();
}

bool SUMFILEROW(App& app, const RowContext& ctx, int it) {
    const std::string line = summaryFileLine(app, ctx, it);
    return attempt(app, [&] { appendTextFile(app.cv.SUMFILE, line); });
}

bool SUMPANEL(App& app, const RowContext& ctx) {
    CurrentVariables& cv = app.cv;
    Console& con = app.con;
    for (int it = 1; it <= 23; ++it) {
        con.locate(it + 1, sumLabelColumn(it));
        putClipped(con, SUMLABEL(app, ctx, it));
        con.endLine();
    }
    con.locate(25, 71);
    con.put("<C/Q> ");
    cv.SUMANSWER = upper(inputText(con));
    return cv.SUMANSWER != "Q";
}

}  // namespace mvx
