#pragma once
// What hfp_serve answers, apart from HTTP: each API call takes the query's
// parameters and gives the status, the content type and the body. The
// settings and the location file are read once, when the service starts,
// and shared read-only by every request.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hf/defaults.h"
#include "hf/map_grid.h"
#include "hf/places.h"
#include "hf/result.h"
#include "platform/worker_pool.h"
#include "serve/fifo_permits.h"
#include "serve/lru_cache.h"
#include "serve/views.h"

namespace mvx::serve {

// One request may ask for no more than this (the README's table of limits).
inline constexpr std::size_t kMaxParameters = 40;
inline constexpr std::size_t kMaxTargetBytes = 4096;
inline constexpr std::size_t kMaxHours = 24;
inline constexpr std::size_t kMaxFreqs = 9;
inline constexpr double kMinGridDeg = 1;
inline constexpr std::size_t kMaxMarks = 10;
inline constexpr std::size_t kMaxPlaceCandidates = 50;
// The maps kept, in bytes of their answers.
inline constexpr std::size_t kMapCacheBytes = std::size_t{64} << 20;

struct ServeConfig {
    std::optional<std::string> settings;   // --settings FILE
    std::optional<std::string> locations;  // --locations FILE
    int jobs = 0;                          // 0: one per core
};

struct Reply {
    int status = 200;
    std::string type = "application/json";
    std::string body;
};

using Params = std::vector<std::pair<std::string, std::string>>;

// {"error": "message"} and its line end.
std::string errorBody(std::string_view message);
Reply errorReply(int status, std::string_view message);

// The command line's option texts for a query: "--NAME VALUE" for each
// parameter of the prediction options ("single-e" and "long" flags take no
// value, or 1/true). Parameters naming a file, the output format of a point
// prediction or the program's own switches are refused by name.
predict::Result<std::vector<std::string>> optionTexts(const Params& params, bool map);

class Service {
  public:
    // Reads the settings, the location file and the cached solar tables
    // (their absence refuses only ssn=auto; they are read again when they
    // change); the month a request leaves out is the clock's at this moment.
    static predict::Result<std::unique_ptr<Service>> start(const ServeConfig& config);

    Reply predict(const Params& params);
    Reply map(const Params& params);
    // --best and --to (to=LIST, continents when left out) as JSON.
    Reply best(const Params& params) { return view(params, true); }
    Reply to(const Params& params) { return view(params, false); }
    Reply places(const Params& params) const;
    Reply health() const;

    // Counted by the HTTP layer for every request answered.
    void countRequest() { requests_.fetch_add(1, std::memory_order_relaxed); }
    // Told by the HTTP layer around every answer being made.
    void requestStarted();
    void requestEnded();
    // True when no answer is being made and none began in the last
    // `quiet`: the moment a stop loses no request in flight.
    bool idleFor(std::chrono::milliseconds quiet) const;
    int jobs() const { return jobs_; }
    std::size_t cachedMaps() const { return maps_.size(); }

  private:
    Service(predict::Defaults defaults, predict::Places places, int jobs);
    Reply view(const Params& params, bool best);
    predict::Result<predict::Options> jsonOptions(std::vector<std::string> args) const;

    const predict::Defaults defaults_;
    const predict::Places places_;
    const SolarCache solar_;  // ssn=auto's tables
    const int jobs_;
    // Predictions at once: no more than --jobs, however many connections.
    FifoPermits running_;
    ThreadPool map_pool_;
    LruCache<Reply> maps_;
    const std::chrono::steady_clock::time_point started_;
    std::atomic<unsigned long long> requests_{0};
    std::atomic<int> in_flight_{0};
    std::atomic<std::chrono::steady_clock::rep> last_start_{0};
};

}  // namespace mvx::serve
