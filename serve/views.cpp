#include "serve/views.h"

#include <string_view>
#include <system_error>
#include <utility>

#include "formats/ham_tables.h"
#include "hf/destinations.h"
#include "hf/ham_views.h"
#include "hf/solar_indices.h"

namespace mvx::serve {

using predict::Failure;
using predict::Options;
using predict::Result;

namespace {

std::shared_ptr<const SolarSource> sourceOf(const std::string& dir) {
    auto s = std::make_shared<SolarSource>();
    Result<predict::SolarTables> t = predict::loadCachedSolar(dir);
    if (t) {
        s->tables = std::move(*t);
    } else {
        s->failure = t.error();
    }
    return s;
}

}  // namespace

SolarCache::SolarCache() {
    if (Result<std::string> dir = predict::solarCacheDir()) {
        dir_ = *dir;
        read_ = stamps();
        source_ = sourceOf(*dir_);
    } else {
        // No folder to look in: the command line's refusal, for good.
        source_ = sourceOf("");
    }
}

std::array<SolarCache::Stamp, 2> SolarCache::stamps() const {
    std::array<Stamp, 2> out;
    std::size_t k = 0;
    for (const std::string_view name :
         {predict::kObservedSolarFile, predict::kPredictedSolarFile}) {
        const std::filesystem::path p = std::filesystem::path(*dir_) / name;
        std::error_code e1, e2;
        Stamp& s = out[k++];
        s.time = std::filesystem::last_write_time(p, e1);
        s.size = std::filesystem::file_size(p, e2);
        s.present = !e1 && !e2;
        if (!s.present) s = Stamp{};
    }
    return out;
}

std::shared_ptr<const SolarSource> SolarCache::current() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (dir_) {
        const std::array<Stamp, 2> now = stamps();
        if (now != read_) {
            read_ = now;
            source_ = sourceOf(*dir_);
        }
    }
    return source_;
}

Result<Options> withSolarIndex(Options o, const SolarCache& solar,
                               const predict::Defaults& defaults, int this_year) {
    if (!o.ssn_auto) return o;
    if (o.months.size() > 1) return Failure{"--ssn auto is for one month: give one --month"};
    const int month = o.months.empty() ? static_cast<int>(defaults.month) : o.months[0];
    const std::shared_ptr<const SolarSource> source = solar.current();
    if (!source->tables) return Failure{source->failure};
    Result<predict::SmoothedSsn> ssn = predict::smoothedSsnFor(
        source->tables->observed, source->tables->predicted, o.year.value_or(this_year), month);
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
