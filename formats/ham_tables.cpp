#include "formats/ham_tables.h"

#include <array>
#include <cmath>

#include "formats/json_writer.h"
#include "formats/table_output.h"
#include "text/numtext.h"
#include "text/utf8.h"

namespace mvx::predict {

namespace {

// With the point and nine bands of four, 80 columns.
constexpr std::size_t kNameWidth = 30;

std::string num(float v) {
    return decimalText(v);
}

// `s` in a field of `width` characters (UTF-8 counted by code points),
// cut to fit; left or right aligned.
std::string field(const std::string& s, std::size_t width, bool right = false) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size() && count < width; ++count) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0) {
            len = 4;
        } else if (c >= 0xE0) {
            len = 3;
        } else if (c >= 0xC0) {
            len = 2;
        }
        out += s.substr(i, len);
        i += len;
    }
    const std::string pad(width - count, ' ');
    return right ? pad + out : out + pad;
}

// Right aligned in `width`, never cut.
std::string padded(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string whole(float v, std::size_t width) {
    const float r = std::round(v);
    return padded(num(r == 0 ? 0.0f : r), width);
}

// "21.0", "7.5": one decimal always.
std::string tenths(double v) {
    const long t = std::lround(std::fabs(v) * 10);
    return std::string(v < 0 && t != 0 ? "-" : "") + std::to_string(t / 10) + "." +
           std::to_string(t % 10);
}

std::string oneDecimal(float v, std::size_t width) {
    return padded(tenths(v), width);
}

std::string degrees(double lat, double lon_east) {
    return padded(tenths(std::fabs(lat)), 4) + (lat < 0 ? "S " : "N ") +
           padded(tenths(std::fabs(lon_east)), 5) + (lon_east < 0 ? "W" : "E");
}

}  // namespace

std::string pointText(double lat_deg, double lon_east_deg) {
    return tenths(std::fabs(lat_deg)) + (lat_deg < 0 ? "S " : "N ") +
           tenths(std::fabs(lon_east_deg)) + (lon_east_deg < 0 ? "W" : "E");
}

namespace {

std::string station(const StationInfo& s) {
    return utf8Text(s.name) + " " + degrees(s.lat_deg, s.lon_east_deg);
}

std::string runLine(const RunInfo& run) {
    return "SSN " + num(run.ssn) + ", " + num(run.power_kw) + " kW, " + num(run.bandwidth_hz) +
           " Hz, required S/N " + num(run.snr_db) + " dB\n";
}

bool isP533(const RunInfo& run) {
    return run.model == Model::P533;
}

std::string modesLine(const RunInfo& run) {
    // The method gives one mode per time and band: no choice among modes.
    if (isP533(run)) return "Model p533: the method's dominant mode of each band\n";
    std::string n =
        run.modes.kind == ModeChoice::Kind::Count
            ? std::to_string(run.modes.count) + " modes"
            : std::string(run.modes.kind == ModeChoice::Kind::SingleE ? "single E" : "the hops");
    return "Best of " + n + " found: " + std::string(kBestOfModesRule) + "\n";
}

void stationJson(JsonWriter& w, const StationInfo& s) {
    w.beginObject(JsonWriter::Layout::Inline);
    w.key("name").string(s.name);
    w.key("lat").number(s.lat_deg);
    w.key("lon").number(s.lon_east_deg);
    w.endObject();
}

void inputsJson(JsonWriter& w, const RunInfo& run, int month) {
    using Layout = JsonWriter::Layout;
    w.key("program").string("hfp_predict");
    w.key("version").string(programVersion());
    w.key("inputs").beginObject();
    w.key("tx");
    stationJson(w, run.tx);
    w.key("month").integer(month);
    w.key("ssn").number(run.ssn);
    w.key("power_kw").number(run.power_kw);
    w.key("bandwidth_hz").number(run.bandwidth_hz);
    w.key("snr_db").number(run.snr_db);
    w.key("bands_mhz").beginArray(Layout::Inline);
    for (float f : run.freqs_mhz) w.number(f);
    w.endArray();
    w.key("times_utc").beginArray(Layout::Inline);
    for (float t : runTimes(run)) w.string(clockText(t));
    w.endArray();
    w.key("rule").string(kBestOfModesRule);
    w.key("model").string(modelName(run.model));
    w.endObject();
}

// The bands' header: wavelengths over the frequencies.
std::string bandHeads(const std::vector<float>& bands, std::size_t width) {
    std::string out;
    for (float b : bands) out += field(std::string(bandName(b)), width, true);
    return out;
}

std::string cell(const std::optional<PredictionRow>& r, std::size_t width) {
    return r ? whole(r->TOTREL, width) : field("-", width, true);
}

}  // namespace

