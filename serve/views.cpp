#include "serve/views.h"

#include <utility>

#include "formats/ham_tables.h"
#include "hf/destinations.h"
#include "hf/ham_views.h"
#include "hf/solar_indices.h"

namespace mvx::serve {

using predict::Failure;
using predict::Options;
using predict::Result;

SolarSource loadSolarSource() {
    SolarSource s;
    Result<predict::SolarTables> t = predict::loadCachedSolar("");
    if (t) {
        s.tables = std::move(*t);
    } else {
        s.failure = t.error();
    }
    return s;
}

Result<Options> withSolarIndex(Options o, const SolarSource& solar,
                               const predict::Defaults& defaults, int this_year) {
    if (!o.ssn_auto) return o;
    if (o.months.size() > 1) return Failure{"--ssn auto is for one month: give one --month"};
    const int month = o.months.empty() ? static_cast<int>(defaults.month) : o.months[0];
    if (!solar.tables) return Failure{solar.failure};
    Result<predict::SmoothedSsn> ssn = predict::smoothedSsnFor(
        solar.tables->observed, solar.tables->predicted, o.year.value_or(this_year), month);
    if (!ssn) return ssn.failure();
    o.ssn = static_cast<float>(ssn->ssn);
    return o;
}

Result<std::string> viewJson(const Options& o, const predict::Defaults& defaults,
                             const predict::Places& places, int utc_hour) {
    if (o.best) {
        Result<predict::BestTable> t = predict::bestTable(o, defaults, places);
        if (!t) return t.failure();
        return predict::bestJson(*t);
    }
    if (o.to && places.locations() != nullptr) {
        // Counted before any is predicted, so a long list is refused at once.
        Result<std::vector<predict::Destination>> d =
            predict::destinations(*o.to, *places.locations());
        if (d && d->size() > kMaxDestinations)
            return Failure{"--to: at most " + std::to_string(kMaxDestinations) +
                           " destinations a request"};
    }
    Result<predict::ToTable> t = predict::toTable(o, defaults, places, utc_hour);
    if (!t) return t.failure();
    return predict::toJson(*t);
}

}  // namespace mvx::serve
