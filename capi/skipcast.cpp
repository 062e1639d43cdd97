// The C interface of skipcast.h: a context of options and places checked as
// they are set, over the prediction of capi/bridge.h.
#include "capi/include/skipcast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capi/bridge.h"
#include "formats/ham_tables.h"
#include "formats/table_output.h"
#include "geometry/sun.h"
#include "hf/ham_views.h"
#include "hf/options.h"
#include "hf/places.h"
#include "inputs/location_files.h"
#include "platform/files.h"
#include "reports/smeter.h"
#include "text/utf8.h"

#define SKIPCAST_API extern "C" __attribute__((visibility("default")))

namespace {

using namespace mvx::predict;

// The options as set: the long name without "--" and the value, if any.
using OptionList = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A location file as loaded for the places, and what it was asked for as.
struct LoadedLocations {
    std::optional<std::string> given;  // the "locations" option; none: the settings'
    std::optional<std::string> file;   // the file read; none: the delivered one
    Places places;
};

}  // namespace

struct skipcast {
    std::optional<ContextDefaults> defaults;
    std::string open_failure;  // why there are no defaults
    OptionList options;
    std::optional<LoadedLocations> loaded;
    std::vector<OutputRow> rows;
    RunInfo run;
    bool predicted = false;
    std::string csv;
    // The table of a prediction with "best" or "to" set, instead of rows.
    std::optional<BestTable> best;
    std::optional<ToTable> to;
    // The last failure; reading the rows may fail too, through a const context.
    mutable int status = SKIPCAST_OK;
    mutable std::string error;
};

namespace {

constexpr const char* kNoContext = "no context (skipcast_open ran out of memory)";

struct LibraryOption {
    std::string_view name;
    int group;  // options of one group are one choice: 0 none
};

// hfp_predict's prediction options; the rest of its options are its own.
constexpr LibraryOption kOptions[] = {
    {"tx", 0},
    {"rx", 0},
    {"path", 0},
    {"month", 0},
    {"hours", 0},
    {"freqs", 0},
    {"ssn", 1},
    {"sfn", 1},
    {"power", 0},
    {"tx-antenna", 0},
    {"rx-antenna", 0},
    {"tx-gain", 0},
    {"rx-gain", 0},
    {"tx-noise", 0},
    {"rx-noise", 0},
    {"bandwidth", 0},
    {"snr", 0},
    {"modes", 2},
    {"hops", 2},
    {"single-e", 2},
    {"min-elevation", 0},
    {"f2-height", 0},
    {"e-height", 0},
    {"figures", 0},
    {"figure", 0},
    {"locations", 0},
    {"mode", 0},
    {"model", 0},
    // The operator's tables instead of rows: one choice.
    {"best", 3},
    {"to", 3},
};
constexpr std::string_view kProgramOnly[] = {
    "format", "output", "help", "version", "map", "grid", "projection", "jobs", "mark",
    "page-links",
    // hfp_predict's files: the home station and the solar cache.
    "station", "save-station", "update-solar", "year"};

const LibraryOption* findOption(std::string_view name) {
    for (const LibraryOption& o : kOptions)
        if (o.name == name) return &o;
    return nullptr;
}

int failWith(const skipcast* sc, int status, const std::string& message) {
    sc->status = status;
    try {
        sc->error = mvx::oneLine(message);
    } catch (const std::bad_alloc&) {
        sc->status = SKIPCAST_ERR_MEMORY;
        sc->error = "out of memory";  // short enough to need no allocation
    }
    return sc->status;
}

// The body of a call, with every C++ exception turned into a status.
template <typename Body>
int guarded(const skipcast* sc, Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return failWith(sc, SKIPCAST_ERR_MEMORY, "out of memory");
    } catch (const std::exception& e) {
        return failWith(sc, SKIPCAST_ERR_PREDICT, e.what());
    } catch (...) {
        return failWith(sc, SKIPCAST_ERR_PREDICT, "an unexpected failure");
    }
}

std::string argOf(const std::string& name, const std::optional<std::string>& value) {
    return "--" + name + (value ? "=" + *value : std::string());
}

