#include "hf/request.h"

#include "hf/operating_modes.h"

namespace mvx::predict {

PlaceValue placeValue(const Place& p) {
    return {p.name, p.stationName(), p.lat_deg, p.lonEastDeg(),
            p.form == PlaceForm::Preset ? p.preset : 0};
}

Result<Request> requestOf(const Options& o, const Places& places) {
    Request r;
    const auto station = [&](const StationOptions& s, const char* which,
                             StationRequest& out) -> Result<bool> {
        if (s.place) {
            Result<Place> p = places.resolve(*s.place);
            if (!p) return Failure{std::string(which) + ": " + p.error()};
            out.place = placeValue(*p);
        }
        out.antenna = s.antenna;
        out.gain_dbi = s.gain_dbi;
        out.noise = s.noise;
        return true;
    };
    if (Result<bool> s = station(o.tx, "--tx", r.tx); !s) return s.failure();
    if (Result<bool> s = station(o.rx, "--rx", r.rx); !s) return s.failure();
    r.long_path = o.long_path;
    r.months = o.months;
    r.times_hhmm = o.times;
    r.freqs = o.freqs;
    r.ssn = o.ssn;
    r.sfn = o.sfn;
    r.power_kw = o.power_kw;
    r.bandwidth_hz = o.bandwidth_hz;
    r.snr_db = o.snr_db;
    // The mode's pair, under an explicit --bandwidth or --snr.
    if (o.mode) {
        Result<OperatingMode> m = parseOperatingMode(*o.mode);
        if (!m) return m.failure();
        if (!r.bandwidth_hz) r.bandwidth_hz = static_cast<float>(m->bandwidth_hz);
        if (!r.snr_db) r.snr_db = static_cast<float>(m->snr_db);
    }
    // Only the program reads the solar cache; a caller that cannot must not
    // be handed the settings' number instead.
    if (o.ssn_auto && !o.ssn)
        return Failure{
            std::string("--ssn auto reads hfp_predict's cached solar tables; give a "
                        "number")};
    r.modes = o.modes;
    r.min_elevation_deg = o.min_elevation_deg;
    r.f2_height_km = o.f2_height_km;
    r.e_height_km = o.e_height_km;
    r.figures = o.figures;
    r.model = o.model;
    return r;
}

}  // namespace mvx::predict