std::string_view bandName(float mhz) {
    static constexpr std::array<std::pair<float, std::string_view>, 9> kNames = {{
        {1.8f, "160m"},
        {3.5f, "80m"},
        {7.0f, "40m"},
        {10.1f, "30m"},
        {14.0f, "20m"},
        {18.1f, "17m"},
        {21.0f, "15m"},
        {24.9f, "12m"},
        {28.0f, "10m"},
    }};
    for (const auto& [f, name] : kNames)
        if (f == mhz) return name;
    return "";
}

std::string_view monthName(int month) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : "?";
}

// ---- --best ----

std::string bestText(const BestTable& t) {
    std::string out = "Best band per hour, " + std::string(monthName(t.month)) + "\n";
    out += "From " + station(t.run.tx) + "\n";
    out += "To   " + station(t.run.rx) + ", " + whole(t.run.distance_km, 1) + " km\n";
    out += runLine(t.run);
    out += modesLine(t.run);
    out += "FOT = 0.85 x MUF; the best band has the highest total reliability\n\n";
    // The mvx model's path and signal reliabilities; the method has neither.
    const bool mvx = !isP533(t.run);
    out += mvx ? "UTC     MUF   FOT  Band       Mode  %TOT   S/N  ELE  %PATH  %SIG  dBuV\n"
               : "UTC     MUF   FOT  Band       Mode  %TOT   S/N  ELE  dBuV\n";
    for (const BestHour& h : t.hours) {
        out += clockText(h.time);
        out += h.muf_mhz ? oneDecimal(*h.muf_mhz, 6) : field("-", 6, true);
        out += h.fot_mhz ? oneDecimal(*h.fot_mhz, 6) : field("-", 6, true);
        if (!h.best) {
            out += "  no band open\n";
            continue;
        }
        const PredictionRow& r = *h.best;
        out += "  " + field(oneDecimal(r.FREQ, 4) + " " + std::string(bandName(r.FREQ)), 9);
        out += field(utf8Text(r.HOPTEXT), 6, true);
        out += whole(r.TOTREL, 6) + whole(r.SNR, 6) + whole(r.ELE, 5);
        if (mvx) out += whole(r.PATHREL, 7) + whole(r.SIGREL, 6);
        out += whole(r.DBUV, 6) + "\n";
    }
    return out;
}

std::string bestCsv(const BestTable& t) {
    const bool mvx = !isP533(t.run);
    std::string out = "month,time_utc,muf_mhz,fot_mhz,band_mhz,hops,totrel_pct,snr_db,takeoff_deg,";
    out += mvx ? "pathrel_pct,sigrel_pct,signal_dbuv\n" : "signal_dbuv\n";
    for (const BestHour& h : t.hours) {
        out += std::to_string(t.month) + "," + clockText(h.time) + ",";
        out += (h.muf_mhz ? num(*h.muf_mhz) : "") + "," + (h.fot_mhz ? num(*h.fot_mhz) : "") + ",";
        if (!h.best) {
            out += mvx ? ",none,,,,,,\n" : ",none,,,,\n";
            continue;
        }
        const PredictionRow& r = *h.best;
        out += num(r.FREQ) + "," + csvTextField(r.HOPTEXT) + "," + num(r.TOTREL) + "," +
               num(r.SNR) + "," + num(r.ELE) + ",";
        if (mvx) out += num(r.PATHREL) + "," + num(r.SIGREL) + ",";
        out += num(r.DBUV) + "\n";
    }
    return out;
}