// The options as hfp_predict -f csv takes them, checked with its rules.
// "figure" and "figures" belong to formats the rows are not, so they are
// checked on their own and left out.
Result<Options> checkedOptions(const OptionList& list) {
    std::vector<std::string> args;
    for (const auto& [name, value] : list) {
        // Alone, so that no option after it is taken for its value.
        if (!value)
            if (Result<Options> r = parseOptions({"--format=csv", argOf(name, value)}); !r)
                return r.failure();
        if (name == "figure" || name == "figures") {
            std::vector<std::string> alone{argOf(name, value)};
            if (name == "figure") alone.emplace_back("--format=svg");
            if (Result<Options> r = parseOptions(alone); !r) return r.failure();
            continue;
        }
        args.push_back(argOf(name, value));
    }
    args.emplace_back("--format=csv");
    return parseOptions(args);
}

// A gain alone goes with the settings' antenna, which must then be G.
std::optional<std::string> gainAgainstSettings(const Options& o, const ContextDefaults& d) {
    if (o.tx.gain_dbi && !o.tx.antenna && d.tx_antenna != "G")
        return "--tx-gain applies only to antenna G, and the settings have " + d.tx_antenna;
    if (o.rx.gain_dbi && !o.rx.antenna && d.rx_antenna != "G")
        return "--rx-gain applies only to antenna G, and the settings have " + d.rx_antenna;
    return std::nullopt;
}

Result<LoadedLocations> loadFor(const std::optional<std::string>& given,
                                const std::string& default_file) {
    LoadedLocations l;
    l.given = given;
    if (given) {
        l.file = given;
    } else if (mvx::fileExists(default_file)) {
        l.file = default_file;
    }
    Result<Locations> r = locationsFor(given, default_file);
    if (!r) return r.failure();
    l.places = Places(std::move(*r));
    return l;
}

// Sets, replaces or (value_set false) unsets one option, leaving the
// context as it was unless everything checks.
int change(skipcast* sc, const char* name, const char* value, bool value_set) {
    if (!name) return failWith(sc, SKIPCAST_ERR_OPTION, "no option name");
    const std::string n = name;
    const LibraryOption* info = findOption(n);
    if (!info) {
        if (n == "settings")
            return failWith(sc, SKIPCAST_ERR_OPTION, "--settings is given to skipcast_open");
        if (std::find(std::begin(kProgramOnly), std::end(kProgramOnly), n) !=
            std::end(kProgramOnly))
            return failWith(sc, SKIPCAST_ERR_OPTION,
                            "--" + n +
                                " is not an option of the library: its rows are those of "
                                "hfp_predict --format csv");
        return failWith(sc, SKIPCAST_ERR_OPTION, "unknown option \"" + n + "\"");
    }
    OptionList candidate = sc->options;
    std::erase_if(candidate, [&](const auto& o) {
        const LibraryOption* other = findOption(o.first);
        return o.first == n || (info->group != 0 && other->group == info->group);
    });
    if (value_set)
        candidate.emplace_back(n, value ? std::optional<std::string>(value) : std::nullopt);

    const bool is_place = n == "tx" || n == "rx";
    Result<Options> o = checkedOptions(candidate);
    if (!o) return failWith(sc, is_place ? SKIPCAST_ERR_PLACE : SKIPCAST_ERR_OPTION, o.error());
    if (o->ssn_auto)
        return failWith(sc, SKIPCAST_ERR_OPTION,
                        "--ssn auto reads hfp_predict's cached solar tables; give a number");
    if (sc->defaults)
        if (std::optional<std::string> e = gainAgainstSettings(*o, *sc->defaults))
            return failWith(sc, SKIPCAST_ERR_OPTION, *e);

    // A place is checked against the location file it will be predicted
    // with; another location file checks both places again.
    std::optional<LoadedLocations> fresh;
    if (is_place || n == "locations") {
        const std::string default_file = sc->defaults ? sc->defaults->location_file : "";
        const struct {
            const char* name;
            const std::optional<std::string>& place;
        } sides[] = {{"tx", o->tx.place}, {"rx", o->rx.place}};
        for (const auto& side : sides) {
            if (!side.place || (is_place && n != side.name)) continue;
            const LoadedLocations* in = nullptr;
            if (needsLocations(*side.place)) {
                if (sc->loaded && sc->loaded->given == o->locations) {
                    in = &*sc->loaded;
                } else {
                    if (!fresh) {
                        Result<LoadedLocations> l = loadFor(o->locations, default_file);
                        if (!l) return failWith(sc, SKIPCAST_ERR_PLACE, l.error());
                        fresh = std::move(*l);
                    }
                    in = &*fresh;
                }
            }
            Result<Place> p =
                in ? in->places.resolve(*side.place) : parsePlace(*side.place, nullptr);
            if (!p)
                return failWith(sc, SKIPCAST_ERR_PLACE,
                                "--" + std::string(side.name) + ": " + p.error());
        }
    }
    sc->options = std::move(candidate);
    if (fresh) sc->loaded = std::move(fresh);
    return SKIPCAST_OK;
}

