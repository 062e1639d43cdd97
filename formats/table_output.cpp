#include "formats/table_output.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/row_figures.h"
#include "reports/smeter.h"
#include "text/numtext.h"
#include "text/utf8.h"

namespace mvx::predict {

namespace {

// ---- CSV ----

// Names come in as UTF-8 or Latin-1 and leave as UTF-8; a text field a
// spreadsheet would run as a formula is quoted as text.
std::string csvField(std::string_view s) {
    return csvTextField(s);
}

std::string pathText(bool long_path) {
    return long_path ? "long" : "short";
}

// The models a column belongs to.
enum ColumnModels : unsigned { kMvxColumn = 1, kP533Column = 2, kBothModels = 3 };

// The row columns shared by CSV and JSON: a number or a text of the row.
struct Column {
    std::string_view name;
    float (*number)(const OutputRow&);
    std::string (*text)(const OutputRow&);
    unsigned models = kBothModels;
};

// The figures only the P.533 model gives (rows without them have none).
const P533Figures& p533Of(const OutputRow& r) {
    static const P533Figures none;
    return r.p533 ? *r.p533 : none;
}

constexpr std::string_view column(Figure f) {
    return figureInfo(f).csv_column;
}

// clang-format off
constexpr Column kRowColumns[] = {
    {"month",                    [](const OutputRow& r) { return static_cast<float>(r.month); }, nullptr},
    {"time_utc",                 nullptr, [](const OutputRow& r) { return clockText(r.time); }},
    {"freq_mhz",                 [](const OutputRow& r) { return r.row.FREQ; }, nullptr},
    {"mode",                     [](const OutputRow& r) { return r.row.ROWNUMBER; }, nullptr},
    {column(Figure::Hops),       nullptr, [](const OutputRow& r) { return r.row.HOPTEXT; }},
    {column(Figure::NoiseDbw),   [](const OutputRow& r) { return r.row.NOISEBW; }, nullptr},
    {column(Figure::Dbuv),       [](const OutputRow& r) { return r.row.DBUV; }, nullptr},
    {column(Figure::SignalDbw),  [](const OutputRow& r) { return r.row.SIGDBW; }, nullptr},
    {column(Figure::Snr),        [](const OutputRow& r) { return r.row.SNR; }, nullptr},
    {column(Figure::SigRel),     [](const OutputRow& r) { return r.row.SIGREL; }, nullptr, kMvxColumn},
    {column(Figure::PathRel),    [](const OutputRow& r) { return r.row.PATHREL; }, nullptr, kMvxColumn},
    {column(Figure::TotRel),     [](const OutputRow& r) { return r.row.TOTREL; }, nullptr},
    {column(Figure::Angle),      [](const OutputRow& r) { return r.row.ELE; }, nullptr},
    {column(Figure::SMeter),     nullptr, [](const OutputRow& r) { return smeterText(r.row.DBUV); }},
    {column(Figure::Mufo),       [](const OutputRow& r) { return r.row.MUFO; }, nullptr},
    {column(Figure::Delay),      [](const OutputRow& r) { return r.row.MSDEL; }, nullptr, kMvxColumn},
    {column(Figure::Gain),       [](const OutputRow& r) { return r.row.GAINSUM; }, nullptr, kMvxColumn},
    {"p533_mode",                nullptr, [](const OutputRow& r) { return p533Of(r).mode; }, kP533Column},
    {"p533_field_dbuvm",         [](const OutputRow& r) { return p533Of(r).field_dbuvm; }, nullptr, kP533Column},
    {"p533_bmuf_mhz",            [](const OutputRow& r) { return p533Of(r).basic_muf_mhz; }, nullptr, kP533Column},
    {"p533_muf10_mhz",           [](const OutputRow& r) { return p533Of(r).muf10_mhz; }, nullptr, kP533Column},
    {"p533_muf90_mhz",           [](const OutputRow& r) { return p533Of(r).muf90_mhz; }, nullptr, kP533Column},
    {"p533_snr_upper_db",        [](const OutputRow& r) { return p533Of(r).snr_upper_db; }, nullptr, kP533Column},
    {"p533_snr_lower_db",        [](const OutputRow& r) { return p533Of(r).snr_lower_db; }, nullptr, kP533Column},
};

unsigned modelColumns(const RunInfo& run) {
    return run.model == Model::P533 ? kP533Column : kMvxColumn;
}
// clang-format on

// The first columns say where a row is (month, time, frequency); the next is
// the mode, "none" in the row of an hour and frequency without one, whose
// figures are then empty (CSV) or null (JSON).
constexpr std::size_t kModeColumn = 3;
constexpr std::string_view kNoMode = "none";

std::string num(float v) {
    return fileNum(v);
}

// ---- JSON ----

void stationJson(JsonWriter& w, const StationInfo& s) {
    w.beginObject();
    w.key("name").string(s.name);
    w.key("lat").number(s.lat_deg);
    w.key("lon").number(s.lon_east_deg);
    w.key("antenna").string(s.antenna);
    w.key("gain_dbi").number(s.gain_dbi);
    w.key("noise").integer(s.noise);
    w.endObject();
}

void modesJson(JsonWriter& w, const ModeChoice& m) {
    using Layout = JsonWriter::Layout;
    w.beginObject(Layout::Inline);
    switch (m.kind) {
        case ModeChoice::Kind::Count:
            w.key("kind").string("count").key("count").integer(m.count);
            break;
        case ModeChoice::Kind::SingleE:
            w.key("kind").string("single_e");
            break;
        case ModeChoice::Kind::HopList:
            w.key("kind").string("hops").key("hops").beginArray(Layout::Inline);
            for (const HopCombination& h : m.hops) {
                w.beginObject(Layout::Inline);
                w.key("f").integer(h.f_hops).key("e").integer(h.e_hops);
                w.endObject();
            }
            w.endArray();
            break;
    }
    w.endObject();
}

}  // namespace

std::string clockText(float hhmm) {
    const double h = std::floor(static_cast<double>(hhmm));
    const long minutes = std::lround((static_cast<double>(hhmm) - h) * 100.0);
    const long hours = static_cast<long>(h);
    if (hours >= 0 && hours < 100 && minutes >= 0 && minutes < 100) {
        // Two digits each, as below, without the formatter (a table has
        // hundreds of times).
        const char text[] = {
            static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10), ':',
            static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10)};
        return std::string(text, sizeof text);
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", static_cast<long>(h), minutes);
    return buf;
}

