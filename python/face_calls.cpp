#include "python/face_calls.h"

#include <utility>

#include "hf/build.h"
#include "hf/defaults.h"
#include "hf/options.h"
#include "hf/places.h"
#include "hf/predict.h"
#include "hf/request.h"
#include "inputs/face_inputs.h"
#include "platform/worker_pool.h"
#include "text/utf8.h"

namespace mvx::predict::python {

namespace {

Refused refused(Refusal kind, std::string message) {
    return {kind, std::move(message)};
}

Result<Options> optionsOf(std::vector<std::string> args, std::initializer_list<const char*> more) {
    args.insert(args.end(), more.begin(), more.end());
    Result<Options> o = parseOptions(args);
    if (o && o->ssn_auto)
        return Failure{"--ssn auto reads hfp_predict's cached solar tables; give a number"};
    return o;
}

// Everything a run starts from, each step refusing with its own kind: the
// settings, the location file, the places, then the builder's rules.
struct Started {
    Refused refused;
    std::optional<Defaults> defaults;
    std::optional<Request> request;
    std::optional<Built> built;
};

Started start(const Options& o) {
    Started s;
    Result<Defaults> d = defaultsFor(o.settings);
    if (!d) {
        s.refused = refused(Refusal::Settings, d.error());
        return s;
    }
    Result<Places> places = placesFor(o);
    if (!places) {
        s.refused = refused(Refusal::Settings, places.error());
        return s;
    }
    Result<Request> r = requestOf(o, *places);
    if (!r) {
        s.refused = refused(Refusal::Place, r.error());
        return s;
    }
    Result<Built> b = build(*r, *d, RunForm::SingleTime);
    if (!b) {
        s.refused = refused(Refusal::Option, b.error());
        return s;
    }
    s.defaults = std::move(*d);
    s.request = std::move(*r);
    s.built = std::move(*b);
    return s;
}

// A view's refusal after its options: a place or destination, the
// prediction itself, else the builder's rules.
Refused viewRefused(const std::string& message) {
    if (message.starts_with("--tx") || message.starts_with("--rx") || message.starts_with("--to"))
        return refused(Refusal::Place, message);
    if (message.starts_with("the prediction failed")) return refused(Refusal::Predict, message);
    return refused(Refusal::Option, message);
}

template <typename Call, typename Make>
Call view(const std::vector<std::string>& args, std::initializer_list<const char*> more,
          Make make) {
    Call out;
    Result<Options> o = optionsOf(args, more);
    if (!o) {
        out.refused = refused(Refusal::Option, o.error());
        return out;
    }
    Result<Defaults> d = defaultsFor(o->settings);
    if (!d) {
        out.refused = refused(Refusal::Settings, d.error());
        return out;
    }
    Result<Places> places = placesFor(*o);
    if (!places) {
        out.refused = refused(Refusal::Settings, places.error());
        return out;
    }
    auto t = make(*o, *d, *places);
    if (!t) {
        out.refused = viewRefused(t.error());
        return out;
    }
    out.table = std::move(*t);
    return out;
}

}  // namespace

BestCall best(const std::vector<std::string>& args) {
    return view<BestCall>(
        args, {"--best", "--format", "csv"},
        [](const Options& o, const Defaults& d, const Places& p) { return bestTable(o, d, p); });
}

ToCall to(const std::vector<std::string>& args) {
    return view<ToCall>(args, {"--format", "csv"},
                        [](const Options& o, const Defaults& d, const Places& p) {
                            if (!o.times) return Result<ToTable>(Failure{"to() needs its hours"});
                            return toTable(o, d, p, 0);
                        });
}

RowsCall rows(const std::vector<std::string>& args) {
    RowsCall out;
    // The single-time form of every mode row, as -f csv gives it.
    Result<Options> o = optionsOf(args, {"--format", "csv"});
    if (!o) {
        out.refused = refused(Refusal::Option, o.error());
        return out;
    }
    Started s = start(*o);
    if (!s.refused.ok()) {
        out.refused = std::move(s.refused);
        return out;
    }
    Result<Prediction> p = predict(*s.request, *s.defaults, RunForm::SingleTime);
    if (!p) {
        out.refused = refused(Refusal::Predict, p.error());
        return out;
    }
    out.run = std::move(p->run);
    out.rows = std::move(p->rows);
    return out;
}

CoverageCall coverage(const std::vector<std::string>& args) {
    CoverageCall out;
    Result<Options> o = optionsOf(args, {"--map", "--format", "csv"});
    if (!o) {
        out.refused = refused(Refusal::Option, o.error());
        return out;
    }
    // The module always names the time and frequency: no clock is read here.
    if (!o->times || !o->freqs) {
        out.refused = refused(Refusal::Option, "a map needs its --hours and --freqs");
        return out;
    }
    const Figure figure = o->figure.value_or(kDefaultPictureFigure);
    if (figure == Figure::Hops) {
        out.refused = refused(Refusal::Option, "hops are not a number to colour");
        return out;
    }
    // The base input as hfp_predict --map forms it from the transmitter.
    Started s = start(*o);
    if (!s.refused.ok()) {
        out.refused = std::move(s.refused);
        return out;
    }
    const PredictionInput& base = s.built->in;
    if (base.NMONTHS != 1) {
        out.refused = refused(Refusal::Option, "a map is for one month: give one --month");
        return out;
    }
    const MapOrigin origin = mapOrigin(*s.request, *s.defaults);
    MapSetup setup;
    setup.tx_lat_deg = origin.tx_lat_deg;
    setup.tx_lon_west_deg = origin.tx_lon_west_deg;
    setup.long_path = origin.long_path;
    setup.min_elevation_deg = origin.min_elevation_deg;
    setup.figure = figure;
    setup.modes = o->modes && o->modes->kind == ModeChoice::Kind::Count ? o->modes->count
                                                                        : kDefaultPictureModes;
    setup.model = o->model;
    ThreadPool pool(o->jobs.value_or(0));
    Result<MapValues> values =
        computeMap(base, setup, MapGrid::withStep(o->grid_deg.value_or(kDefaultGridDeg)), pool);
    if (!values) {
        out.refused = refused(Refusal::Predict, values.error());
        return out;
    }
    out.run = std::move(s.built->run);
    out.values = std::move(*values);
    return out;
}

PlaceCall place(const std::string& text, const std::optional<std::string>& settings,
                const std::optional<std::string>& locations) {
    PlaceCall out;
    Options o;
    o.settings = settings;
    o.locations = locations;
    o.tx.place = text;
    // The settings are read as a prediction would, so a damaged file is
    // refused the same way here.
    if (Result<Defaults> d = defaultsFor(settings); !d) {
        out.refused = refused(Refusal::Settings, d.error());
        return out;
    }
    Result<Places> places = placesFor(o);
    if (!places) {
        out.refused = refused(Refusal::Settings, places.error());
        return out;
    }
    Result<Place> p = places->resolve(text);
    if (!p) {
        out.refused = refused(Refusal::Place, p.error());
        return out;
    }
    out.name = utf8Text(p->name);
    out.lat_deg = p->lat_deg;
    out.lon_east_deg = p->lonEastDeg();
    return out;
}

}  // namespace mvx::predict::python
