#include "tools/d1score/d1_score.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/engine.h"
#include "engine/station_path.h"
#include "geometry/geomagnetic.h"
#include "geometry/longitude.h"
#include "hf/build.h"
#include "p533/path_field.h"

namespace mvx::d1 {
namespace {

constexpr double kRad = std::numbers::pi / 180;
constexpr float kMinElevationDeg = 3;
constexpr float kEHeightKm = 115;

// Keeps the first row of every hour of the one frequency; the summary's
// search hands on one mode per frequency, so there is no other.
class FirstCellSink : public NullRowSink {
  public:
    DayPrediction day;
    void SUMCELL(const RowContext&, int it, int, const PredictionRow& row) override {
        auto& cell = day[static_cast<std::size_t>(it - 1)];
        if (!cell) cell = HourPrediction{row.fieldDbuvm, row.HOPTEXT};
    }
};

double wrapLongitude(double lon) {
    while (lon > 180) lon -= 360;
    while (lon <= -180) lon += 360;
    return lon;
}

struct Bin {
    std::string label;
    double lo, hi;
};

std::vector<Bin> edgesToBins(const std::vector<double>& edges) {
    std::vector<Bin> bins;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%g-%g", edges[i], edges[i + 1]);
        bins.push_back({text, edges[i], edges[i + 1]});
    }
    return bins;
}

// Index of the bin of v (lo < v <= hi, the first bin also from its lo), or -1.
int binOf(const std::vector<Bin>& bins, double v) {
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const bool above = i == 0 ? v >= bins[i].lo : v > bins[i].lo;
        if (above && v <= bins[i].hi) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

GeoPoint pathMidpoint(const CircuitMonth& c) {
    const double lat1 = c.txLat * kRad, lat2 = c.rxLat * kRad;
    const double lon1 = eastFromWest(c.txLon) * kRad, lon2 = eastFromWest(c.rxLon) * kRad;
    const double bx = std::cos(lat2) * std::cos(lon2 - lon1);
    const double by = std::cos(lat2) * std::sin(lon2 - lon1);
    const double lat =
        std::atan2(std::sin(lat1) + std::sin(lat2), std::hypot(std::cos(lat1) + bx, by));
    const double lon = lon1 + std::atan2(by, std::cos(lat1) + bx);
    GeoPoint m{lat / kRad, wrapLongitude(lon / kRad)};
    if (c.longPath()) m = {-m.lat, wrapLongitude(m.lonEast + 180)};
    return m;
}

double geomagneticLatitude(const GeoPoint& p) {
    return geomagneticLatDeg(p.lat, p.lonEast);
}

Season seasonAt(double lat, int month) {
    const int m = lat < 0 ? (month + 5) % 12 + 1 : month;
    if (m >= 3 && m <= 4) return Season::Spring;
    if (m >= 5 && m <= 8) return Season::Summer;
    if (m >= 9 && m <= 10) return Season::Autumn;
    return Season::Winter;
}

const char* seasonName(Season s) {
    switch (s) {
        case Season::Winter:
            return "winter";
        case Season::Spring:
            return "spring";
        case Season::Summer:
            return "summer";
        case Season::Autumn:
            return "autumn";
    }
    return "";
}

double localTime(double utc_hours, double lon_east) {
    double t = std::fmod(utc_hours + lon_east / 15, 24.0);
    if (t < 0) t += 24;
    return t;
}

PredictionInput d1Input(const CircuitMonth& c) {
    using namespace mvx::predict;
    // 1 kW from and into isotropic antennas; the noise figures do not enter
    // the field strength, they only have to be valid.
    Defaults d;
    d.tx = {c.txName, c.txLat, c.txLon, "I", 0, 2};
    d.rx = {c.rxName, c.rxLat, c.rxLon, "I", 0, 2};
    d.long_path = c.longPath();
    d.power_kw = 1;
    d.power_dbk = 0;
    d.bandwidth_hz = 3000;
    d.snr_db = 10;
    d.e_height_km = kEHeightKm;
    d.min_elevation_deg = kMinElevationDeg;
    d.month = static_cast<float>(c.month);
    d.freqs_mhz = {c.freqMhz};
    d.display_types[1] = 1;
    d.display_count = 1;
    // The sunspot number as entered: the F2 height follows from it.
    Request r;
    r.ssn = static_cast<float>(c.ssn);
    // The summary form's search: the first mode per frequency, no E-only walks.
    Result<PredictionInput> in = buildInput(r, d, RunForm::Summary);
    // Values of a parsed file always build.
    if (!in) throw std::runtime_error(in.error());
    in->fileRows = false;  // no summary file
    return std::move(*in);
}

DayPrediction predictCircuitMonth(const CircuitMonth& c) {
    const PredictionInput in = d1Input(c);
    PredictionState st;
    FirstCellSink sink;
    runPrediction(in, st, sink);
    // The summary's hour h sits at time index h + 1; column k holds hour k mod 24.
    DayPrediction byColumn;
    for (int k = 1; k <= 24; ++k) byColumn[k - 1] = sink.day[utcHourOfColumn(k)];
    return byColumn;
}

DayPrediction predictCircuitMonthP533(const CircuitMonth& c) {
    p533::Circuit circuit;
    circuit.tx_lat_deg = c.txLat;
    circuit.tx_lon_east_deg = eastFromWest(c.txLon);
    circuit.rx_lat_deg = c.rxLat;
    circuit.rx_lon_east_deg = eastFromWest(c.rxLon);
    circuit.long_path = c.longPath();
    circuit.month = c.month;
    circuit.ssn = c.ssn;
    circuit.tx_power_dbw = 30;  // 1 kW
    circuit.min_elevation_deg = kMinElevationDeg;
    const p533::PathSetup path(circuit);
    DayPrediction byColumn;
    for (int k = 1; k <= 24; ++k) {
        const p533::PathField f = path.at(utcHourOfColumn(k), c.freqMhz);
        byColumn[k - 1] = HourPrediction{static_cast<float>(f.field_dbuvm), f.mode};
    }
    return byColumn;
}

std::vector<MeasuredHour> predictAll(const std::vector<CircuitMonth>& rows, unsigned threads,
                                     Model model) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads =
        std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(rows.size(), 1)));
    std::vector<DayPrediction> days(rows.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> errors(threads);
    const auto work = [&](unsigned t) {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < rows.size();)
                days[i] = model == Model::P533 ? predictCircuitMonthP533(rows[i])
                                               : predictCircuitMonth(rows[i]);
        } catch (...) {
            errors[t] = std::current_exception();
            next = rows.size();
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (auto& th : pool) th.join();
    for (const auto& e : errors)
        if (e) std::rethrow_exception(e);

    std::vector<MeasuredHour> hours;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int k = 1; k <= 24; ++k) {
            const auto& m = rows[i].hourly[k - 1];
            if (m) hours.push_back({static_cast<int>(i), k, *m, days[i][k - 1]});
        }
    }
    return hours;
}

