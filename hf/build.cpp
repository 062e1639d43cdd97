#include "hf/build.h"

#include <string>

#include "base/run_error.h"
#include "engine/derive.h"
#include "model/field_strength.h"
#include "model/hops.h"
#include "text/error_table.h"
#include "text/utf8.h"

namespace mvx::predict {

namespace {

// The time menu's choice of the 24-hour summary and of separate moments.
constexpr float kSummaryTimes = 28;
constexpr float kSeparateMoments = 26;

float eastOf(float lon_west) {
    return lon_west == 0 ? 0.0f : -lon_west;
}

struct Side {
    std::string name;  // shown
    float lat = 0, lon_west = 0;
    std::string antenna;
    float gain = 0;
    float noise = 0;
};

Side sideOf(const StationRequest& s, const StationDefaults& d) {
    Side side;
    side.name = d.name;
    side.lat = d.lat_deg;
    side.lon_west = d.lon_west_deg;
    if (s.place) {
        side.name = s.place->name;
        side.lat = s.place->lat_deg;
        side.lon_west = westOf(s.place->lon_east_deg);
    }
    side.antenna = d.antenna;
    side.gain = d.gain_dbi;
    side.noise = noiseCodeOf(s.noise ? static_cast<float>(*s.noise) : d.noise_code);
    return side;
}

StationInfo infoOf(const Side& s) {
    StationInfo i;
    // Every writer gets the name as UTF-8, whatever code page it came in.
    i.name = utf8Text(s.name);
    i.lat_deg = s.lat;
    i.lon_east_deg = eastOf(s.lon_west);
    i.antenna = s.antenna;
    i.gain_dbi = s.gain;
    i.noise = static_cast<int>(s.noise);
    return i;
}

Result<Built> buildChecked(const Request& r, const Defaults& d, RunForm form, bool pages) {
    Built b;
    PredictionInput& in = b.in;
    Side tx = sideOf(r.tx, d.tx);
    Side rx = sideOf(r.rx, d.rx);
    const bool long_path = r.long_path.value_or(d.long_path);
    const PathFigures path = pathFigures(tx.lat, tx.lon_west, rx.lat, rx.lon_west, long_path);

    // A gain alone goes with the defaults' antenna, which must then be G; a
    // receive antenna of its own is "not the same antenna", a transmit one
    // alone is followed by the receive side.
    if (r.tx.gain_dbi && !r.tx.antenna && tx.antenna != "G")
        return Failure{"--tx-gain applies only to antenna G, and the settings have " + tx.antenna};
    if (r.rx.gain_dbi && !r.rx.antenna && rx.antenna != "G")
        return Failure{"--rx-gain applies only to antenna G, and the settings have " + rx.antenna};
    if (r.tx.antenna) tx.antenna = *r.tx.antenna;
    if (r.tx.gain_dbi) tx.gain = *r.tx.gain_dbi;
    if (r.rx.antenna || r.rx.gain_dbi) {
        if (r.rx.antenna) rx.antenna = *r.rx.antenna;
        if (r.rx.gain_dbi) rx.gain = *r.rx.gain_dbi;
    } else if (r.tx.antenna || r.tx.gain_dbi) {
        rx.antenna = tx.antenna;
        rx.gain = tx.gain;
    }

    const float bandwidth = r.bandwidth_hz.value_or(d.bandwidth_hz);
    const float snr = r.snr_db.value_or(d.snr_db);
    const float power_kw = r.power_kw.value_or(d.power_kw);
    const float power_dbk = r.power_kw ? powerDbk(*r.power_kw) : d.power_dbk;

    // The solar index sets the F2 height afresh, so heights come after it.
    SolarIndex solar{d.ssn, d.sfn, d.f2_height_km};
    if (r.ssn) {
        solar = solarIndexOf(false, *r.ssn, d.sfn);
    } else if (r.sfn) {
        solar = solarIndexOf(true, d.ssn, *r.sfn);
    }
    const float hf2 = r.f2_height_km.value_or(solar.hf2_km);
    const float he = r.e_height_km.value_or(d.e_height_km);

    // The lowest F-hop mode for the path and heights now in force.
    const FhopSearchResult fhop =
        FHOPSEARCH(r.min_elevation_deg.value_or(d.min_elevation_deg), path.len.PATHANG, hf2, "Y");

    in.TXLATD = path.pos.TXLATD;
    in.TXLOND = path.pos.TXLOND;
    in.RXLATD = path.pos.RXLATD;
    in.RXLOND = path.pos.RXLOND;
    in.PATHANG = path.len.PATHANG;
    in.DISTKM = path.len.DISTKM;
    in.BRNGEXACT = path.brg.BRNGEXACT;
    in.SSN = solar.ssn;
    in.HF2 = hf2;
    in.HE = he;
    in.MINELE2 = fhop.MINELE2;
    in.MINFHOP = fhop.MINFHOP;

    if (r.months.empty()) {
        in.MONTHS[1] = d.month;
        in.NMONTHS = 1;
    } else {
        for (std::size_t i = 0; i < r.months.size(); ++i)
            in.MONTHS[static_cast<int>(i) + 1] = static_cast<float>(r.months[i]);
        in.NMONTHS = static_cast<float>(r.months.size());
    }
    const std::vector<float>& freqs = r.freqs ? r.freqs->mhz : d.freqs_mhz;
    for (std::size_t i = 0; i < freqs.size(); ++i) in.FREQ[static_cast<int>(i) + 1] = freqs[i];
    in.NFREQ = static_cast<float>(freqs.size());

    float time_choice = kSummaryTimes;
    in.DISPTYPE = d.display_types;
    if (form == RunForm::Summary) {
        for (int i = 1; i <= 24; ++i) in.TIMES[i] = static_cast<float>(i - 1);
        in.NTIMES = 24;
        if (!r.figures.empty()) {
            const int n = static_cast<int>(r.figures.size());
            for (int i = 1; i <= kDisplayTypeCount; ++i)
                in.DISPTYPE[i] =
                    i <= n ? static_cast<float>(r.figures[static_cast<std::size_t>(i - 1)]) : 0.0f;
        }
        // The summary searches the lowest mode of each frequency.
        in.MCHOICE = 1;
        in.LASTMODES = 1;
        in.HOPFLAG = 0;
    } else {
        // One time as a single time, several as separate moments; without a
        // list the hours of the 24-hour table.
        std::vector<float> hours;
        if (r.times_hhmm) {
            hours = *r.times_hhmm;
        } else {
            for (int h = 0; h < 24; ++h) hours.push_back(static_cast<float>(h));
        }
        if (hours.size() == 1) {
            time_choice = singleTimeEntry(hours[0]);
            in.TIMES[1] = time_choice;
        } else {
            // A moment keeps its minutes, rounded to hundredths as a single
            // time is: the menu's cut of a typed moment takes the float
            // nearest 18.30 (18.2999992) to 18:29, which is its own rule.
            time_choice = kSeparateMoments;
            for (std::size_t i = 0; i < hours.size(); ++i)
                in.TIMES[static_cast<int>(i) + 1] = singleTimeEntry(hours[i]);
        }
        in.NTIMES = static_cast<float>(hours.size());

        const ModeChoice modes = r.modes.value_or(ModeChoice{});
        in.HOPFLAG = 0;
        switch (modes.kind) {
            case ModeChoice::Kind::Count:
                in.MCHOICE = static_cast<float>(modes.count);
                in.LASTMODES = in.MCHOICE;
                break;
            case ModeChoice::Kind::SingleE:
                in.MCHOICE = kSingleEHopChoice;
                in.HOPFLAG = 1;
                in.LASTMODES = 1;
                break;
            case ModeChoice::Kind::HopList:
                in.MCHOICE = kListedHopsChoice;
                for (std::size_t k = 0; k < modes.hops.size(); ++k) {
                    in.FHOPS[static_cast<int>(k) + 1] = static_cast<float>(modes.hops[k].f_hops);
                    in.EHOPS[static_cast<int>(k) + 1] = static_cast<float>(modes.hops[k].e_hops);
                }
                in.LASTMODES = static_cast<float>(modes.hops.size());
                break;
        }
    }

    in.ANTTX = tx.antenna;
    in.ANTRX = rx.antenna;
    in.GAINTX = tx.gain;
    in.GAINRX = rx.gain;
    in.BW = bandwidth;
    in.SNRREQ = snr;
    in.RXNOISECODE = rx.noise;
    in.TXPWRDBK = power_dbk;

    in.summary = form == RunForm::Summary;
    in.printRows = form == RunForm::SingleTime && pages;
    in.fileRows = (in.summary || d.file24) && time_choice == kSummaryTimes;

    // The state the record hands to a run: the lowest F-hop mode's geometry.
    PredictionState& st = b.state;
    st.HOPFLAG = in.HOPFLAG;
    st.ANTTX = in.ANTTX;
    st.ANTRX = in.ANTRX;
    st.HOPANG = fhop.HOPANG;
    st.ELEV = fhop.FHOPANGEXACT;
    st.NFH = fhop.MINFHOP;
    st.NEH = 0;
    st.NTOTH = fhop.MINFHOP;

    ReportFigures& rep = b.report;
    rep.tx_name = r.tx.place ? r.tx.place->station_name : d.tx.name;
    rep.rx_name = r.rx.place ? r.rx.place->station_name : d.rx.name;
    rep.path_text = long_path ? " (L PATH)" : " (S PATH)";
    rep.tx_lat_deg = path.pos.TXLAT;
    rep.tx_lon_west_deg = path.pos.TXLON;
    rep.rx_lat_deg = path.pos.RXLAT;
    rep.rx_lon_west_deg = path.pos.RXLON;
    rep.distance_mi = path.len.DISTMI;
    rep.distance_km = path.len.DISTKMR;
    rep.bearing_deg = path.brg.BRNG;
    rep.back_bearing_deg = path.brg.BACKBRNG;
    rep.min_elevation_deg = fhop.MINELE2;
    rep.min_f_hops = fhop.MINFHOP;
    rep.f_hop_angle_deg = fhop.FHOPANG;
    rep.ssn = solar.ssn;
    rep.sfn = solar.sfn;
    rep.f2_height_km = hf2;
    rep.e_height_km = he;
    const UfsDisplay unabsorbed = ufsDisplay(lowestFHopUfs(
        fhop.FHOPANGEXACT, fhop.HOPANG, fhop.MINFHOP, hf2, he, path.len.DISTKM, power_dbk));
    rep.power_density_dbw = unabsorbed.density;
    rep.field_strength_dbuv = unabsorbed.field;
    rep.rx_noise = std::string(noiseClassOf(rx.noise));
    rep.bandwidth_hz = bandwidth;
    rep.snr_db = snr;
    rep.power_kw = power_kw;
    rep.display_count = form == RunForm::Summary && !r.figures.empty()
                            ? static_cast<float>(r.figures.size())
                            : d.display_count;

    RunInfo& run = b.run;
    run.tx = infoOf(tx);
    run.rx = infoOf(rx);
    run.long_path = long_path;
    run.distance_km = path.len.DISTKMR;
    run.bearing_deg = path.brg.BRNG;
    run.back_bearing_deg = path.brg.BACKBRNG;
    run.ssn = solar.ssn;
    run.sfn = solar.sfn;
    run.power_kw = power_kw;
    run.bandwidth_hz = bandwidth;
    run.snr_db = snr;
    run.min_elevation_deg = fhop.MINELE;
    run.f2_height_km = hf2;
    run.e_height_km = he;
    for (int i = 1; i <= static_cast<int>(in.NFREQ); ++i) run.freqs_mhz.push_back(in.FREQ[i]);
    for (int i = 1; i <= static_cast<int>(in.NMONTHS); ++i)
        run.months.push_back(static_cast<int>(in.MONTHS[i]));
    run.times = r.times_hhmm;
    run.modes = r.modes.value_or(ModeChoice{});
    run.model = r.model;
    b.min_elevation_entry_deg = r.min_elevation_deg.value_or(d.min_elevation_entry_deg);
    return b;
}

}  // namespace

float westOf(float lon_east_deg) {
    return lon_east_deg == 0 ? 0.0f : -lon_east_deg;
}

MapOrigin mapOrigin(const Request& r, const Defaults& d) {
    MapOrigin m;
    if (r.tx.place) {
        m.tx_lat_deg = r.tx.place->lat_deg;
        m.tx_lon_west_deg = westOf(r.tx.place->lon_east_deg);
    } else {
        m.tx_lat_deg = d.tx.lat_deg;
        m.tx_lon_west_deg = d.tx.lon_west_deg;
    }
    m.long_path = r.long_path.value_or(d.long_path);
    m.min_elevation_deg = r.min_elevation_deg.value_or(d.min_elevation_entry_deg);
    return m;
}

RunForm formOf(OutputFormat f) {
    return f == OutputFormat::Summary ? RunForm::Summary : RunForm::SingleTime;
}

Result<Built> build(const Request& r, const Defaults& d, RunForm form, bool pages) {
    try {
        return buildChecked(r, d, form, pages);
    } catch (const RuntimeError& e) {
        // Values outside the menus' limits (a list longer than its field, a
        // power without a logarithm) end here instead of past the face.
        return Failure{"the request does not build: " + errorText(e.code())};
    }
}

Result<PredictionInput> buildInput(const Request& r, const Defaults& d, RunForm form, bool pages) {
    Result<Built> b = build(r, d, form, pages);
    if (!b) return b.failure();
    return std::move(b->in);
}

Result<RunInfo> runInfo(const Request& r, const Defaults& d, RunForm form) {
    Result<Built> b = build(r, d, form);
    if (!b) return b.failure();
    return std::move(b->run);
}

}  // namespace mvx::predict
