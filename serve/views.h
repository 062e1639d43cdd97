#pragma once
// What the API adds to the prediction options before it runs them: the
// solar index of ssn=auto from the cached solar tables, and the operator's
// two tables (--best, --to) as their JSON.
#include <optional>
#include <string>

#include "cli/solar_update.h"
#include "hf/defaults.h"
#include "hf/options.h"
#include "hf/places.h"
#include "hf/result.h"

namespace mvx::serve {

// A --to table may name no more destinations than this (every ITU zone fits).
inline constexpr std::size_t kMaxDestinations = 100;

// The cached solar tables as the service found them when it started: the
// tables, or the reason there are none (the command line's words). Read
// once, so no request reads a file; a server started before
// `hfp_predict --update-solar` is restarted to see the new tables.
struct SolarSource {
    std::optional<predict::SolarTables> tables;
    std::string failure;
};

// From the cache folder of this process's environment.
SolarSource loadSolarSource();

// ssn=auto made a number as the command line makes it: the smoothed
// sunspot number of the options' one month (else the settings' month) of
// --year, else of `this_year`. Options without ssn=auto come back as given.
predict::Result<predict::Options> withSolarIndex(predict::Options o, const SolarSource& solar,
                                                 const predict::Defaults& defaults, int this_year);

// --best or --to as the JSON hfp_predict writes for them; a --to without
// --hours is of `utc_hour`.
predict::Result<std::string> viewJson(const predict::Options& o, const predict::Defaults& defaults,
                                      const predict::Places& places, int utc_hour);

}  // namespace mvx::serve