double Tally::mean() const {
    return count ? sum / count : std::nan("");
}

double Tally::sd() const {
    if (!count) return std::nan("");
    const double m = mean();
    return std::sqrt(std::max(0.0, sumSquares / count - m * m));
}

double Tally::rms() const {
    return count ? std::sqrt(sumSquares / count) : std::nan("");
}

std::vector<BinLine> statistics(const std::vector<CircuitMonth>& rows,
                                const std::vector<MeasuredHour>& hours) {
    struct Group {
        std::string name;
        std::vector<Bin> bins;
        std::function<double(const CircuitMonth&, const GeoPoint&, int column)> value;
    };
    std::vector<Bin> seasons;
    for (const Season s : {Season::Winter, Season::Spring, Season::Summer, Season::Autumn}) {
        const double v = static_cast<double>(s);
        seasons.push_back({seasonName(s), v - 0.5, v + 0.5});
    }
    const std::vector<Group> groups = {
        {"frequency MHz", edgesToBins({2, 5, 10, 15, 30}),
         [](const CircuitMonth& c, const GeoPoint&, int) { return double(c.freqMhz); }},
        {"distance km",
         edgesToBins(
             {0, 1000, 2000, 3000, 4000, 5000, 7000, 9000, 12000, 15000, 18000, 22000, 40000}),
         [](const CircuitMonth& c, const GeoPoint&, int) { return double(c.distanceKm); }},
        {"geomagnetic latitude of the midpoint, |deg|", edgesToBins({0, 20, 40, 60, 90}),
         [](const CircuitMonth&, const GeoPoint& m, int) {
             return std::fabs(geomagneticLatitude(m));
         }},
        {"SSN", edgesToBins({0, 15, 45, 75, 105, 150, 300}),
         [](const CircuitMonth& c, const GeoPoint&, int) { return double(c.ssn); }},
        {"season at the midpoint", seasons,
         [](const CircuitMonth& c, const GeoPoint& m, int) {
             return static_cast<double>(seasonAt(m.lat, c.month));
         }},
        {"local time at the midpoint, h", edgesToBins({0, 4, 8, 12, 16, 20, 24}),
         [](const CircuitMonth&, const GeoPoint& m, int column) {
             return localTime(utcHourOfColumn(column), m.lonEast);
         }},
    };

    std::vector<BinLine> lines;
    lines.push_back({"all", "all hours", {}});
    std::vector<std::size_t> first;  // line of each group's first bin
    for (const Group& g : groups) {
        first.push_back(lines.size());
        for (const Bin& b : g.bins) lines.push_back({g.name, b.label, {}});
    }
    std::vector<GeoPoint> mid(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) mid[i] = pathMidpoint(rows[i]);

    for (const MeasuredHour& h : hours) {
        const CircuitMonth& c = rows[static_cast<std::size_t>(h.row)];
        const auto count = [&](Tally& t) {
            if (h.predicted)
                t.add(double(h.predicted->fieldDbuvm) - h.measured);
            else
                ++t.noMode;
        };
        count(lines[0].tally);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const int b = binOf(groups[g].bins, groups[g].value(c, mid[h.row], h.column));
            if (b >= 0) count(lines[first[g] + static_cast<std::size_t>(b)].tally);
        }
    }
    return lines;
}

