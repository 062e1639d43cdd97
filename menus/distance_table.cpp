// The distance/bearing table (main-menu choice 16): from the transmitter to
// every entry of the location file, on the printer and the screen at once.
#include <functional>
#include <string>
#include <utility>

#include "core/error_report.h"
#include "geometry/path.h"
#include "menus/location_steps.h"
#include "menus/path_routines.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "text/location_file.h"
#include "text/numtext.h"

namespace mvx {

namespace {

constexpr int kTableRowsPerPage = 56;

// The table borrows the receiver position for each entry; whichever way the
// table ends, the receiver and its path are put back as they were.
class BorrowedReceiver {
  public:
    explicit BorrowedReceiver(CurrentVariables& cv)
        : cv_(cv), lat_deg_(cv.RXLATIN), lon_deg_(cv.RXLONIN) {}
    BorrowedReceiver(const BorrowedReceiver&) = delete;
    BorrowedReceiver& operator=(const BorrowedReceiver&) = delete;
    ~BorrowedReceiver() {
        cv_.RXLATIN = lat_deg_;
        cv_.RXLONIN = lon_deg_;
        runPathRoutines(cv_);
    }

    void lend(const LocationRecord& rec) {
        cv_.RXLATIN = static_cast<float>(rec.lat_deg);
        cv_.RXLONIN = static_cast<float>(rec.lon_deg);
        runPathRoutines(cv_);
    }

  private:
    CurrentVariables& cv_;
    float lat_deg_;
    float lon_deg_;
};

// The three header lines, with the transmitter's name and display position.
void printTableHeader(Output& out, const CurrentVariables& cv) {
    out.tab(4);
    out.put("SKIPCAST DIST/BRNG TABLE FROM: ");
    out.put(cv.TXNAME);
    out.put("  LAT: ");
    printNum(out, cv.TXLAT);
    out.put("  LON: ");
    printNum(out, cv.TXLON);
    out.endLine();
    out.endLine();
    out.put("PREFIX");
    out.tab(14);
    out.put("COUNTRY");
    out.tab(30);
    out.put("LATITUDE");
    out.tab(40);
    out.put("LONGITUDE");
    out.tab(50);
    out.put("BRNG");
    out.tab(56);
    out.put("LBRNG");
    out.tab(62);
    out.put("DIST(MI)");
    out.tab(72);
    out.put("DIST(KM)");
    out.endLine();
}

void printTableRow(Output& out, const LocationRecord& rec, const CurrentVariables& cv) {
    // The row columns differ from the header's; a long prefix or country name
    // pushes the rest of the row onto the next line by the TAB rule.
    out.put(rec.prefix);
    out.tab(11);
    out.put(rec.country);
    out.tab(32);
    printNum(out, static_cast<float>(rec.lat_deg));
    out.tab(42);
    printNum(out, static_cast<float>(rec.lon_deg));
    out.tab(50);
    printNum(out, cv.BRNG);
    out.tab(57);
    printNum(out, cv.BACKBRNG);
    out.tab(63);
    printNum(out, cv.DISTMI);
    out.tab(72);
    printNum(out, cv.DISTKMR);
    out.endLine();
}

// Printer and screen get the same text. A printer that fails is reported once
// and left out for the rest of the table, so a full disk or a missing printer
// file does not stop the screen table with a report on every line.
class TableOutputs {
  public:
    explicit TableOutputs(App& app) : app_(app) {}

    void both(const std::function<void(Output&)>& print) {
        printerOnly(print);
        print(app_.con);
    }
    void printerOnly(const std::function<void(Output&)>& print) {
        if (printer_ok_) printer_ok_ = attempt(app_, [&] { print(app_.prn); });
    }

  private:
    App& app_;
    bool printer_ok_ = true;
};

}  // namespace

Step distanceTableStep(App& app) {
    CurrentVariables& cv = app.cv;
    app.con.clear();
    runPathRoutines(cv);
    BorrowedReceiver receiver(cv);

    std::string data;
    // A file that cannot be read is reported once; there is no table to print.
    if (!attempt(app, [&] { data = readTextFile(cv.CTYFILE); })) return Step::MainMenu;
    LocationFileReader file(std::move(data));
    TableOutputs out(app);

    for (;;) {
        out.both([&](Output& o) { printTableHeader(o, cv); });
        for (int row = 0; row < kTableRowsPerPage; ++row) {
            LocationRecord rec;
            // A file that ends or fails to parse before its end record is
            // reported once and ends the table like the end record would.
            if (!attempt(app, [&] { rec = file.next(); })) return Step::MainMenu;
            if (rec.isEnd()) return Step::MainMenu;
            receiver.lend(rec);
            out.both([&](Output& o) { printTableRow(o, rec, cv); });
        }
        out.printerOnly(printPageEnd);
    }
}

}  // namespace mvx
