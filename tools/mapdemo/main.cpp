// hfp_mapdemo: a coverage map of the delivered station (East Coast (USA),
// June, SSN 100, dipoles, 0.1 kW, 3000 Hz, minimum elevation 3 degrees) with
// the map options of hfp_predict:
//   hfp_mapdemo [--grid DEG] [--projection azimuthal|world] [--figure NAME]
//               [--hours H,H-H] [--freqs MHZ,...|bands] [--jobs N]
//               [--mark PLACES] [--locations FILE] [--path short|long]
//               [--format png|svg|pdf|csv|json] [-o FILE]
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/prediction_input.h"
#include "geometry/presets.h"
#include "model/field_strength.h"
#include "predict/map_run.h"
#include "predict/places.h"

using namespace mvx;
using namespace mvx::predict;

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "hfp_mapdemo: %s\n", message.c_str());
    return 2;
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        out.push_back(
            s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

}  // namespace

int run(int argc, char** argv) {
    MapRequest r;
    std::vector<float> hours = {14};
    std::vector<float> freqs = {14};
    std::string figure = "snr", locations_path, marks;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return fail("option " + a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--grid") {
            Result<double> g = parseGridStep(v);
            if (!g) return fail(g.error());
            r.grid = MapGrid::withStep(*g);
        } else if (a == "--projection") {
            Result<Projection> p = parseProjection(v);
            if (!p) return fail(p.error());
            r.projection = *p;
        } else if (a == "--jobs") {
            Result<int> j = parseJobs(v);
            if (!j) return fail(j.error());
            r.setup.jobs = *j;
        } else if (a == "--figure") {
            figure = v;
        } else if (a == "--hours") {
            hours.clear();
            for (const std::string& item : split(v)) {
                const std::size_t dash = item.find('-');
                if (dash == std::string::npos) {
                    hours.push_back(std::stof(item));
                } else {
                    for (int h = std::stoi(item.substr(0, dash));
                         h <= std::stoi(item.substr(dash + 1)); ++h)
                        hours.push_back(static_cast<float>(h));
                }
            }
        } else if (a == "--freqs") {
            freqs.clear();
            if (v == "bands") {
                freqs = allBandsMhz();
            } else {
                for (const std::string& item : split(v)) freqs.push_back(std::stof(item));
            }
        } else if (a == "--mark") {
            marks = v;
        } else if (a == "--locations") {
            locations_path = v;
        } else if (a == "--path") {
            r.setup.long_path = v == "long";
        } else if (a == "--format") {
            r.format = v == "svg"    ? MapFormat::Svg
                       : v == "pdf"  ? MapFormat::Pdf
                       : v == "csv"  ? MapFormat::Csv
                       : v == "json" ? MapFormat::Json
                                     : MapFormat::Png;
        } else if (a == "-o") {
            r.output = v;
        } else {
            return fail("unknown option " + a);
        }
    }
    const std::vector<std::pair<std::string, Figure>> figures = {
        {"snr", Figure::Snr},       {"totrel", Figure::TotRel}, {"dbuv", Figure::Dbuv},
        {"smeter", Figure::SMeter}, {"mufo", Figure::Mufo},     {"angle", Figure::Angle}};
    bool known = false;
    for (const auto& [name, f] : figures)
        if (name == figure) r.setup.figure = f, known = true;
    if (!known) return fail("unknown figure " + figure);
    if (hours.empty() || hours.size() > 50 || freqs.empty() || freqs.size() > 9)
        return fail("1 to 50 hours and 1 to 9 frequencies");

    // The delivered station as the settings files give it.
    const Preset& tx = presetNumber(4);
    r.setup.tx_lat_deg = tx.lat;
    r.setup.tx_lon_west_deg = tx.lon;
    r.setup.min_elevation_deg = 3;
    PredictionInput base;
    base.SSN = 100;
    base.HF2 = base.SSN / 2 + 275;
    base.HE = 115;
    base.ANTTX = "D";
    base.ANTRX = "D";
    base.BW = 3000;
    base.SNRREQ = 0;
    base.RXNOISECODE = 2;
    base.TXPWRDBK = powerDbk(0.1f);
    base.MONTHS[1] = 6;
    base.NMONTHS = 1;
    for (std::size_t i = 0; i < hours.size(); ++i) base.TIMES[static_cast<int>(i) + 1] = hours[i];
    base.NTIMES = static_cast<float>(hours.size());
    for (std::size_t j = 0; j < freqs.size(); ++j) base.FREQ[static_cast<int>(j) + 1] = freqs[j];
    base.NFREQ = static_cast<float>(freqs.size());

    RunInfo run;
    run.tx.name = std::string(tx.name);
    run.tx.lat_deg = tx.lat;
    run.tx.lon_east_deg = tx.lon == 0 ? 0.0f : -tx.lon;
    run.tx.antenna = "D";
    run.rx.antenna = "D";
    run.long_path = r.setup.long_path;
    run.ssn = 100;
    run.sfn = 145.45f;
    run.power_kw = 0.1f;
    run.bandwidth_hz = 3000;
    run.snr_db = 0;
    run.min_elevation_deg = 3;
    run.f2_height_km = base.HF2;
    run.e_height_km = 115;
    run.freqs_mhz = freqs;
    run.months = {6};

    if (!marks.empty()) {
        Result<std::vector<std::string>> names = parseMarks(marks);
        if (!names) return fail(names.error());
        std::vector<LocationRecord> locations;
        if (!locations_path.empty()) {
            Result<std::vector<LocationRecord>> l = loadLocations(locations_path);
            if (!l) return fail(l.error());
            locations = std::move(*l);
        }
        Result<std::vector<MapMark>> m =
            resolveMarks(*names, locations_path.empty() ? nullptr : &locations);
        if (!m) return fail(m.error());
        r.marks = std::move(*m);
    }

    Result<std::vector<OutputFile>> files = runMap(r, base, run);
    if (!files) return fail(files.error());
    Result<bool> written = writeOutputs(*files);
    if (!written) return fail(written.error());
    return 0;
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(std::string("a value that is not a number (") + e.what() + ")");
    }
}