void copyText(char* to, std::size_t size, const std::string& from) {
    const std::size_t n = std::min(size - 1, from.size());
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

}  // namespace

SKIPCAST_API skipcast* skipcast_open(const char* settings_path) {
    auto* sc = new (std::nothrow) skipcast;
    if (!sc) return nullptr;
    const int status = guarded(sc, [&]() -> int {
        Result<ContextDefaults> d =
            openDefaults(settings_path ? std::optional<std::string>(settings_path) : std::nullopt);
        if (!d) {
            sc->open_failure = mvx::oneLine(d.error());
            return failWith(sc, SKIPCAST_ERR_SETTINGS, d.error());
        }
        sc->defaults = std::move(*d);
        return SKIPCAST_OK;
    });
    if (status == SKIPCAST_ERR_MEMORY) {
        delete sc;
        return nullptr;
    }
    if (status != SKIPCAST_OK && sc->open_failure.empty()) sc->open_failure = sc->error;
    return sc;
}

SKIPCAST_API void skipcast_free(skipcast* sc) {
    delete sc;
}

SKIPCAST_API int skipcast_status(const skipcast* sc) {
    return sc ? sc->status : SKIPCAST_ERR_MEMORY;
}

SKIPCAST_API const char* skipcast_error(const skipcast* sc) {
    return sc ? sc->error.c_str() : kNoContext;
}

SKIPCAST_API int skipcast_set(skipcast* sc, const char* name, const char* value) {
    if (!sc) return SKIPCAST_ERR_MEMORY;
    return guarded(sc, [&] { return change(sc, name, value, true); });
}

SKIPCAST_API int skipcast_unset(skipcast* sc, const char* name) {
    if (!sc) return SKIPCAST_ERR_MEMORY;
    return guarded(sc, [&] { return change(sc, name, nullptr, false); });
}

SKIPCAST_API int skipcast_set_tx(skipcast* sc, const char* place) {
    return skipcast_set(sc, "tx", place);
}

SKIPCAST_API int skipcast_set_rx(skipcast* sc, const char* place) {
    return skipcast_set(sc, "rx", place);
}

SKIPCAST_API int skipcast_predict(skipcast* sc) {
    if (!sc) return SKIPCAST_ERR_MEMORY;
    sc->predicted = false;
    sc->rows.clear();
    sc->csv.clear();
    sc->best.reset();
    sc->to.reset();
    return guarded(sc, [&]() -> int {
        if (!sc->defaults) return failWith(sc, SKIPCAST_ERR_SETTINGS, sc->open_failure);
        Result<Options> o = checkedOptions(sc->options);
        if (!o) return failWith(sc, SKIPCAST_ERR_OPTION, o.error());
        // The places were checked against the file loaded for them: predict
        // over it, read once.
        static const Places kNoFile;
        // The destinations of "to" are the location file's.
        if (o->to && !(sc->loaded && sc->loaded->given == o->locations)) {
            Result<LoadedLocations> l = loadFor(o->locations, sc->defaults->location_file);
            if (!l) return failWith(sc, SKIPCAST_ERR_PLACE, l.error());
            sc->loaded = std::move(*l);
        }
        const bool loaded = sc->loaded && sc->loaded->given == o->locations;
        if (o->best || o->to) {
            Viewed v = predictView(*o, *sc->defaults, loaded ? sc->loaded->places : kNoFile);
            if (v.status != SKIPCAST_OK) return failWith(sc, v.status, v.message);
            sc->best = std::move(v.best);
            sc->to = std::move(v.to);
            sc->predicted = true;
            return SKIPCAST_OK;
        }
        Predicted p = predictRows(*o, *sc->defaults, loaded ? sc->loaded->places : kNoFile);
        if (p.status != SKIPCAST_OK) return failWith(sc, p.status, p.message);
        sc->rows = std::move(p.prediction.rows);
        sc->run = std::move(p.prediction.run);
        sc->predicted = true;
        return SKIPCAST_OK;
    });
}

