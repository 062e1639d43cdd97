#include "cli/solar_update.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/output_files.h"

namespace mvx::predict {
namespace {

bool absolutePath(const char* s) {
    return s != nullptr && s[0] == '/';
}

struct Body {
    std::string bytes;
    bool too_large = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    if (body->bytes.size() + n > kMaxSolarTableBytes) {
        body->too_large = true;
        return 0;  // ends the transfer
    }
    body->bytes.append(data, n);
    return n;
}

// libcurl is opened only when the tables are fetched: linked in, it and the
// TLS libraries it draws in cost every run of the program about 9 ms of
// start-up (loading and their constructors), more than a small map takes.
struct Curl {
    void* lib = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;

    Curl() = default;
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;
    ~Curl() {
        if (lib != nullptr) ::dlclose(lib);
    }
};

template <typename F>
bool symbol(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(::dlsym(lib, name));
    return f != nullptr;
}

// The library's calls, or why it cannot be used.
Result<bool> openCurl(Curl& c) {
    c.lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (c.lib == nullptr) {
        const char* why = ::dlerror();
        return Failure{std::string("--update-solar: libcurl cannot be loaded: ") +
                       (why != nullptr ? why : "not found")};
    }
    if (!symbol(c.lib, "curl_easy_init", c.easy_init) ||
        !symbol(c.lib, "curl_easy_setopt", c.easy_setopt) ||
        !symbol(c.lib, "curl_easy_perform", c.easy_perform) ||
        !symbol(c.lib, "curl_easy_getinfo", c.easy_getinfo) ||
        !symbol(c.lib, "curl_easy_strerror", c.easy_strerror) ||
        !symbol(c.lib, "curl_easy_cleanup", c.easy_cleanup))
        return Failure{"--update-solar: libcurl lacks the calls it needs"};
    return true;
}

// The body of a 200 answer, or why there is none.
Result<std::string> fetch(const std::string& url, const SolarUpdateSettings& s) {
    Curl api;
    if (Result<bool> ok = openCurl(api); !ok) return ok.failure();
    const auto cleanup = [&api](CURL* h) { api.easy_cleanup(h); };
    const std::unique_ptr<CURL, decltype(cleanup)> curl(api.easy_init(), cleanup);
    if (!curl) return Failure{"--update-solar: libcurl cannot start"};
    Body body;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    const auto set = api.easy_setopt;
    set(c, CURLOPT_URL, url.c_str());
    set(c, CURLOPT_ERRORBUFFER, error);
    set(c, CURLOPT_WRITEFUNCTION, collect);
    set(c, CURLOPT_WRITEDATA, &body);
    set(c, CURLOPT_NOSIGNAL, 1L);
    set(c, CURLOPT_FOLLOWLOCATION, 1L);
    set(c, CURLOPT_MAXREDIRS, 5L);
    set(c, CURLOPT_CONNECTTIMEOUT_MS, s.connect_timeout_ms);
    set(c, CURLOPT_TIMEOUT_MS, s.total_timeout_ms);
    set(c, CURLOPT_USERAGENT, "skipcast-update-solar");
#if LIBCURL_VERSION_NUM >= 0x075500
    set(c, CURLOPT_PROTOCOLS_STR, "http,https");
    set(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#endif
    const CURLcode rc = api.easy_perform(c);
    if (body.too_large) {
        return Failure{"--update-solar: " + url + " is larger than 16 MiB, not a solar table"};
    }
    if (rc != CURLE_OK) {
        const std::string why = error[0] != '\0' ? error : api.easy_strerror(rc);
        return Failure{"--update-solar: cannot fetch " + url + ": " + why};
    }
    long status = 0;
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        return Failure{"--update-solar: " + url + " answered HTTP " + std::to_string(status)};
    }
    return std::move(body.bytes);
}

Result<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{""};
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in.good() && !in.eof()) return Failure{""};
    return ss.str();
}

std::string join(const std::string& dir, std::string_view file) {
    return dir + (dir.empty() || dir.back() == '/' ? "" : "/") + std::string(file);
}

Result<std::string> cacheDirOf(const std::string& given) {
    if (!given.empty()) return given;
    return solarCacheDir();
}

std::string coverage(const SolarCycleTable& observed, const SolarCycleTable& predicted) {
    const std::string smoothed = observed.newestWithValue();
    return "observed to " + observed.newestMonth() +
           (smoothed.empty() ? " (none smoothed)" : " (smoothed to " + smoothed + ")") +
           ", predicted to " + predicted.newestMonth();
}

}  // namespace

Result<std::string> solarCacheDir(const char* xdg_cache_home, const char* home) {
    if (absolutePath(xdg_cache_home)) return join(xdg_cache_home, "skipcast");
    if (absolutePath(home)) return join(join(home, ".cache"), "skipcast");
    return Failure{
        "no cache folder for the solar tables: neither XDG_CACHE_HOME nor HOME is an absolute "
        "path"};
}

Result<std::string> solarCacheDir() {
    return solarCacheDir(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

Result<std::string> updateSolar(const SolarUpdateSettings& settings) {
    auto dir = cacheDirOf(settings.cache_dir);
    if (!dir) return Failure{"--update-solar: " + dir.error()};
    std::string base = settings.base_url;
    if (base.empty() || base.back() != '/') base += '/';
    const std::string obs_url = base + "json/solar-cycle/" + std::string(kObservedSolarFile);
    const std::string pred_url = base + "json/solar-cycle/" + std::string(kPredictedSolarFile);

    const std::string kept = "; the cached tables are kept";
    auto obs_text = fetch(obs_url, settings);
    if (!obs_text) return Failure{obs_text.error() + kept};
    const auto observed = parseObservedSolarCycle(*obs_text, obs_url);
    if (!observed) return Failure{"--update-solar: " + observed.error() + kept};
    auto pred_text = fetch(pred_url, settings);
    if (!pred_text) return Failure{pred_text.error() + kept};
    const auto predicted = parsePredictedSolarCycle(*pred_text, pred_url);
    if (!predicted) return Failure{"--update-solar: " + predicted.error() + kept};

    std::error_code ec;
    std::filesystem::create_directories(*dir, ec);
    if (ec) return Failure{"--update-solar: cannot make " + *dir + ": " + ec.message()};
    const std::vector<OutputItem> files = {
        {join(*dir, kObservedSolarFile), *obs_text, true},
        {join(*dir, kPredictedSolarFile), *pred_text, true},
    };
    if (const auto err = writeOutputs(files)) {
        return Failure{"--update-solar: " + err->message() + kept};
    }
    return "solar tables updated in " + *dir + ": " + coverage(*observed, *predicted);
}

Result<SolarTables> loadCachedSolar(const std::string& cache_dir) {
    auto dir = cacheDirOf(cache_dir);
    if (!dir)
        return Failure{"--ssn auto: " + dir.error() +
                       "; set one and run hfp_predict --update-solar"};
    SolarTables tables;
    for (const bool obs : {true, false}) {
        const std::string path = join(*dir, obs ? kObservedSolarFile : kPredictedSolarFile);
        const auto text = readWhole(path);
        if (!text) {
            return Failure{"--ssn auto: no cached solar table " + path +
                           "; run hfp_predict --update-solar first"};
        }
        auto table =
            obs ? parseObservedSolarCycle(*text, path) : parsePredictedSolarCycle(*text, path);
        if (!table) {
            return Failure{"--ssn auto: " + table.error() + "; run hfp_predict --update-solar"};
        }
        (obs ? tables.observed : tables.predicted) = std::move(*table);
    }
    return tables;
}

}  // namespace mvx::predict