std::string bestJson(const BestTable& t) {
    using Layout = JsonWriter::Layout;
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    inputsJson(w, t.run, t.month);
    w.key("rx");
    stationJson(w, t.run.rx);
    w.key("distance_km").number(t.run.distance_km);
    w.key("hours").beginArray();
    for (const BestHour& h : t.hours) {
        w.beginObject(Layout::Inline);
        w.key("time_utc").string(clockText(h.time));
        w.key("muf_mhz");
        h.muf_mhz ? w.number(*h.muf_mhz) : w.null();
        w.key("fot_mhz");
        h.fot_mhz ? w.number(*h.fot_mhz) : w.null();
        if (h.best) {
            const PredictionRow& r = *h.best;
            w.key("band_mhz").number(r.FREQ);
            w.key("hops").string(r.HOPTEXT);
            w.key("totrel_pct").number(r.TOTREL);
            w.key("snr_db").number(r.SNR);
            w.key("takeoff_deg").number(r.ELE);
            if (!isP533(t.run)) {
                w.key("pathrel_pct").number(r.PATHREL);
                w.key("sigrel_pct").number(r.SIGREL);
            }
            w.key("signal_dbuv").number(r.DBUV);
        } else {
            w.key("band_mhz").null();
            w.key("hops").string("none");
        }
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return out;
}

// ---- --to ----

std::string toText(const ToTable& t) {
    std::string out = "Total reliability (%) per band, " + std::string(monthName(t.month));
    if (t.times.size() == 1) out += " " + clockText(t.times.front()) + " UTC";
    out += "\nFrom " + station(t.run.tx) + "\n";
    out += runLine(t.run);
    out += modesLine(t.run);
    out += "- no mode; each destination at the point shown\n\n";
    constexpr std::size_t kCell = 5;
    if (t.times.size() == 1) {
        out += field("Destination", kNameWidth) + " " + field("Point", 13) +
               bandHeads(t.bands_mhz, kCell - 1) + "\n";
        for (const ToRow& r : t.rows) {
            out += field(utf8Text(r.destination.name), kNameWidth) + " " +
                   degrees(r.destination.lat_deg, r.destination.lon_east_deg);
            for (const std::optional<PredictionRow>& c : r.cells.front()) out += cell(c, kCell - 1);
            out += "\n";
        }
        return out;
    }
    for (const ToRow& r : t.rows) {
        out += utf8Text(r.destination.name) + " at " +
               degrees(r.destination.lat_deg, r.destination.lon_east_deg) + ", " +
               whole(r.distance_km, 1) + " km\n";
        out += "UTC  " + bandHeads(t.bands_mhz, kCell) + "\n";
        for (std::size_t i = 0; i < t.times.size(); ++i) {
            out += clockText(t.times[i]);
            for (const std::optional<PredictionRow>& c : r.cells[i]) out += cell(c, kCell);
            out += "\n";
        }
        out += "\n";
    }
    out.pop_back();
    return out;
}

std::string toCsv(const ToTable& t) {
    const bool mvx = !isP533(t.run);
    std::string out =
        "month,time_utc,destination,lat_deg,lon_deg,distance_km,band_mhz,hops,totrel_pct,snr_db,";
    out += mvx ? "pathrel_pct,takeoff_deg\n" : "takeoff_deg\n";
    for (const ToRow& r : t.rows) {
        const std::string where =
            csvTextField(r.destination.name) + "," + fileNumDouble(r.destination.lat_deg) + "," +
            fileNumDouble(r.destination.lon_east_deg) + "," + num(r.distance_km) + ",";
        for (std::size_t i = 0; i < t.times.size(); ++i) {
            for (std::size_t j = 0; j < t.bands_mhz.size(); ++j) {
                out += std::to_string(t.month) + "," + clockText(t.times[i]) + "," + where +
                       num(t.bands_mhz[j]) + ",";
                const std::optional<PredictionRow>& c = r.cells[i][j];
                if (!c) {
                    out += mvx ? "none,,,,\n" : "none,,,\n";
                    continue;
                }
                out += csvTextField(c->HOPTEXT) + "," + num(c->TOTREL) + "," + num(c->SNR) + ",";
                if (mvx) out += num(c->PATHREL) + ",";
                out += num(c->ELE) + "\n";
            }
        }
    }
    return out;
}

std::string toJson(const ToTable& t) {
    using Layout = JsonWriter::Layout;
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    inputsJson(w, t.run, t.month);
    w.key("destinations").beginArray();
    for (const ToRow& r : t.rows) {
        w.beginObject();
        w.key("name").string(r.destination.name);
        w.key("lat").shortest(r.destination.lat_deg);
        w.key("lon").shortest(r.destination.lon_east_deg);
        w.key("entries").integer(r.destination.entries);
        w.key("distance_km").number(r.distance_km);
        w.key("bearing_deg").number(r.bearing_deg);
        w.key("hours").beginArray();
        for (std::size_t i = 0; i < t.times.size(); ++i) {
            w.beginObject(Layout::Inline);
            w.key("time_utc").string(clockText(t.times[i]));
            const auto figure = [&](std::string_view name, auto get) {
                w.key(name).beginArray(Layout::Inline);
                for (const std::optional<PredictionRow>& c : r.cells[i]) {
                    if (c) {
                        get(*c);
                    } else {
                        w.null();
                    }
                }
                w.endArray();
            };
            figure("totrel_pct", [&](const PredictionRow& c) { w.number(c.TOTREL); });
            figure("snr_db", [&](const PredictionRow& c) { w.number(c.SNR); });
            figure("hops", [&](const PredictionRow& c) { w.string(c.HOPTEXT); });
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return out;
}

}  // namespace mvx::predict
