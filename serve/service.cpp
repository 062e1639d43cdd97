/*
 * Turns query parameters into command-line option texts, parses them and answers with a JSON or
 * PNG body. Predictions, maps and views share one path: optionTexts, parseOptions, the solar
 * index, the server's limits, then the computation; a refusal on the way returns early as an error
 * reply. Point predictions and views wait for a permit of running_, while maps use map_pool_ and a
 * cache of finished replies. Defaults and places are const after start, so requests on several
 * threads read them without a lock. requestStarted and requestEnded must be paired, since idleFor
 * relies on the in-flight count.
 */
#include "serve/service.h"

#include <ctime>
#include <exception>
#include <set>

#include "base/file_names.h"
#include "base/version.h"
#include "cli/map_run.h"
#include "cli/point_run.h"
#include "formats/json_writer.h"
#include "geometry/presets.h"
#include "hf/build.h"
#include "hf/options.h"
#include "hf/predict.h"
#include "hf/request.h"
#include "inputs/face_inputs.h"
#include "inputs/location_files.h"
#include "serve/views.h"

namespace mvx::serve {

using predict::Failure;
using predict::Options;
using predict::Result;

namespace {

// How a query parameter becomes an option of the command line.
enum class Kind { Value, Flag, MapValue, ToValue, Refused };

struct Parameter {
    std::string_view name;
    Kind kind;
};

// The list of what a query may name: an option without a row here is refused as unknown, so a new
// command-line option stays out of reach until it gets one. Refused rows change only the message,
// which then says that the server does not take the option.
constexpr Parameter kParameters[] = {
    {"tx", Kind::Value},
    {"rx", Kind::Value},
    {"path", Kind::Value},
    {"month", Kind::Value},
    {"hours", Kind::Value},
    {"freqs", Kind::Value},
    {"ssn", Kind::Value},
    {"sfn", Kind::Value},
    {"power", Kind::Value},
    {"tx-antenna", Kind::Value},
    {"rx-antenna", Kind::Value},
    {"tx-gain", Kind::Value},
    {"rx-gain", Kind::Value},
    {"tx-noise", Kind::Value},
    {"rx-noise", Kind::Value},
    {"bandwidth", Kind::Value},
    {"snr", Kind::Value},
    {"modes", Kind::Value},
    {"hops", Kind::Value},
    {"min-elevation", Kind::Value},
    {"f2-height", Kind::Value},
    {"e-height", Kind::Value},
    {"figures", Kind::Value},
    {"figure", Kind::Value},
    {"single-e", Kind::Flag},
    {"mode", Kind::Value},
    {"model", Kind::Value},
    {"grid", Kind::MapValue},
    {"projection", Kind::MapValue},
    {"mark", Kind::MapValue},
    {"year", Kind::Value},
    {"to", Kind::ToValue},
    // Files, threads and the program's own switches stay the server's.
    {"settings", Kind::Refused},
    {"locations", Kind::Refused},
    {"output", Kind::Refused},
    {"jobs", Kind::Refused},
    {"map", Kind::Refused},
    {"station", Kind::Refused},
    {"save-station", Kind::Refused},
    {"update-solar", Kind::Refused},
    {"help", Kind::Refused},
    {"version", Kind::Refused},
};

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid; null means an unknown name.
const Parameter* parameterNamed(std::string_view name) {
    for (const Parameter& p : kParameters)
        if (p.name == name) return &p;
    return nullptr;
}

// The parameter's name as the message shows it, any byte made printable.
std::string shown(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be -61 and pass the test for
        // control characters; as unsigned it is 195 and is kept.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += '?';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The one reading of the clock for a map: the UTC hour of a map without hours.
int currentUtcHour() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the local utc, so requests on other threads cannot overwrite it as they could
    // gmtime's shared result. A clock that fails gives hour 0 instead of an error.
    if (now == static_cast<std::time_t>(-1) || ::gmtime_r(&now, &utc) == nullptr) return 0;
    return utc.tm_hour;
}

// The year of an ssn=auto without year, from the clock like the hour.
int currentUtcYear() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (now == static_cast<std::time_t>(-1) || ::gmtime_r(&now, &utc) == nullptr) return 1970;
    // tm_year counts from 1900: 125 means 2025.
    return utc.tm_year + 1900;
}

std::string_view formName(predict::PlaceForm f) {
    switch (f) {
        case predict::PlaceForm::Preset:
            return "preset";
        case predict::PlaceForm::Location:
            return "location";
        case predict::PlaceForm::Locator:
            return "locator";
        // Coordinates leave the switch for the return below it, which also gives a value outside
        // the enum a result. Without a default label, a compiler can warn when a new form has no
        // case.
        case predict::PlaceForm::Coordinates:
            break;
    }
    return "coordinates";
}

void writePlace(predict::JsonWriter& w, const predict::Place& p) {
    w.beginObject(predict::JsonWriter::Layout::Inline);
    w.key("name").string(p.name);
    w.key("lat").number(p.lat_deg);
    // The longitude is taken from lonEastDeg(), not from the lon_deg field that candidatesOf
    // fills; lat_deg is written as stored.
    w.key("lon").number(p.lonEastDeg());
    w.key("form").string(formName(p.form));
    w.endObject();
}

std::string lowered(std::string_view s) {
    std::string out(s);
    // Only ASCII letters change, whatever the locale; the bytes of multi-byte UTF-8 characters
    // pass through, so accented capitals still differ from their small letters.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The candidates of a text that names several places: the presets and the
// countries of the location file whose names hold it, as the face looks
// for them when nothing else fits.
std::vector<predict::Place> candidatesOf(std::string_view text, const predict::Places& places) {
    std::vector<predict::Place> found;
    const std::string part = lowered(text);
    std::set<std::string> seen;
    const auto add = [&](const predict::Place& p) {
        // The size is tested first, so once kMaxPlaceCandidates places are held nothing more is
        // added. A name already in seen is dropped, which keeps the first place of that name.
        if (found.size() < kMaxPlaceCandidates && seen.insert(p.name).second) found.push_back(p);
    };
    // Presets are resolved by their numbers, from 1 to kPresetCount inclusive. They come before
    // the countries, so they take their places under the limit first. An empty text is found in
    // any name and therefore matches them all.
    for (int i = 1; i <= kPresetCount; ++i) {
        Result<predict::Place> p = places.resolve(std::to_string(i));
        if (p && lowered(p->name).find(part) != std::string::npos) add(*p);
    }
    if (const predict::Locations* loc = places.locations()) {
        for (const LocationRecord& r : loc->entries) {
            if (lowered(r.country).find(part) == std::string::npos) continue;
            predict::Place p;
            p.form = predict::PlaceForm::Location;
            // The prefix is part of the name, so two records of one country with different
            // prefixes both stay in the list, while exact repeats are dropped by add.
            p.name = r.country + " (" + r.prefix + ")";
            p.prefix = r.prefix;
            p.lat_deg = static_cast<float>(r.lat_deg);
            p.lon_deg = static_cast<float>(r.lon_deg);
            add(p);
        }
    }
    return found;
}

// What a cached reply counts against kMapCacheBytes: a PNG of 100000 bytes counts 100000 + 9 for
// "image/png" + sizeof(Reply). The fixed part keeps even an empty body from counting as nothing.
std::size_t replyBytes(const Reply& r) {
    return r.body.size() + r.type.size() + sizeof(Reply);
}

// Holds one of the service's prediction permits for a scope.
class Permit {
  public:
    // The constructor takes the permit and the destructor gives it back, so early returns and
    // exceptions release it too. Copying is deleted because a copy would release the same permit
    // twice.
    explicit Permit(FifoPermits& s) : s_(s) { s_.acquire(); }
    ~Permit() { s_.release(); }
    Permit(const Permit&) = delete;
    Permit& operator=(const Permit&) = delete;

  private:
    FifoPermits& s_;
};

}  // namespace

std::string errorBody(std::string_view message) {
    std::string out;
    predict::JsonWriter w(out);
    w.beginObject(predict::JsonWriter::Layout::Inline).key("error").string(message).endObject();
    return out;
}

Reply errorReply(int status, std::string_view message) {
    return Reply{status, "application/json", errorBody(message)};
}

// Keeps the order of the query: tx=A&single-e=1 becomes "--tx", "A", "--single-e". It checks names
// and flag values only; the other values are left to parseOptions. The first refusal ends the loop
// and no partial list is returned.
Result<std::vector<std::string>> optionTexts(const Params& params, bool map) {
    std::vector<std::string> args;
    std::set<std::string> given;
    for (const auto& [name, value] : params) {
        if (name == "format") continue;  // the caller's
        // Tested before the name is looked up, so an unknown name given twice is reported as a
        // repeat. A flag counts as given even when its value is 0.
        if (!given.insert(name).second)
            return Failure{"parameter " + shown(name) + " is given twice"};
        const Parameter* p = parameterNamed(name);
        if (p == nullptr) return Failure{"unknown parameter " + shown(name)};
        switch (p->kind) {
            case Kind::Refused:
                return Failure{"parameter " + shown(name) + " is not taken by the server"};
            case Kind::MapValue:
                if (!map) return Failure{"parameter " + shown(name) + " is for /api/v1/map"};
                [[fallthrough]];
            case Kind::Value:
                args.push_back("--" + name);
                args.push_back(value);
                break;
            // Reached from the routes other than /api/v1/to, since view takes "to" out of the
            // parameters before calling here for that route.
            case Kind::ToValue:
                return Failure{"parameter " + shown(name) + " is for /api/v1/to"};
            case Kind::Flag:
                if (value.empty() || value == "1" || value == "true") {
                    args.push_back("--" + name);
                } else if (value != "0" && value != "false") {
                    // A flag of 0 or false adds no text at all, the same as leaving it out.
                    return Failure{"parameter " + shown(name) + " takes 1, true, 0 or false"};
                }
                break;
        }
    }
    return args;
}

Result<std::unique_ptr<Service>> Service::start(const ServeConfig& config) {
    Result<predict::Defaults> defaults = predict::defaultsFor(config.settings);
    if (!defaults) return defaults.failure();
    Result<predict::Locations> locations =
        predict::locationsFor(config.locations, kDefaultLocationFile);
    if (!locations) return locations.failure();
    // The constructor is private, so std::make_unique could not call it. It runs only after both
    // files are read, so a Service never exists with one of them failed.
    return std::unique_ptr<Service>(new Service(std::move(*defaults),
                                                predict::Places::indexed(std::move(*locations)),
                                                workerCount(config.jobs)));
}

Service::Service(predict::Defaults defaults, predict::Places places, int jobs)
    : defaults_(std::move(defaults)),
      places_(std::move(places)),
      jobs_(jobs),
      running_(jobs),
      map_pool_(jobs),
      maps_(kMapCacheBytes, &replyBytes),
      started_(std::chrono::steady_clock::now()) {}

// The options of a JSON answer as the command line takes them, the solar
// index resolved, and no more times than a request may ask.
Result<Options> Service::jsonOptions(std::vector<std::string> args) const {
    // optionTexts skips "format", so this is the only --format in the list.
    args.push_back("--format");
    args.push_back("json");
    Result<Options> o = predict::parseOptions(args);
    if (o) o = withSolarIndex(std::move(*o), solar_, defaults_, currentUtcYear());
    // Counted after parsing, on the times the text stands for and not on its length: 24 pass, 25
    // are refused. Absent times pass here.
    if (o && o->times && o->times->size() > kMaxHours)
        return Failure{"--hours: at most " + std::to_string(kMaxHours) + " times a request"};
    return o;
}

Reply Service::predict(const Params& params) {
    for (const auto& [name, value] : params)
        if (name == "format" && value != "json")
            return errorReply(400, "parameter \"format\" of /api/v1/predict is json");
    Result<std::vector<std::string>> args = optionTexts(params, false);
    if (!args) return errorReply(400, args.error());
    Result<Options> o = jsonOptions(std::move(*args));
    if (!o) return errorReply(400, o.error());
    if (o->freqs && o->freqs->mhz.size() > kMaxFreqs)
        return errorReply(
            400, "--freqs: at most " + std::to_string(kMaxFreqs) + " frequencies a request");
    if (Result<predict::Done> r = predict::checkFormat(*o); !r) return errorReply(400, r.error());
    Result<predict::Request> request = predict::requestOf(*o, places_);
    if (!request) return errorReply(400, request.error());
    // Taken only after the options and places are accepted, so a request refused for those never
    // waits in the queue. It is held until the function returns, which covers building, predicting
    // and rendering.
    const Permit permit(running_);
    Result<predict::Built> built =
        predict::build(*request, defaults_, predict::formOf(o->format), false);
    if (!built) return errorReply(400, built.error());
    Result<predict::Prediction> p = predict::predict(*built, nullptr);
    if (!p) return errorReply(400, p.error());
    Result<std::string> bytes = predict::renderPrediction(*o, *p);
    if (!bytes) return errorReply(400, bytes.error());
    return Reply{200, "application/json", std::move(*bytes)};
}

Reply Service::map(const Params& params) {
    std::string format = "png";
    for (const auto& [name, value] : params)
        if (name == "format") format = value;
    if (format != "png" && format != "json")
        return errorReply(400, "parameter \"format\" of /api/v1/map is png or json");
    Result<std::vector<std::string>> args = optionTexts(params, true);
    if (!args) return errorReply(400, args.error());
    args->push_back("--map");
    args->push_back("--format");
    args->push_back(format);
    Result<Options> parsed = predict::parseOptions(*args);
    if (parsed) parsed = withSolarIndex(std::move(*parsed), solar_, defaults_, currentUtcYear());
    if (!parsed) return errorReply(400, parsed.error());
    // Read once and used for both the defaults and the cache key, so the two cannot disagree when
    // the hour turns between them.
    const int hour = currentUtcHour();
    const Options o = predict::withMapDefaults(*parsed, hour);
    if (o.times && o.times->size() != 1) return errorReply(400, "--hours: one time a map");
    if (o.freqs && o.freqs->mhz.size() != 1) return errorReply(400, "--freqs: one frequency a map");
    if (o.months.size() > 1) return errorReply(400, "--month: one month a map");
    // The limits here and on the next check are spelled out in their messages, so a change of
    // kMinGridDeg or kMaxMarks needs the text changed as well.
    if (o.grid_deg && *o.grid_deg < kMinGridDeg)
        return errorReply(400, "--grid: at least 1 degree on the server");
    if (o.marks.size() > kMaxMarks) return errorReply(400, "--mark: at most 10 places a map");

    // The key: the options as given, in order, and the hour a map without
    // hours took from the clock.
    std::string key = std::to_string(o.times ? 0 : hour);
    // For tx=A&rx=B this appends --tx, A, --rx, B, --map, --format and png, each after a line end.
    // The format is in the key, so PNG and JSON answers are kept apart; the same options in
    // another order make another entry. Settings and places need no part in it, being fixed for
    // the life of the service.
    for (const std::string& a : *args) {
        key += '\n';
        key += a;
    }
    // ssn=auto by the number it became (the year may come from the clock).
    if (o.ssn_auto && o.ssn) key += "\nssn=" + std::to_string(*o.ssn);
    // A hit skips the place lookup and the computation. The shared pointer keeps the reply alive
    // while it is copied, even if the cache drops it meanwhile.
    if (std::shared_ptr<const Reply> hit = maps_.find(key)) return *hit;

    Result<predict::Request> point = predict::requestOf(o, places_);
    if (!point) return errorReply(400, point.error());
    Result<predict::Built> built = predict::build(*point, defaults_, predict::RunForm::SingleTime);
    if (!built) return errorReply(400, built.error());
    predict::MapRequest request = predict::mapRequestOf(o, *point, defaults_);
    if (!o.marks.empty()) {
        Result<std::vector<predict::MapMark>> marks =
            predict::resolveMarks(o.marks, places_.locations());
        if (!marks) return errorReply(400, marks.error());
        request.marks = std::move(*marks);
    }
    // No permit of running_ is taken for a map; its work is given map_pool_, made with the same
    // number of jobs.
    Result<std::vector<predict::OutputFile>> files =
        predict::runMap(request, built->in, built->run, map_pool_);
    if (!files) return errorReply(400, files.error());
    // The limits above allow one time, one frequency and one month, so another count is the
    // server's error: 500, not 400.
    if (files->size() != 1) return errorReply(500, "a map request made more than one file");
    auto reply = std::make_shared<const Reply>(Reply{
        200, format == "json" ? "application/json" : "image/png", std::move(files->front().bytes)});
    // Errors have returned before this line, so only finished maps are cached. The reply is const
    // because the cache and its readers share it.
    maps_.put(key, reply);
    return *reply;
}

Reply Service::view(const Params& params, bool best) {
    const std::string_view route = best ? "/api/v1/best" : "/api/v1/to";
    Params rest;
    std::optional<std::string> to;
    for (const auto& [name, value] : params) {
        if (name == "format" && value != "json")
            return errorReply(400, "parameter \"format\" of " + std::string(route) + " is json");
        // Taken out here because optionTexts refuses "to". For the best route it stays in rest,
        // and that refusal becomes the answer.
        if (name == "to" && !best) {
            if (to) return errorReply(400, "parameter \"to\" is given twice");
            to = value;
        } else {
            rest.emplace_back(name, value);
        }
    }
    Result<std::vector<std::string>> args = optionTexts(rest, false);
    if (!args) return errorReply(400, args.error());
    if (best) {
        args->push_back("--best");
    } else {
        // The continents when no list is given: the page's matrix.
        args->push_back("--to");
        // Only a missing parameter gives the continents; "to=" with nothing after it passes an
        // empty text on to the parser.
        args->push_back(to.value_or("continents"));
    }
    Result<Options> o = jsonOptions(std::move(*args));
    if (!o) return errorReply(400, o.error());
    const Permit permit(running_);
    Result<std::string> bytes = viewJson(*o, defaults_, places_, currentUtcHour());
    if (!bytes) return errorReply(400, bytes.error());
    return Reply{200, "application/json", std::move(*bytes)};
}

Reply Service::places(const Params& params) const {
    std::optional<std::string> q;
    for (const auto& [name, value] : params) {
        if (name != "q") return errorReply(400, "unknown parameter " + shown(name));
        if (q) return errorReply(400, "parameter \"q\" is given twice");
        q = value;
    }
    if (!q) return errorReply(400, "parameter \"q\" is missing");
    std::vector<predict::Place> found;
    Result<predict::Place> one = places_.resolve(*q);
    if (one) {
        found.push_back(*one);
    } else {
        // Several matches: the list to choose from; anything else is refused.
        found = candidatesOf(*q, places_);
        // A text that fits several places is known only by " places: " in the resolver's message,
        // so rewording that message would turn the list into a 400. With fewer than two candidates
        // there is nothing to choose from, and the resolver's own error is returned.
        if (found.size() < 2 || one.error().find(" places: ") == std::string::npos)
            return errorReply(400, one.error());
    }
    std::string out;
    predict::JsonWriter w(out);
    w.beginObject().key("query").string(*q).key("places").beginArray();
    for (const predict::Place& p : found) writePlace(w, p);
    w.endArray().endObject();
    return Reply{200, "application/json", std::move(out)};
}

void Service::requestStarted() {
    // Raised before the time is stored and lowered only after the answer, so a stop that reads a
    // count of 0 after a short request also sees that request's start time.
    in_flight_.fetch_add(1);
    last_start_.store(std::chrono::steady_clock::now().time_since_epoch().count());
}

void Service::requestEnded() {
    in_flight_.fetch_sub(1);
    // The total grows when an answer is done. The HTTP layer's error handler calls countRequest by
    // itself, so the total also holds refusals that never raised in_flight_.
    countRequest();
}

bool Service::idleFor(std::chrono::milliseconds quiet) const {
    // The count is read before the start time, the reverse of the order requestStarted writes
    // them. With a quiet of 50 ms, a request that began 30 ms ago and has ended still gives false;
    // at 60 ms it gives true.
    if (in_flight_.load() > 0) return false;
    const std::chrono::steady_clock::duration since =
        std::chrono::steady_clock::now().time_since_epoch() -
        std::chrono::steady_clock::duration(last_start_.load());
    return since >= quiet;
}

Reply Service::health() const {
    const auto up = std::chrono::steady_clock::now() - started_;
    std::string out;
    predict::JsonWriter w(out);
    // The HTTP layer calls requestStarted before this runs and counts the request afterwards, so a
    // health request includes itself in in_flight but not in requests: as the first and only
    // request it reports 1 and 0. The uptime is cut to whole seconds, 1.9 s giving 1.
    w.beginObject()
        .key("status")
        .string("ok")
        .key("version")
        .string(kVersion)
        .key("uptime_s")
        .integer(std::chrono::duration_cast<std::chrono::seconds>(up).count())
        .key("requests")
        .integer(static_cast<long long>(requests_.load(std::memory_order_relaxed)))
        .key("in_flight")
        .integer(in_flight_.load())
        .key("jobs")
        .integer(jobs_)
        .key("cached_maps")
        .integer(static_cast<long long>(maps_.size()))
        .endObject();
    return Reply{200, "application/json", std::move(out)};
}

}  // namespace mvx::serve
