#pragma once
// What the API adds to the prediction options before it runs them: the
// solar index of ssn=auto from the cached solar tables, and the operator's
// two tables (--best, --to) as their JSON.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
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

// The cached solar tables as the cache folder holds them: the tables, or
// the reason there are none (the command line's words).
struct SolarSource {
    std::optional<predict::SolarTables> tables;
    std::string failure;
};

// The cache folder of this process's environment, read when the service
// starts and again only when one of its two files has changed (its time or
// size), so an `hfp_predict --update-solar` is seen without a restart and a
// request costs two stats, never a parse. Nothing is ever downloaded here.
class SolarCache {
  public:
    SolarCache();
    std::shared_ptr<const SolarSource> current() const;

  private:
    struct Stamp {
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool present = false;
        bool operator==(const Stamp&) const = default;
    };
    std::array<Stamp, 2> stamps() const;

    std::optional<std::string> dir_;  // none: no cache folder at all
    mutable std::mutex mutex_;
    mutable std::array<Stamp, 2> read_;
    mutable std::shared_ptr<const SolarSource> source_;
};

// ssn=auto made a number as the command line makes it: the smoothed
// sunspot number of the options' one month (else the settings' month) of
// --year, else of `this_year`. Options without ssn=auto come back as given.
predict::Result<predict::Options> withSolarIndex(predict::Options o, const SolarCache& solar,
                                                 const predict::Defaults& defaults, int this_year);

// --best or --to as the JSON hfp_predict writes for them; a --to without
// --hours is of `utc_hour`.
predict::Result<std::string> viewJson(const predict::Options& o, const predict::Defaults& defaults,
                                      const predict::Places& places, int utc_hour);

}  // namespace mvx::serve
