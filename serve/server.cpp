#include "serve/server.h"

#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string_view>
#include <thread>

#include "serve/page.h"

namespace mvx::serve {

namespace {

bool knownPath(const std::string& path) {
    return path == "/" || path == "/api/v1/predict" || path == "/api/v1/map" ||
           path == "/api/v1/places" || path == "/api/v1/health" || path == "/api/v1/best" ||
           path == "/api/v1/to";
}

Params paramsOf(const httplib::Request& req) {
    Params out;
    out.reserve(req.params.size());
    for (const auto& [name, value] : req.params) out.emplace_back(name, value);
    return out;
}

void send(httplib::Response& res, Reply&& r) {
    res.status = r.status;
    // The body moved, not copied (the library's set_content copies).
    res.body = std::move(r.body);
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", r.type);
}

// Any fault of a handler is the server's, never a crash of it.
template <typename F>
void answer(Service& service, httplib::Response& res, F&& make) {
    service.requestStarted();
    try {
        send(res, make());
    } catch (const std::bad_alloc&) {
        send(res, errorReply(503, "out of memory"));
    } catch (const std::exception& e) {
        send(res, errorReply(500, std::string("internal error: ") + e.what()));
    }
    service.requestEnded();
}

std::string_view statusText(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "no such path";
        case 405:
            return "only GET is answered";
        case 413:
            return "the request line is too long: at most 4096 bytes";
        default:
            return "request refused";
    }
}

// The library's thread pool, counting the connections that wait for a thread
// and noting when one begins.
class CountingPool : public httplib::TaskQueue {
  public:
    CountingPool(std::size_t threads, std::shared_ptr<ConnectionCounts> counts)
        : pool_(threads), counts_(std::move(counts)) {}

    void enqueue(std::function<void()> fn) override {
        counts_->waiting.fetch_add(1);
        pool_.enqueue([fn = std::move(fn), counts = counts_] {
            counts->last_begun.store(std::chrono::steady_clock::now().time_since_epoch().count());
            counts->waiting.fetch_sub(1);
            fn();
        });
    }
    void shutdown() override { pool_.shutdown(); }

  private:
    httplib::ThreadPool pool_;
    std::shared_ptr<ConnectionCounts> counts_;
};

}  // namespace

bool ConnectionCounts::settledFor(std::chrono::milliseconds quiet) const {
    if (waiting.load() > 0) return false;
    const auto since = std::chrono::steady_clock::now().time_since_epoch() -
                       std::chrono::steady_clock::duration(last_begun.load());
    return since >= quiet;
}

int connectionThreads(int jobs) {
    return std::max(128, 8 * std::max(jobs, 1));
}

Server::Server(Service& service) : service_(service), http_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *http_;
    const int threads = connectionThreads(service.jobs());
    s.new_task_queue = [threads, counts = connections_] {
        return new CountingPool(static_cast<std::size_t>(threads), counts);
    };
    s.set_read_timeout(0, time_t{kReadTimeoutMs} * 1000);
    s.set_write_timeout(kWriteTimeoutMs / 1000, time_t{kWriteTimeoutMs % 1000} * 1000);
    s.set_keep_alive_timeout(kKeepAliveSeconds);
    s.set_keep_alive_max_count(kKeepAliveRequests);
    // A GET has no body; should one ever be read, a few bytes at most.
    s.set_payload_max_length(1024);
    s.set_tcp_nodelay(true);
    // The listening socket, seen as it is made, so bind() can give it a
    // backlog for many clients at once (the library's is 5: a burst of
    // connections beyond it waits a second for the SYN to be sent again).
    s.set_socket_options([this](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listen_socket_.store(sock);
    });

    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.target.size() > kMaxTargetBytes || req.params.size() > kMaxParameters) {
            answer(service_, res, [] {
                return errorReply(413, "the request asks too much: at most " +
                                           std::to_string(kMaxParameters) + " parameters and " +
                                           std::to_string(kMaxTargetBytes) + " bytes");
            });
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!knownPath(req.path)) {
            answer(service_, res, [&] { return errorReply(404, "no such path: " + req.path); });
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.method != "GET" && req.method != "HEAD") {
            res.set_header("Allow", "GET, HEAD");
            answer(service_, res,
                   [&] { return errorReply(405, req.method + " is not answered: use GET"); });
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
        // The library's own refusals (a request line too long, a body too
        // large, a malformed request) in the API's form; an over-long request
        // line is 413 like any other request that asks too much.
        if (!res.body.empty()) return;
        if (res.status == 414) res.status = 413;
        send(res, errorReply(res.status, statusText(res.status)));
        service_.countRequest();
    });

    s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Security-Policy", pagePolicy());
        res.set_header("X-Content-Type-Options", "nosniff");
        answer(service_, res, [] {
            return Reply{200, "text/html; charset=utf-8", std::string(predict::servePageText())};
        });
    });
    s.Get("/api/v1/best", [this](const httplib::Request& req, httplib::Response& res) {
        answer(service_, res, [&] { return service_.best(paramsOf(req)); });
    });
    s.Get("/api/v1/to", [this](const httplib::Request& req, httplib::Response& res) {
        answer(service_, res, [&] { return service_.to(paramsOf(req)); });
    });
    s.Get("/api/v1/predict", [this](const httplib::Request& req, httplib::Response& res) {
        answer(service_, res, [&] { return service_.predict(paramsOf(req)); });
    });
    s.Get("/api/v1/map", [this](const httplib::Request& req, httplib::Response& res) {
        answer(service_, res, [&] { return service_.map(paramsOf(req)); });
    });
    s.Get("/api/v1/places", [this](const httplib::Request& req, httplib::Response& res) {
        answer(service_, res, [&] { return service_.places(paramsOf(req)); });
    });
    s.Get("/api/v1/health", [this](const httplib::Request&, httplib::Response& res) {
        answer(service_, res, [&] { return service_.health(); });
    });
}

Server::~Server() = default;

int Server::bind(const std::string& host, int port) {
    const int bound =
        port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    // Listening again on a listening socket only sets its backlog.
    if (bound > 0 && listen_socket_.load() >= 0) ::listen(listen_socket_.load(), SOMAXCONN);
    return bound;
}

bool Server::run() {
    return http_->listen_after_bind();
}

void Server::stop() {
    // The library ends a connection it accepted but has not begun to read
    // once it stops, so it is stopped only when no connection waits to be
    // accepted or for a thread, and no answer is being made and none (nor a
    // connection) has begun for a moment (however busy, within kStopWaitMs).
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopWaitMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopQuietMs));
    const auto quiet = std::chrono::milliseconds(kStopQuietMs);
    while (!(service_.idleFor(quiet) && connections_->settledFor(quiet) && backlogEmpty()) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    http_->stop();
}

bool Server::backlogEmpty() const {
    const int fd = listen_socket_.load();
    if (fd < 0) return true;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) <= 0;
}

}  // namespace mvx::serve