std::string formatStatistics(const std::vector<BinLine>& lines) {
    std::string out = "Predicted minus measured field strength, dB(uV/m)\n";
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-16s %7s %8s %8s %8s %8s\n", "", "count", "mean", "sd", "rms",
                  "no mode");
    out += buf;
    std::string group;
    for (const BinLine& l : lines) {
        if (l.group != group && l.group != "all") {
            out += l.group + "\n";
        }
        group = l.group;
        const Tally& t = l.tally;
        const std::string label = l.group == "all" ? l.label : "  " + l.label;
        if (t.count)
            std::snprintf(buf, sizeof buf, "%-16s %7ld %8.2f %8.2f %8.2f %8ld\n", label.c_str(),
                          t.count, t.mean(), t.sd(), t.rms(), t.noMode);
        else
            std::snprintf(buf, sizeof buf, "%-16s %7ld %8s %8s %8s %8ld\n", label.c_str(), t.count,
                          "-", "-", "-", t.noMode);
        out += buf;
    }
    return out;
}

std::string formatHours(const std::vector<CircuitMonth>& rows,
                        const std::vector<MeasuredHour>& hours) {
    std::string out = "id,year,month,hour_utc,freq_mhz,distance_km,measured,predicted,mode\n";
    char buf[160];
    for (const MeasuredHour& h : hours) {
        if (!h.predicted) continue;
        const CircuitMonth& c = rows[static_cast<std::size_t>(h.row)];
        std::snprintf(buf, sizeof buf, "%d,%02d,%d,%d,%g,%d,%d,%.2f,%s\n", c.id, c.year, c.month,
                      utcHourOfColumn(h.column), double(c.freqMhz), c.distanceKm, h.measured,
                      double(h.predicted->fieldDbuvm), h.predicted->mode.c_str());
        out += buf;
    }
    return out;
}

}  // namespace mvx::d1
