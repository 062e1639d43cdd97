#include "core/settings.h"

#include <iterator>
#include <string>

#include "core/choices.h"
#include "core/error_report.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "text/record_io.h"

namespace mvx {

namespace {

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
            if (e.code() != err::kTypeMismatch) throw;
            mismatch_ = true;
        }
    }
    bool mismatch() const { return mismatch_; }

  private:
    RecordReader& rd_;
    bool mismatch_ = false;
};

// One stored field of HFP_MVX.DEF: a text or a number of the record. A field
// with a fixed stored text is read into its member but always written as that
// text (the main menu resets DISPANS and PRNFLAG on every pass, before a store
// can run).
struct SettingsField {
    const char* name;
    std::string CurrentVariables::*text = nullptr;
    float CurrentVariables::*number = nullptr;
    const char* stored = nullptr;
};

constexpr SettingsField textField(const char* name, std::string CurrentVariables::*member,
                                  const char* stored = nullptr) {
    return {name, member, nullptr, stored};
}
constexpr SettingsField numberField(const char* name, float CurrentVariables::*member) {
    return {name, nullptr, member, nullptr};
}

// The fields in file order; the reader and the writer both walk this list.
constexpr SettingsField kSettingsFields[] = {
    textField("COLORMODE", &CurrentVariables::COLORMODE),
    textField("HERCULES", &CurrentVariables::HERCULES),
    numberField("COLORSET", &CurrentVariables::COLORSET),
    numberField("TXNOISECODE", &CurrentVariables::TXNOISECODE),
    numberField("RXNOISECODE", &CurrentVariables::RXNOISECODE),
    numberField("TXSEL", &CurrentVariables::TXSEL),
    numberField("RXSEL", &CurrentVariables::RXSEL),
    numberField("TXLAST", &CurrentVariables::TXLAST),
    numberField("RXLAST", &CurrentVariables::RXLAST),
    textField("EFHTCHG", &CurrentVariables::EFHTCHG),
    textField("ANTTX", &CurrentVariables::ANTTX),
    numberField("GAINTX", &CurrentVariables::GAINTX),
    textField("ANTRX", &CurrentVariables::ANTRX),
    numberField("GAINRX", &CurrentVariables::GAINRX),
    numberField("BW", &CurrentVariables::BW),
    numberField("SNRREQ", &CurrentVariables::SNRREQ),
    numberField("TXPWR", &CurrentVariables::TXPWR),
    textField("SOLARCHOICE", &CurrentVariables::SOLARCHOICE),
    numberField("SSN", &CurrentVariables::SSN),
    numberField("SFN", &CurrentVariables::SFN),
    numberField("MINELE", &CurrentVariables::MINELE),
    numberField("FREQCHOICE", &CurrentVariables::FREQCHOICE),
    numberField("LASTMON", &CurrentVariables::LASTMON),
    numberField("TIMECHOICE", &CurrentVariables::TIMECHOICE),
    numberField("LASTMODES", &CurrentVariables::LASTMODES),
    textField("DISPANS", &CurrentVariables::DISPANS, "C"),
    textField("PRNFLAG", &CurrentVariables::PRNFLAG, "N"),
    textField("TXNAME", &CurrentVariables::TXNAME),
    numberField("TXLATIN", &CurrentVariables::TXLATIN),
    numberField("TXLONIN", &CurrentVariables::TXLONIN),
    textField("RXNAME", &CurrentVariables::RXNAME),
    numberField("RXLATIN", &CurrentVariables::RXLATIN),
    numberField("RXLONIN", &CurrentVariables::RXLONIN),
    textField("FILE24", &CurrentVariables::FILE24),
    textField("SUMFILE", &CurrentVariables::SUMFILE),
};
static_assert(std::size(kSettingsFields) == 35);

void readSettingsRecord(FieldReader& f, CurrentVariables& cv) {
    for (const SettingsField& field : kSettingsFields) {
        if (field.text) {
            f.text(cv.*field.text);
        } else {
            f.number(cv.*field.number);
        }
    }
}

void readDisplayRecord(FieldReader& f, CurrentVariables& cv) {
    for (int i = 1; i <= kDisplayTypeCount; ++i) f.number(cv.DISPREAD[i]);
    f.number(cv.NDISP);
}

// Reads records until the end of the file. A file that cannot be opened shows
// one report and is not read; a record cut short shows one report and ends the
// reading with the items already taken.
template <typename ReadRecord>
void loadFile(App& app, const FileSource& source, ReadRecord read_record) {
    std::string data;
    if (source.text) {
        data = *source.text;
    } else if (!attempt(app, [&] { data = readTextFile(source.path); })) {
        return;
    }
    RecordReader rd(std::move(data));
    while (!rd.atEnd()) {
        FieldReader f(rd);
        if (!attempt(app, [&] { read_record(f, app.cv); })) return;
        if (f.mismatch()) attempt(app, [] { throw RuntimeError(err::kTypeMismatch); });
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
    loadFile(app, app.displayTypes, readDisplayRecord);
}

void LoadSettings(App& app) {
    loadFile(app, app.settings, readSettingsRecord);
}

namespace {

std::string settingsRecord(const CurrentVariables& cv) {
    RecordWriter w;
    for (const SettingsField& field : kSettingsFields) {
        if (field.stored) {
            w.text(field.stored);
        } else if (field.text) {
            w.text(cv.*field.text);
        } else {
            w.number(cv.*field.number);
        }
    }
    w.endRecord();
    return w.data();
}

std::string displayTypesRecord(const CurrentVariables& cv) {
    RecordWriter w;
    for (int i = 1; i <= kDisplayTypeCount; ++i) w.number(cv.DISPTYPE[i]);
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