SKIPCAST_API size_t skipcast_row_count(const skipcast* sc) {
    return sc ? sc->rows.size() : 0;
}

SKIPCAST_API int skipcast_get_row(const skipcast* sc, size_t index, skipcast_row* row) {
    if (!sc) return SKIPCAST_ERR_MEMORY;
    return guarded(sc, [&]() -> int {
        if (!row) return failWith(sc, SKIPCAST_ERR_RANGE, "no row to copy into (row is NULL)");
        if (!sc->predicted || sc->rows.empty())
            return failWith(sc, SKIPCAST_ERR_RANGE, "no rows: skipcast_predict has not succeeded");
        if (index >= sc->rows.size())
            return failWith(sc, SKIPCAST_ERR_RANGE,
                            "row " + std::to_string(index) + " is past the rows 0 to " +
                                std::to_string(sc->rows.size() - 1));
        const OutputRow& r = sc->rows[index];
        const std::string clock = clockText(r.time);
        *row = skipcast_row{};
        row->month = r.month;
        row->hour = std::stoi(clock.substr(0, 2));
        row->minute = std::stoi(clock.substr(3, 2));
        row->freq_mhz = r.row.FREQ;
        if (r.no_mode) {
            // As the CSV's empty figures: no number, mode 0, texts empty.
            const double none = std::nan("");
            row->noise_dbw = row->signal_dbuv = row->signal_dbw = row->snr_db = none;
            row->sigrel_pct = row->pathrel_pct = row->totrel_pct = row->takeoff_deg = none;
            row->mufo_mhz = row->delay_ms = row->gain_dbi = none;
            return SKIPCAST_OK;
        }
        row->mode = static_cast<int>(r.row.ROWNUMBER);
        copyText(row->hops, sizeof row->hops, r.row.HOPTEXT);
        row->noise_dbw = r.row.NOISEBW;
        row->signal_dbuv = r.row.DBUV;
        row->signal_dbw = r.row.SIGDBW;
        row->snr_db = r.row.SNR;
        row->sigrel_pct = r.row.SIGREL;
        row->pathrel_pct = r.row.PATHREL;
        row->totrel_pct = r.row.TOTREL;
        row->takeoff_deg = r.row.ELE;
        copyText(row->smeter, sizeof row->smeter, mvx::smeterText(r.row.DBUV));
        row->mufo_mhz = r.row.MUFO;
        row->delay_ms = r.row.MSDEL;
        row->gain_dbi = r.row.GAINSUM;
        if (sc->run.model == mvx::predict::Model::P533) {
            // Figures the method does not give, as the CSV leaves them out.
            row->sigrel_pct = row->pathrel_pct = row->delay_ms = row->gain_dbi = std::nan("");
        }
        return SKIPCAST_OK;
    });
}

SKIPCAST_API const char* skipcast_csv(skipcast* sc) {
    if (!sc) return "";
    const int status = guarded(sc, [&]() -> int {
        if (sc->best) {
            sc->csv = bestCsv(*sc->best);
        } else if (sc->to) {
            sc->csv = toCsv(*sc->to);
        } else {
            sc->csv = sc->predicted ? csvText(sc->run, sc->rows) : std::string();
        }
        return SKIPCAST_OK;
    });
    if (status != SKIPCAST_OK) sc->csv.clear();
    return sc->csv.c_str();
}

namespace {

double orNan(const std::optional<float>& v) {
    return v ? static_cast<double>(*v) : std::nan("");
}

void splitClock(float time, int& hour, int& minute) {
    const std::string clock = clockText(time);
    hour = std::stoi(clock.substr(0, 2));
    minute = std::stoi(clock.substr(3, 2));
}

std::size_t toCount(const ToTable& t) {
    return t.rows.size() * t.times.size() * t.bands_mhz.size();
}

}  // namespace

SKIPCAST_API size_t skipcast_best_count(const skipcast* sc) {
    return sc && sc->best ? sc->best->hours.size() : 0;
}

