#include "core/settings.h"

#include <string>

#include "core/error_report.h"
#include "text/record_io.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace mvx {

namespace {

constexpr int kTypeMismatch = 13;

// Reads the fields of one record in order. A number item that is not a number
// keeps the field's old value and reading goes on; the caller reports it once.
class FieldReader {
  public:
    explicit FieldReader(RecordReader& rd) : rd_(rd) {}
    void text(std::string& target) { target = rd_.readText(); }
    void number(float& target) {
        try {
            target = rd_.readNumber();
        } catch (const RuntimeError& e) {
            if (e.code() != kTypeMismatch) throw;
            mismatch_ = true;
        }
    }
    bool mismatch() const { return mismatch_; }

  private:
    RecordReader& rd_;
    bool mismatch_ = false;
};

void readSettingsRecord(FieldReader& f, CurrentVariables& cv) {
    f.text(cv.COLORMODE);
    f.text(cv.HERCULES);
    f.number(cv.COLORSET);
    f.number(cv.TXNOISECODE);
    f.number(cv.RXNOISECODE);
    f.number(cv.TXSEL);
    f.number(cv.RXSEL);
    f.number(cv.TXLAST);
    f.number(cv.RXLAST);
    f.text(cv.EFHTCHG);
    f.text(cv.ANTTX);
    f.number(cv.GAINTX);
    f.text(cv.ANTRX);
    f.number(cv.GAINRX);
    f.number(cv.BW);
    f.number(cv.SNRREQ);
    f.number(cv.TXPWR);
    f.text(cv.SOLARCHOICE);
    f.number(cv.SSN);
    f.number(cv.SFN);
    f.number(cv.MINELE);
    f.number(cv.FREQCHOICE);
    f.number(cv.LASTMON);
    f.number(cv.TIMECHOICE);
    f.number(cv.LASTMODES);
    f.text(cv.DISPANS);
    f.text(cv.PRNFLAG);
    f.text(cv.TXNAME);
    f.number(cv.TXLATIN);
    f.number(cv.TXLONIN);
    f.text(cv.RXNAME);
    f.number(cv.RXLATIN);
    f.number(cv.RXLONIN);
    f.text(cv.FILE24);
    f.text(cv.SUMFILE);
}

void readDisplayRecord(FieldReader& f, CurrentVariables& cv) {
    for (int i = 1; i <= 8; ++i) f.number(cv.DISPREAD[i]);
    f.number(cv.NDISP);
}

// Reads records until the end of the file. A file that cannot be opened shows
// one report and is not read; a record cut short shows one report and ends the
// reading with the items already taken.
template <typename ReadRecord>
void loadFile(App& app, const char* name, ReadRecord read_record) {
    std::string data;
    if (!attempt(app, [&] { data = readTextFile(name); })) return;
    RecordReader rd(std::move(data));
    while (!rd.atEnd()) {
        FieldReader f(rd);
        if (!attempt(app, [&] { read_record(f, app.cv); })) return;
        if (f.mismatch()) attempt(app, [] { throw RuntimeError(kTypeMismatch); });
    }
}

// Replaces a file by a temporary one and a rename, so a failed store leaves
// the previous file whole. A failed creation is reported, and so is the write
// that then finds no open file (52); nothing is renamed over the old file.
void storeFile(App& app, const char* name, const std::string& record) {
    ReplaceFile file;
    attempt(app, [&] { file.open(name); });
    attempt(app, [&] { file.write(record); });
    attempt(app, [&] { file.close(); });
}

}  // namespace

void LoadDisplayTypes(App& app) {
    loadFile(app, kDisplayTypesFile, readDisplayRecord);
}

void LoadSettings(App& app) {
    loadFile(app, kSettingsFile, readSettingsRecord);
}

namespace {

std::string settingsRecord(const CurrentVariables& cv) {
    RecordWriter w;
    w.text(cv.COLORMODE);
    w.text(cv.HERCULES);
    w.number(cv.COLORSET);
    w.number(cv.TXNOISECODE);
    w.number(cv.RXNOISECODE);
    w.number(cv.TXSEL);
    w.number(cv.RXSEL);
    w.number(cv.TXLAST);
    w.number(cv.RXLAST);
    w.text(cv.EFHTCHG);
    w.text(cv.ANTTX);
    w.number(cv.GAINTX);
    w.text(cv.ANTRX);
    w.number(cv.GAINRX);
    w.number(cv.BW);
    w.number(cv.SNRREQ);
    w.number(cv.TXPWR);
    w.text(cv.SOLARCHOICE);
    w.number(cv.SSN);
    w.number(cv.SFN);
    w.number(cv.MINELE);
    w.number(cv.FREQCHOICE);
    w.number(cv.LASTMON);
    w.number(cv.TIMECHOICE);
    w.number(cv.LASTMODES);
    // The main menu resets these two on every pass, before a store can run.
    w.text("C");
    w.text("N");
    w.text(cv.TXNAME);
    w.number(cv.TXLATIN);
    w.number(cv.TXLONIN);
    w.text(cv.RXNAME);
    w.number(cv.RXLATIN);
    w.number(cv.RXLONIN);
    w.text(cv.FILE24);
    w.text(cv.SUMFILE);
    w.endRecord();
    return w.data();
}

std::string displayTypesRecord(const CurrentVariables& cv) {
    RecordWriter w;
    for (int i = 1; i <= 8; ++i) w.number(cv.DISPTYPE[i]);
    w.number(cv.NDISP);
    w.endRecord();
    return w.data();
}

}  // namespace

// A value with no number text (an overflow) is reported before anything is
// opened, so the previous file stays as it was.
void StoreSettings(App& app) {
    std::string record;
    if (!attempt(app, [&] { record = settingsRecord(app.cv); })) return;
    storeFile(app, kSettingsFile, record);
}

void StoreDisplayTypes(App& app) {
    std::string record;
    if (!attempt(app, [&] { record = displayTypesRecord(app.cv); })) return;
    storeFile(app, kDisplayTypesFile, record);
}

}  // namespace mvx
