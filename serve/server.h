#pragma once
// hfp_serve's HTTP side: the routes of the API over the service, the limits
// and timeouts of every connection, and a clean stop.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "serve/service.h"

namespace httplib {
class Server;
}

namespace mvx::serve {

// A slow client is dropped when a read or a write waits longer than this.
inline constexpr int kReadTimeoutMs = 500;
inline constexpr int kWriteTimeoutMs = 5000;
inline constexpr int kKeepAliveSeconds = 5;
inline constexpr int kKeepAliveRequests = 1000;
// A stop waits for a quiet moment this long, at most kStopWaitMs.
inline constexpr int kStopQuietMs = 50;
inline constexpr int kStopWaitMs = 5000;

// The connections handed to the answering threads: how many wait for one,
// and when one last began (a stop waits until none waits and none has just
// begun, since a connection not yet read is lost when the library stops).
struct ConnectionCounts {
    std::atomic<int> waiting{0};
    std::atomic<long long> last_begun{0};  // steady clock ticks
    bool settledFor(std::chrono::milliseconds quiet) const;
};

class Server {
  public:
    explicit Server(Service& service);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds host:port (port 0: any free one); the port bound, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when the listening failed.
    bool run();
    // From any thread: the requests in flight answered, then no new
    // connection, and run() returns.
    void stop();

  private:
    Service& service_;
    std::unique_ptr<httplib::Server> http_;
    std::atomic<int> listen_socket_{-1};
    std::shared_ptr<ConnectionCounts> connections_ = std::make_shared<ConnectionCounts>();

    // No connection waits in the listening socket's backlog.
    bool backlogEmpty() const;
};

// The threads that answer connections: a connection holds one while it is
// kept alive, so more than the workers that compute.
int connectionThreads(int jobs);

}  // namespace mvx::serve