SKIPCAST_API int skipcast_get_best(const skipcast* sc, size_t index, skipcast_best_row* row) {
    if (!sc) return SKIPCAST_ERR_MEMORY;
    return guarded(sc, [&]() -> int {
        if (!row) return failWith(sc, SKIPCAST_ERR_RANGE, "no row to copy into (row is NULL)");
        if (!sc->best)
            return failWith(sc, SKIPCAST_ERR_RANGE,
                            "no best rows: skipcast_predict with \"best\" has not succeeded");
        if (index >= sc->best->hours.size())
            return failWith(sc, SKIPCAST_ERR_RANGE,
                            "row " + std::to_string(index) + " is past the rows 0 to " +
                                std::to_string(sc->best->hours.size() - 1));
        const BestHour& h = sc->best->hours[index];
        *row = skipcast_best_row{};
        row->month = sc->best->month;
        splitClock(h.time, row->hour, row->minute);
        row->muf_mhz = orNan(h.muf_mhz);
        row->fot_mhz = orNan(h.fot_mhz);
        const double none = std::nan("");
        row->band_mhz = row->totrel_pct = row->snr_db = row->takeoff_deg = none;
        row->pathrel_pct = row->sigrel_pct = row->signal_dbuv = none;
        if (!h.best) return SKIPCAST_OK;
        const mvx::PredictionRow& r = *h.best;
        row->band_mhz = r.FREQ;
        copyText(row->hops, sizeof row->hops, r.HOPTEXT);
        row->totrel_pct = r.TOTREL;
        row->snr_db = r.SNR;
        row->takeoff_deg = r.ELE;
        if (sc->best->run.model != mvx::predict::Model::P533) {
            row->pathrel_pct = r.PATHREL;
            row->sigrel_pct = r.SIGREL;
        }
        row->signal_dbuv = r.DBUV;
        return SKIPCAST_OK;
    });
}

SKIPCAST_API size_t skipcast_to_count(const skipcast* sc) {
    return sc && sc->to ? toCount(*sc->to) : 0;
}

SKIPCAST_API int skipcast_get_to(const skipcast* sc, size_t index, skipcast_to_cell* cell) {
    if (!sc) return SKIPCAST_ERR_MEMORY;
    return guarded(sc, [&]() -> int {
        if (!cell) return failWith(sc, SKIPCAST_ERR_RANGE, "no cell to copy into (cell is NULL)");
        if (!sc->to)
            return failWith(sc, SKIPCAST_ERR_RANGE,
                            "no cells: skipcast_predict with \"to\" has not succeeded");
        const ToTable& t = *sc->to;
        if (index >= toCount(t))
            return failWith(sc, SKIPCAST_ERR_RANGE,
                            "cell " + std::to_string(index) + " is past the cells 0 to " +
                                std::to_string(toCount(t) - 1));
        // In the CSV's order: destination, time, band.
        const std::size_t bands = t.bands_mhz.size();
        const std::size_t per_dest = t.times.size() * bands;
        const ToRow& dest = t.rows[index / per_dest];
        const std::size_t time = index % per_dest / bands, band = index % bands;
        *cell = skipcast_to_cell{};
        copyText(cell->destination, sizeof cell->destination, mvx::utf8Text(dest.destination.name));
        cell->lat_deg = dest.destination.lat_deg;
        cell->lon_deg = dest.destination.lon_east_deg;
        cell->distance_km = dest.distance_km;
        cell->month = t.month;
        splitClock(t.times[time], cell->hour, cell->minute);
        cell->band_mhz = t.bands_mhz[band];
        const std::optional<mvx::PredictionRow>& r = dest.cells[time][band];
        if (!r) {
            const double none = std::nan("");
            cell->totrel_pct = cell->snr_db = cell->pathrel_pct = cell->takeoff_deg = none;
            return SKIPCAST_OK;
        }
        cell->mode = 1;
        copyText(cell->hops, sizeof cell->hops, r->HOPTEXT);
        cell->totrel_pct = r->TOTREL;
        cell->snr_db = r->SNR;
        cell->pathrel_pct = t.run.model == mvx::predict::Model::P533 ? std::nan("") : r->PATHREL;
        cell->takeoff_deg = r->ELE;
        return SKIPCAST_OK;
    });
}

SKIPCAST_API int skipcast_subsolar(int year, int month, int day, double hour_utc, double* lat_deg,
                                   double* lon_deg) {
    // The date is checked here: the formulas take any numbers.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (!lat_deg || !lon_deg || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] - (month == 2 && !leap ? 1 : 0) || !(hour_utc >= 0) ||
        !(hour_utc < 24))
        return SKIPCAST_ERR_RANGE;
    const mvx::SubsolarPoint p = mvx::subsolarPoint(year, month, day, hour_utc);
    *lat_deg = p.lat_deg;
    *lon_deg = p.lon_east_deg;
    return SKIPCAST_OK;
}
