// hfp_serve under load over loopback: the service and its HTTP side in this
// process on a free port, and clients on threads of their own (cpp-httplib,
// one kept-alive connection each). Run in a folder without settings files:
// the delivered ones. The figures are in the README beside the goals.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "serve/server.h"
#include "serve/service.h"

namespace mvx::serve {
namespace {

// 24 hours x the nine bands, as JSON: the goal's point prediction.
constexpr const char* kPredict = "/api/v1/predict?tx=FN42&rx=JA&month=6&ssn=100";

class Running {
  public:
    Running() {
        predict::Result<std::unique_ptr<Service>> s = Service::start(ServeConfig{});
        if (!s) return;
        service_ = std::move(*s);
        server_ = std::make_unique<Server>(*service_);
        port_ = server_->bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->run(); });
        // Answering once it answers health.
        for (int i = 0; i < 200; ++i) {
            httplib::Client c("127.0.0.1", port_);
            if (c.Get("/api/v1/health")) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Running() {
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    int port() const { return port_; }
    bool ok() const { return port_ > 0; }

  private:
    std::unique_ptr<Service> service_;
    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = -1;
};

Running& server() {
    static Running r;
    return r;
}

struct Load {
    double seconds = 0;
    std::size_t answered = 0, failed = 0;
    std::vector<double> latencies_ms;
};

// `connections` clients, each sending `each` requests of `target` one after
// the other on its kept-alive connection.
Load load(int connections, int each, const std::string& target) {
    Load out;
    std::vector<std::vector<double>> lat(static_cast<std::size_t>(connections));
    std::atomic<std::size_t> failed{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(connections));
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_keep_alive(true);
            std::vector<double>& mine = lat[static_cast<std::size_t>(c)];
            mine.reserve(static_cast<std::size_t>(each));
            for (int i = 0; i < each; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                httplib::Result r = client.Get(target);
                const auto t1 = std::chrono::steady_clock::now();
                if (!r || r->status != 200) ++failed;
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
        });
    }
    for (std::thread& t : threads) t.join();
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& l : lat) out.latencies_ms.insert(out.latencies_ms.end(), l.begin(), l.end());
    out.answered = out.latencies_ms.size();
    out.failed = failed;
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void predictions64(benchmark::State& state) {
    if (!server().ok()) return state.SkipWithError("the server did not start");
    constexpr int kConnections = 64;
    constexpr int kEach = 100;
    std::vector<double> all;
    double seconds = 0;
    std::size_t failed = 0;
    for (auto _ : state) {
        Load l = load(kConnections, kEach, kPredict);
        state.SetIterationTime(l.seconds);
        seconds += l.seconds;
        failed += l.failed;
        all.insert(all.end(), l.latencies_ms.begin(), l.latencies_ms.end());
    }
    state.counters["predictions_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["max_ms"] = percentile(all, 1.0);
    double sum = 0;
    for (const double v : all) sum += v;
    state.counters["mean_ms"] = all.empty() ? 0 : sum / static_cast<double>(all.size());
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(predictions64)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// A 2-degree PNG map drawn afresh every time: each iteration's sunspot
// number is one the cache has not seen.
void mapUncached(benchmark::State& state) {
    if (!server().ok()) return state.SkipWithError("the server did not start");
    httplib::Client client("127.0.0.1", server().port());
    client.set_keep_alive(true);
    // Started from the clock so that a second run of this benchmark misses too.
    long long n = std::chrono::steady_clock::now().time_since_epoch().count() % 100000;
    for (auto _ : state) {
        ++n;
        const std::string t =
            "/api/v1/map?tx=FN42&hours=14&freqs=14&month=6&grid=2&ssn=" + std::to_string(n % 200) +
            "." + std::to_string(n / 200 % 1000);
        httplib::Result r = client.Get(t);
        if (!r || r->status != 200) return state.SkipWithError("a map failed");
    }
}
BENCHMARK(mapUncached)->Unit(benchmark::kMillisecond)->UseRealTime();

void mapCached(benchmark::State& state) {
    if (!server().ok()) return state.SkipWithError("the server did not start");
    httplib::Client client("127.0.0.1", server().port());
    client.set_keep_alive(true);
    const char* t = "/api/v1/map?tx=FN42&hours=14&freqs=14&month=6&grid=2&ssn=100";
    client.Get(t);
    for (auto _ : state) {
        httplib::Result r = client.Get(t);
        if (!r || r->status != 200) return state.SkipWithError("a map failed");
    }
}
BENCHMARK(mapCached)->Unit(benchmark::kMillisecond)->UseRealTime();

// The service's own work for one point prediction, without HTTP: the part
// of a request's cost the load above spreads over the workers.
void servicePredict(benchmark::State& state) {
    predict::Result<std::unique_ptr<Service>> s = Service::start(ServeConfig{});
    if (!s) return state.SkipWithError(s.error().c_str());
    const Params params{{"tx", "FN42"}, {"rx", "JA"}, {"month", "6"}, {"ssn", "100"}};
    for (auto _ : state) {
        Reply r = (*s)->predict(params);
        if (r.status != 200) return state.SkipWithError(r.body.c_str());
        benchmark::DoNotOptimize(r.body.data());
    }
}
BENCHMARK(servicePredict)->Unit(benchmark::kMicrosecond);

double residentMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The process's resident memory after 20,000 and after 200,000 requests
// (point predictions, 64 connections).
void memoryGrowth(benchmark::State& state) {
    if (!server().ok()) return state.SkipWithError("the server did not start");
    double at20k = 0, at200k = 0;
    for (auto _ : state) {
        load(64, 20000 / 64 + 1, kPredict);
        at20k = residentMiB();
        load(64, 180000 / 64 + 1, kPredict);
        at200k = residentMiB();
    }
    state.counters["rss_20k_MiB"] = at20k;
    state.counters["rss_200k_MiB"] = at200k;
    state.counters["ratio"] = at20k > 0 ? at200k / at20k : 0;
}
BENCHMARK(memoryGrowth)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace mvx::serve

BENCHMARK_MAIN();