std::string csvText(const RunInfo& run, const std::vector<OutputRow>& rows) {
    std::string out;
    const unsigned model = modelColumns(run);
    for (const Column& c : kRowColumns)
        if (c.models & model) out += std::string(c.name) + ",";
    out += "tx_name,tx_lat_deg,tx_lon_deg,rx_name,rx_lat_deg,rx_lon_deg,path\n";
    const std::string stations = csvField(run.tx.name) + "," + num(run.tx.lat_deg) + "," +
                                 num(run.tx.lon_east_deg) + "," + csvField(run.rx.name) + "," +
                                 num(run.rx.lat_deg) + "," + num(run.rx.lon_east_deg) + "," +
                                 pathText(run.long_path);
    for (const OutputRow& r : rows) {
        for (std::size_t i = 0; i < std::size(kRowColumns); ++i) {
            const Column& c = kRowColumns[i];
            if (!(c.models & model)) continue;
            if (r.no_mode && i >= kModeColumn) {
                out += std::string(i == kModeColumn ? kNoMode : "") + ",";
                continue;
            }
            out += (c.number ? num(c.number(r)) : csvField(c.text(r))) + ",";
        }
        out += stations + "\n";
    }
    return out;
}

std::string jsonText(const RunInfo& run, const std::vector<OutputRow>& rows) {
    using Layout = JsonWriter::Layout;
    std::string out;
    // A row takes about 330 bytes: room made once.
    out.reserve(2048 + 352 * rows.size());
    JsonWriter w(out);
    w.beginObject();
    w.key("program").string("hfp_predict");
    w.key("version").string(programVersion());
    w.key("inputs").beginObject();
    w.key("tx");
    stationJson(w, run.tx);
    w.key("rx");
    stationJson(w, run.rx);
    w.key("path").string(pathText(run.long_path));
    w.key("distance_km").number(run.distance_km);
    w.key("bearing_deg").number(run.bearing_deg);
    w.key("back_bearing_deg").number(run.back_bearing_deg);
    w.key("ssn").number(run.ssn);
    w.key("sfn").number(run.sfn);
    w.key("power_kw").number(run.power_kw);
    w.key("bandwidth_hz").number(run.bandwidth_hz);
    w.key("snr_db").number(run.snr_db);
    w.key("min_elevation_deg").number(run.min_elevation_deg);
    w.key("f2_height_km").number(run.f2_height_km);
    w.key("e_height_km").number(run.e_height_km);
    w.key("freqs_mhz").beginArray(Layout::Inline);
    for (float f : run.freqs_mhz) w.number(f);
    w.endArray();
    w.key("months").beginArray(Layout::Inline);
    for (int m : run.months) w.integer(m);
    w.endArray();
    // Always the list of times; without --hours those of the 24-hour table,
    // which "form" says.
    w.key("times_utc").beginArray(Layout::Inline);
    for (float t : runTimes(run)) w.string(clockText(t));
    w.endArray();
    w.key("form").string(run.times ? "times" : "24-hour table");
    w.key("modes");
    modesJson(w, run.modes);
    w.key("model").string(modelName(run.model));
    w.endObject();
    w.key("rows").beginArray();
    std::vector<JsonWriter::Name> names;
    names.reserve(std::size(kRowColumns));
    for (const Column& c : kRowColumns) names.emplace_back(c.name);
    for (const OutputRow& r : rows) {
        w.beginObject(Layout::Inline);
        for (std::size_t k = 0; k < std::size(kRowColumns); ++k) {
            const Column& c = kRowColumns[k];
            if (!(c.models & modelColumns(run))) continue;
            w.key(names[k]);
            if (r.no_mode && k >= kModeColumn) {
                if (k == kModeColumn) {
                    w.string(kNoMode);
                } else {
                    w.null();
                }
            } else if (c.number) {
                w.number(c.number(r));
            } else {
                w.string(c.text(r));
            }
        }
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return out;
}

}  // namespace mvx::predict
