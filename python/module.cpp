// skipcast._skipcast: the compiled half of the Python module. It takes option
// texts, runs the prediction with the interpreter's lock released, and hands
// back plain tuples and arrays; skipcast/__init__.py builds the public classes.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "formats/table_output.h"
#include "hf/options.h"
#include "python/face_calls.h"
#include "reports/smeter.h"
#include "text/utf8.h"

namespace py = pybind11;

namespace mvx::predict::python {

namespace {

const char* exceptionName(Refusal kind) {
    switch (kind) {
        case Refusal::Place:
            return "PlaceError";
        case Refusal::Settings:
            return "SettingsError";
        case Refusal::Predict:
            return "PredictError";
        default:
            return "OptionError";
    }
}

// The package's exception for the step that refused, with the message
// hfp_predict prints after its name.
[[noreturn]] void raise(const Refused& r) {
    const py::object type = py::module_::import("skipcast").attr(exceptionName(r.kind));
    PyErr_SetString(type.ptr(), oneLine(r.message).c_str());
    throw py::error_already_set();
}

// A figure as the Python float of its shortest decimal text (14.1, not the
// 14.100000381 of its single-precision value): the same number, as typed.
double asTyped(float v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    double d = static_cast<double>(v);
    std::from_chars(buf, end, d);
    return d;
}

py::object number(float v) {
    return py::float_(asTyped(v));
}

// One row as a tuple in the CSV's column order up to gain_dbi; None for the
// figures of a row without a mode, and in a P.533 row for those the method
// does not give.
py::tuple rowTuple(const OutputRow& r, bool p533) {
    const PredictionRow& p = r.row;
    const py::object none = py::none();
    const bool m = !r.no_mode;
    const bool mvx = m && !p533;
    return py::make_tuple(
        r.month, clockText(r.time), number(p.FREQ),
        m ? py::object(py::int_(static_cast<int>(p.ROWNUMBER))) : none,
        m ? py::object(py::str(p.HOPTEXT)) : none, m ? number(p.NOISEBW) : none,
        m ? number(p.DBUV) : none, m ? number(p.SIGDBW) : none, m ? number(p.SNR) : none,
        mvx ? number(p.SIGREL) : none, mvx ? number(p.PATHREL) : none, m ? number(p.TOTREL) : none,
        m ? number(p.ELE) : none, m ? py::object(py::str(smeterText(p.DBUV))) : none,
        m ? number(p.MUFO) : none, mvx ? number(p.MSDEL) : none, mvx ? number(p.GAINSUM) : none);
}

// What only the P.533 model gives of a row, in the CSV's order; None for a
// row without them.
py::object p533Tuple(const OutputRow& r) {
    if (!r.p533) return py::none();
    const P533Figures& f = *r.p533;
    return py::make_tuple(f.mode, number(f.field_dbuvm), number(f.basic_muf_mhz),
                          number(f.muf10_mhz), number(f.muf90_mhz), number(f.snr_upper_db),
                          number(f.snr_lower_db));
}

py::tuple stationsTuple(const RunInfo& run) {
    return py::make_tuple(run.tx.name, number(run.tx.lat_deg), number(run.tx.lon_east_deg),
                          run.rx.name, number(run.rx.lat_deg), number(run.rx.lon_east_deg),
                          run.long_path ? "long" : "short");
}

py::tuple predictRows(const std::vector<std::string>& args) {
    RowsCall call;
    {
        const py::gil_scoped_release unlocked;
        call = rows(args);
    }
    if (!call.refused.ok()) raise(call.refused);
    py::list out, p533;
    const bool model_p533 = call.run.model == Model::P533;
    for (const OutputRow& r : call.rows) {
        out.append(rowTuple(r, model_p533));
        p533.append(p533Tuple(r));
    }
    return py::make_tuple(out, stationsTuple(call.run), p533);
}

py::tuple coverageMap(const std::vector<std::string>& args) {
    CoverageCall call;
    {
        const py::gil_scoped_release unlocked;
        call = coverage(args);
    }
    if (!call.refused.ok()) raise(call.refused);
    const MapValues& v = call.values;
    const MapGrid& g = v.grid;
    py::array_t<double> values(
        {static_cast<py::ssize_t>(g.rows), static_cast<py::ssize_t>(g.cols)});
    py::array_t<double> lat(g.rows), lon(g.cols);
    auto cells = values.mutable_unchecked<2>();
    const float* slice = v.sliceValues(0);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) cells(r, c) = asTyped(slice[g.index(r, c)]);
    auto lats = lat.mutable_unchecked<1>();
    auto lons = lon.mutable_unchecked<1>();
    for (int r = 0; r < g.rows; ++r) lats(r) = g.latDeg(r);
    for (int c = 0; c < g.cols; ++c) lons(c) = g.lonEastDeg(c);
    return py::make_tuple(values, lat, lon, std::string(figureName(v.figure)), g.step_deg,
                          stationsTuple(call.run), call.run.months.empty() ? 0 : call.run.months[0],
                          clockText(v.times.at(0)), number(v.freqs.at(0)));
}

py::object orNone(const std::optional<float>& v) {
    return v ? number(*v) : py::object(py::none());
}

py::tuple bestTable(const std::vector<std::string>& args) {
    BestCall call;
    {
        const py::gil_scoped_release unlocked;
        call = best(args);
    }
    if (!call.refused.ok()) raise(call.refused);
    const BestTable& t = call.table;
    py::list hours;
    for (const BestHour& h : t.hours) {
        const py::object none = py::none();
        const bool b = h.best.has_value();
        // The method gives no path or signal reliability of its own.
        const bool mvx = b && t.run.model != Model::P533;
        const PredictionRow p = b ? *h.best : PredictionRow{};
        hours.append(py::make_tuple(t.month, clockText(h.time), orNone(h.muf_mhz),
                                    orNone(h.fot_mhz), b ? number(p.FREQ) : none,
                                    b ? py::object(py::str(p.HOPTEXT)) : none,
                                    b ? number(p.TOTREL) : none, b ? number(p.SNR) : none,
                                    b ? number(p.ELE) : none, mvx ? number(p.PATHREL) : none,
                                    mvx ? number(p.SIGREL) : none, b ? number(p.DBUV) : none));
    }
    return py::make_tuple(hours, stationsTuple(t.run));
}

py::tuple toTableOf(const std::vector<std::string>& args) {
    ToCall call;
    {
        const py::gil_scoped_release unlocked;
        call = to(args);
    }
    if (!call.refused.ok()) raise(call.refused);
    const ToTable& t = call.table;
    const auto d = static_cast<py::ssize_t>(t.rows.size());
    const auto n = static_cast<py::ssize_t>(t.times.size());
    const auto b = static_cast<py::ssize_t>(t.bands_mhz.size());
    py::array_t<double> totrel({d, n, b}), snr({d, n, b});
    auto tot = totrel.mutable_unchecked<3>();
    auto sn = snr.mutable_unchecked<3>();
    py::list names, hops;
    py::array_t<double> lat(d), lon(d), dist(d), bands(b);
    auto la = lat.mutable_unchecked<1>(), lo = lon.mutable_unchecked<1>(),
         di = dist.mutable_unchecked<1>(), ba = bands.mutable_unchecked<1>();
    for (py::ssize_t j = 0; j < b; ++j) ba(j) = asTyped(t.bands_mhz[static_cast<std::size_t>(j)]);
    const double nan = std::nan("");
    for (py::ssize_t i = 0; i < d; ++i) {
        const ToRow& r = t.rows[static_cast<std::size_t>(i)];
        names.append(utf8Text(r.destination.name));
        la(i) = r.destination.lat_deg;
        lo(i) = r.destination.lon_east_deg;
        di(i) = asTyped(r.distance_km);
        py::list per_time;
        for (py::ssize_t k = 0; k < n; ++k) {
            py::list per_band;
            for (py::ssize_t j = 0; j < b; ++j) {
                const std::optional<PredictionRow>& c =
                    r.cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
                tot(i, k, j) = c ? asTyped(c->TOTREL) : nan;
                sn(i, k, j) = c ? asTyped(c->SNR) : nan;
                per_band.append(c ? py::object(py::str(c->HOPTEXT)) : py::object(py::none()));
            }
            per_time.append(per_band);
        }
        hops.append(per_time);
    }
    py::list times;
    for (float time : t.times) times.append(clockText(time));
    return py::make_tuple(names, lat, lon, dist, times, bands, totrel, snr, hops,
                          stationsTuple(t.run), t.month);
}

py::tuple placeOf(const std::string& text, const std::optional<std::string>& settings,
                  const std::optional<std::string>& locations) {
    PlaceCall call;
    {
        const py::gil_scoped_release unlocked;
        call = place(text, settings, locations);
    }
    if (!call.refused.ok()) raise(call.refused);
    return py::make_tuple(call.name, number(call.lat_deg), number(call.lon_east_deg));
}

}  // namespace

}  // namespace mvx::predict::python

PYBIND11_MODULE(_skipcast, m) {
    using namespace mvx::predict::python;
    m.doc() = "The compiled half of skipcast: use the functions of the skipcast package.";
    m.def("predict_rows", &predictRows, py::arg("args"),
          "Rows of a point prediction for hfp_predict's option texts: (rows, stations, "
          "p533 figures of each row or None).");
    m.def("coverage_map", &coverageMap, py::arg("args"),
          "A coverage map for hfp_predict --map's option texts: (values, lat, lon, figure, "
          "grid, stations, month, time, freq).");
    m.def("best_table", &bestTable, py::arg("args"),
          "The best band of every hour for hfp_predict --best's option texts: (hours, stations).");
    m.def("to_table", &toTableOf, py::arg("args"),
          "The bands to destinations for hfp_predict --to's option texts: (names, lat, lon, "
          "distance, times, bands, totrel, snr, hops, stations, month).");
    m.def("place", &placeOf, py::arg("text"), py::arg("settings") = py::none(),
          py::arg("locations") = py::none(), "A place as --tx takes it: (name, lat, lon east).");
    m.attr("version") = std::string(mvx::predict::programVersion());
}
