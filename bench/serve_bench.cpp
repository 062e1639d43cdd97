// hfp_serve under load over loopback: the service and its HTTP side in this
// process on a free port, and clients on threads of their own (one
// kept-alive connection each, a plain socket client that does little more
// than read the answer, so that the clients' share of the machine stays
// small; cpp-httplib's client for the maps). Run in a folder without
// settings files: the delivered ones. The figures are in the README beside
// the goals.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/point_run.h"
#include "hf/options.h"
#include "hf/predict.h"
#include "inputs/face_inputs.h"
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

// One kept-alive HTTP/1.1 connection that sends a GET and reads the answer
// whole into one buffer: its length from Content-Length, the connection made
// again when the server closes it (after its requests per connection).
class PlainClient {
  public:
    PlainClient(int port, std::string_view target)
        : port_(port),
          request_("GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
          buf_(1 << 18) {}
    ~PlainClient() { close(); }
    PlainClient(const PlainClient&) = delete;
    PlainClient& operator=(const PlainClient&) = delete;

    // The status of the answer, or 0 when there was none.
    int get() {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (fd_ < 0 && !connect()) return 0;
            const int status = exchange();
            if (status > 0) return status;
            close();
        }
        return 0;
    }

  private:
    bool connect() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return false;
        const int yes = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            close();
            return false;
        }
        return true;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int exchange() {
        if (::send(fd_, request_.data(), request_.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request_.size()))
            return 0;
        std::size_t have = 0, head = 0, whole = 0;
        for (;;) {
            if (have == buf_.size()) buf_.resize(2 * buf_.size());
            const ssize_t n = ::recv(fd_, buf_.data() + have, buf_.size() - have, 0);
            if (n <= 0) return 0;
            have += static_cast<std::size_t>(n);
            if (head == 0) {
                const std::string_view seen(buf_.data(), have);
                const std::size_t end = seen.find("\r\n\r\n");
                if (end == std::string_view::npos) continue;
                head = end + 4;
                const std::string_view headers = seen.substr(0, head);
                const std::size_t at = headers.find("Content-Length: ");
                if (at == std::string_view::npos) return 0;
                whole = head + std::strtoul(headers.data() + at + 16, nullptr, 10);
                closes_ = headers.find("Connection: close") != std::string_view::npos;
            }
            if (have >= whole) break;
        }
        const int status = std::atoi(buf_.data() + 9);  // "HTTP/1.1 200"
        if (closes_) close();
        return status;
    }

    int port_;
    std::string request_;
    std::vector<char> buf_;
    int fd_ = -1;
    bool closes_ = false;
};

double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double processCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const auto sec = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

struct Load {
    double seconds = 0;
    std::size_t answered = 0, failed = 0;
    std::vector<double> latencies_ms;
    // Processor seconds of the whole process and of the clients alone.
    double cpu_seconds = 0, client_cpu_seconds = 0;
};

// `connections` clients, each sending `each` requests of `target` one after
// the other on its kept-alive connection.
Load load(int connections, int each, const std::string& target) {
    Load out;
    std::vector<std::vector<double>> lat(static_cast<std::size_t>(connections));
    std::vector<double> client_cpu(static_cast<std::size_t>(connections));
    std::atomic<std::size_t> failed{0};
    const double cpu0 = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(connections));
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            const double own0 = threadCpuSeconds();
            PlainClient client(server().port(), target);
            std::vector<double>& mine = lat[static_cast<std::size_t>(c)];
            mine.reserve(static_cast<std::size_t>(each));
            for (int i = 0; i < each; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                const int status = client.get();
                const auto t1 = std::chrono::steady_clock::now();
                if (status != 200) ++failed;
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
            client_cpu[static_cast<std::size_t>(c)] = threadCpuSeconds() - own0;
        });
    }
    for (std::thread& t : threads) t.join();
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.cpu_seconds = processCpuSeconds() - cpu0;
    for (const double c : client_cpu) out.client_cpu_seconds += c;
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

void loadOf(benchmark::State& state, const std::string& target) {
    if (!server().ok()) return state.SkipWithError("the server did not start");
    constexpr int kConnections = 64;
    constexpr int kEach = 100;
    std::vector<double> all;
    double seconds = 0, cpu = 0, client_cpu = 0;
    std::size_t failed = 0;
    for (auto _ : state) {
        Load l = load(kConnections, kEach, target);
        state.SetIterationTime(l.seconds);
        seconds += l.seconds;
        cpu += l.cpu_seconds;
        client_cpu += l.client_cpu_seconds;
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
    // Processor time a request, of the process and of the clients in it: the
    // server's is the difference, what the rate is bounded by when the
    // machine is shared.
    const double n = all.empty() ? 1 : static_cast<double>(all.size());
    state.counters["cpu_us"] = 1e6 * cpu / n;
    state.counters["client_cpu_us"] = 1e6 * client_cpu / n;
}

void predictions64(benchmark::State& state) {
    loadOf(state, kPredict);
}
BENCHMARK(predictions64)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The HTTP side's own cost: the same load on the smallest answer.
void health64(benchmark::State& state) {
    loadOf(state, "/api/v1/health");
}
BENCHMARK(health64)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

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

// Of that, the JSON text of the answer alone.
void predictionJson(benchmark::State& state) {
    const std::vector<std::string> args{"--tx", "FN42",  "--rx", "JA", "--month",
                                        "6",    "--ssn", "100",  "-f", "json"};
    const predict::Result<predict::Options> o = predict::parseOptions(args);
    const predict::Result<predict::Defaults> d = predict::defaultsFor(std::nullopt);
    if (!o || !d) return state.SkipWithError("no options or defaults");
    const predict::Result<predict::Prediction> p =
        predict::predict(*o, *d, predict::Places::delivered());
    if (!p) return state.SkipWithError(p.error().c_str());
    for (auto _ : state) {
        predict::Result<std::string> text = predict::renderPrediction(*o, *p);
        benchmark::DoNotOptimize(text->data());
    }
}
BENCHMARK(predictionJson)->Unit(benchmark::kMicrosecond);

// Loading the places once: the index of the delivered location file.
void placesIndex(benchmark::State& state) {
    const predict::Places delivered = predict::Places::delivered();
    for (auto _ : state) {
        predict::LocationIndex index(*delivered.locations());
        benchmark::DoNotOptimize(index.longestPrefix());
    }
}
BENCHMARK(placesIndex)->Unit(benchmark::kMillisecond);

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
