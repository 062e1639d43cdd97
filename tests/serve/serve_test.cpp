// hfp_serve against hfp_predict, its refusals, its limits under a slow or a
// greedy client, many clients at once, and its stop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "serve/fifo_permits.h"
#include "serve/lru_cache.h"
#include "tests/serve/serve_rig.h"
#include "tests/support/process.h"

namespace mvx::testing {
namespace {

// The same options on hfp_predict's command line, run in `cwd`.
ProcessResult predictCli(const Query& q, std::vector<std::string> extra, const std::string& cwd) {
    ProcessRun run;
    run.argv = {MVX_HFP_PREDICT};
    for (const auto& [k, v] : q) {
        run.argv.push_back("--" + k);
        // On the command line single-e is a bare flag, so the empty value it carries in the query
        // is not passed on.
        if (k != "single-e") run.argv.push_back(v);
    }
    for (std::string& e : extra) run.argv.push_back(std::move(e));
    run.cwd = cwd;
    return runProcess(run);
}

// Each test gets a server process of its own, so request counts and cached maps start from nothing
// and a stopped server does not affect the next test.
class Serve : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty path means the scratch folder could not be made. The child would then fail its
        // chdir, so the test ends here with the clearer reason.
        ASSERT_FALSE(dir_.path().empty());
        server_ = std::make_unique<ServeProcess>(
            std::vector<std::string>{MVX_HFP_SERVE, "--jobs", "4"}, dir_.path());
        ASSERT_GT(server_->port(), 0) << "hfp_serve did not say its port";
    }
    // A new client for each call means a new connection for each call, so nothing carries over
    // from one request to the next.
    httplib::Result get(const std::string& t) {
        httplib::Client c = server_->client();
        return c.Get(t);
    }
    // Declared before server_ so that it is destroyed after it: the child is stopped before its
    // working folder is removed.
    ScratchDir dir_;
    std::unique_ptr<ServeProcess> server_;
};

// Each name serves both as a query parameter and, with "--" in front, as a command line option.
// The list is used twice: against the command line program, and as the mixed load for many
// clients. An entry must therefore succeed in both programs and give the same output on every run.
const std::vector<Query> kPredictCases = {
    {{"tx", "FN42"}, {"rx", "JA"}, {"month", "6"}, {"ssn", "100"}},
    {{"tx", "FN42"}, {"rx", "ZS"}, {"month", "9"}, {"mode", "ft8"}, {"hours", "20"}},
    {{"tx", "1"},
     {"rx", "33.87S 151.22E"},
     {"month", "3"},
     {"hours", "0,6,12:30,18"},
     {"freqs", "7,14,21"},
     {"power", "100W"},
     {"modes", "3"},
     {"tx-antenna", "Y"}},
    {{"tx", "FN31pr"},
     {"rx", "VK2"},
     {"month", "12"},
     {"sfn", "150"},
     {"path", "long"},
     {"rx-noise", "rural"},
     {"bandwidth", "500"},
     {"snr", "10"}},
    {{"tx", "G"},
     {"rx", "germany"},
     {"month", "1,7"},
     {"ssn", "20"},
     {"single-e", ""},
     {"hours", "12"},
     {"freqs", "hibands"},
     {"min-elevation", "5"}},
    {{"tx", "FN42"},
     {"rx", "G"},
     {"month", "6"},
     {"hours", "12"},
     {"freqs", "14,21"},
     {"model", "p533"}},
};

TEST_F(Serve, PredictAndMapBodiesEqualHfpPredict) {
    for (const Query& q : kPredictCases) {
        // The request below names no format, so this also checks that the server's default output
        // is the same as --format json.
        const ProcessResult cli = predictCli(q, {"--format", "json"}, dir_.path());
        ASSERT_EQ(cli.exit_code, 0) << cli.err;
        httplib::Result r = get(target("/api/v1/predict", q));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
        // The whole body is compared, so a difference in spacing, number format or the last
        // newline fails too.
        EXPECT_EQ(r->body, cli.out) << target("/api/v1/predict", q);
    }
    const std::vector<Query> maps = {
        {{"tx", "FN42"}, {"hours", "14"}, {"freqs", "14"}, {"month", "6"}, {"ssn", "100"}},
        {{"tx", "JA"},
         {"hours", "3"},
         {"freqs", "21"},
         {"month", "9"},
         {"ssn", "80"},
         {"grid", "5"},
         {"figure", "totrel"},
         {"projection", "world"},
         {"mark", "FN42;VK2"}},
        // The other model's map is a map of its own, not the cached one.
        {{"tx", "FN42"},
         {"hours", "14"},
         {"freqs", "14"},
         {"month", "6"},
         {"ssn", "100"},
         {"model", "p533"}},
    };
    for (const Query& q : maps) {
        for (const std::string format : {"json", "png"}) {
            // The next query with the same format overwrites this file, so both responses are
            // compared before the loop moves on.
            const std::string file = dir_.path() + "/map." + format;
            const ProcessResult cli =
                predictCli(q, {"--map", "-f", format, "-o", file}, dir_.path());
            ASSERT_EQ(cli.exit_code, 0) << cli.err;
            // The command line gets the format through -f and the request gets it as a parameter,
            // so it is added to a copy and q stays usable for the other format.
            Query with = q;
            with.emplace_back("format", format);
            // Twice: drawn, then from the cache.
            for (int i = 0; i < 2; ++i) {
                httplib::Result r = get(target("/api/v1/map", with));
                ASSERT_TRUE(r);
                EXPECT_EQ(r->status, 200) << r->body;
                EXPECT_EQ(r->get_header_value("Content-Type"),
                          format == "png" ? "image/png" : "application/json");
                // Binary mode and iterators over the raw buffer keep every byte, which a PNG
                // needs; formatted reading would skip whitespace bytes.
                std::ifstream in(file, std::ios::binary);
                const std::string want((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(r->body, want) << target("/api/v1/map", with);
            }
        }
    }
    // Each of the six maps drawn once and kept once.
    httplib::Result h = get("/api/v1/health");
    ASSERT_TRUE(h);
    // Three queries in two formats make 6 entries, although 12 requests were sent. A higher count
    // would mean that a repeat was stored again, a lower one that two different maps shared an
    // entry.
    EXPECT_NE(h->body.find("\"cached_maps\": 6"), std::string::npos) << h->body;
}

TEST_F(Serve, PlacesInEveryForm) {
    struct Case {
        std::string q, body_part;
    };
    // The entry for "ja" uses the raw string delimiter j because its text contains a parenthesis
    // followed by a quote, which would end a plain raw string early. Each part only has to occur
    // somewhere in the body.
    const std::vector<Case> cases = {
        {"FN42", R"({"name": "FN42", "lat": 42.5, "lon": -71, "form": "locator"})"},
        {"1", R"("form": "preset"})"},
        {"ja", R"j({"name": "Japan (JA)", "lat": 36.4, "lon": 138.38, "form": "location"})j"},
        {"-33.87,151.22", R"("lat": -33.87, "lon": 151.22, "form": "coordinates"})"},
    };
    for (const Case& c : cases) {
        httplib::Result r = get(target("/api/v1/places", {{"q", c.q}}));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
        EXPECT_NE(r->body.find(c.body_part), std::string::npos) << c.q << ": " << r->body;
    }
    // Several places: the candidates, each of which resolves alone.
    httplib::Result r = get(target("/api/v1/places", {{"q", "united"}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->body.find("United States of America (K)"), std::string::npos) << r->body;
    EXPECT_NE(r->body.find("United Arab Emirates (A6)"), std::string::npos) << r->body;
}

TEST_F(Serve, EveryRefusalWithItsStatusAndMessage) {
    struct Case {
        std::string method, target;
        int status;
        std::string message;
    };
    const std::string month = "&month=6";
    // Targets are written out already encoded, without target(), so that odd input reaches the
    // server as it stands. Messages are matched as parts of the body, and their inner quotes are
    // escaped because the body is JSON. In the %25s%25n%0a case the server decodes "%s%n" and a
    // newline, and the percent signs must come back as plain text.
    const std::vector<Case> cases = {
        {"GET", "/api/v1/predict?ssn=-3" + month, 400,
         R"({"error": "--ssn: \"-3\" is below 0 or too large"})"},
        {"GET", "/api/v1/predict?tx=nowhere-land" + month, 400,
         R"(unknown place \"nowhere-land\")"},
        {"GET", "/api/v1/predict?settings=/etc/passwd", 400,
         R"({"error": "parameter \"settings\" is not taken by the server"})"},
        {"GET", "/api/v1/predict?locations=x", 400, R"(parameter \"locations\" is not taken)"},
        {"GET", "/api/v1/predict?output=x", 400, R"(parameter \"output\" is not taken)"},
        {"GET", "/api/v1/predict?jobs=2", 400, R"(parameter \"jobs\" is not taken)"},
        {"GET", "/api/v1/predict?colour=red", 400, R"({"error": "unknown parameter \"colour\""})"},
        {"GET", "/api/v1/predict?ssn=1&ssn=2", 400, R"(parameter \"ssn\" is given twice)"},
        {"GET", "/api/v1/predict?format=csv", 400, R"(format\" of /api/v1/predict is json)"},
        {"GET", "/api/v1/predict?grid=2", 400, R"(parameter \"grid\" is for /api/v1/map)"},
        {"GET", "/api/v1/predict?hours=0-23:30/0:30" + month, 400, R"(--hours: at most 24 times)"},
        {"GET", "/api/v1/predict?tx=%25s%25n%0a" + month, 400, R"(unknown place \"%s%n)"},
        {"GET", "/api/v1/map?hours=1,2&freqs=14" + month, 400, R"(--hours: one time a map)"},
        {"GET", "/api/v1/map?hours=1&freqs=7,14" + month, 400, R"(--freqs: one frequency a map)"},
        {"GET", "/api/v1/map?hours=1&grid=0.5" + month, 400, R"(--grid: at least 1 degree)"},
        {"GET", "/api/v1/map?format=svg", 400, R"(of /api/v1/map is png or json)"},
        {"GET", "/api/v1/places", 400, R"(parameter \"q\" is missing)"},
        {"GET", "/api/v1/places?q=x&z=1", 400, R"(unknown parameter \"z\")"},
        {"GET", "/api/v1/elsewhere", 404, R"({"error": "no such path: /api/v1/elsewhere"})"},
        {"GET", "/index.html", 404, "no such path"},
        {"POST", "/api/v1/predict", 405, R"({"error": "POST is not answered: use GET"})"},
        {"DELETE", "/api/v1/health", 405, "DELETE is not answered"},
        {"GET", "/api/v1/health?" + std::string(5000, 'a'), 413, "the request asks too much"},
    };
    std::string many = "/api/v1/predict?";
    // Makes p0 to p40, which is 41 parameters and one over the limit. None of these names is known
    // either, so the expected 413 instead of 400 also fixes that the count is checked before the
    // names.
    for (int i = 0; i < 41; ++i) many += "p" + std::to_string(i) + "=1&";
    std::vector<Case> all = cases;
    all.push_back({"GET", many, 413, "at most 40 parameters"});
    for (const Case& c : all) {
        httplib::Client client = server_->client();
        // Any method other than GET and POST is sent as DELETE, so a case with a further method
        // needs its own branch here.
        httplib::Result r = c.method == "GET"    ? client.Get(c.target)
                            : c.method == "POST" ? client.Post(c.target)
                                                 : client.Delete(c.target);
        ASSERT_TRUE(r) << c.target;
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch; only a missing
        // response ends the test.
        EXPECT_EQ(r->status, c.status) << c.target << ": " << r->body;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json") << c.target;
        EXPECT_NE(r->body.find(c.message), std::string::npos) << c.target << ": " << r->body;
    }
}

TEST_F(Serve, HugeRequestIsRefusedAndTheServerGoesOn) {
    // The value alone is 102400 bytes, far over the 4096 that the expected message allows for the
    // request line.
    const std::string t = "/api/v1/predict?tx=" + std::string(std::size_t{100} * 1024, 'x');
    httplib::Result r = get(t);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    EXPECT_EQ(r->body, "{\"error\": \"the request line is too long: at most 4096 bytes\"}\n");
    // A second request on a new connection shows that the refusal did not take the server down.
    httplib::Result h = get("/api/v1/health");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->status, 200);
}

// A connection on which the test writes bytes by hand.
int connectTo(int port) {
    // Returns a connected descriptor that the caller must close, or -1. SOCK_CLOEXEC keeps it out
    // of programs started later, which would otherwise hold the connection open after the test
    // closes its end.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port and address go into the structure in network byte order.
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(Serve, SlowClientIsDroppedWhileOthersAreAnswered) {
    const int fd = connectTo(server_->port());
    ASSERT_GE(fd, 0);
    // The request is 40 bytes long, so at one byte a second it would take about 40 seconds to
    // arrive. If the server waited for all of it, a reply would come, recv would return more than
    // 0 and dropped would stay false.
    const std::string request = "GET /api/v1/health HTTP/1.1\r\nHost: x\r\n\r\n";
    std::atomic<bool> dropped{false};
    std::thread slow([&] {
        for (const char c : request) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
            // SIGPIPE would end the whole test program.
            if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
            // The poll is also the pause between bytes: it waits the full second while the server
            // is silent and returns at once when the connection closes.
            pollfd p{fd, POLLIN, 0};
            // Closed by the server (read gives 0) within the second?
            if (::poll(&p, 1, 1000) > 0) {
                char b[512];
                if (::recv(fd, b, sizeof b, 0) <= 0) {
                    dropped = true;
                    break;
                }
            }
        }
    });
    // These run while the slow thread still holds its connection, so a server that handled one
    // connection at a time would keep them waiting.
    for (int i = 0; i < 5; ++i) {
        httplib::Result h = get("/api/v1/health");
        ASSERT_TRUE(h);
        EXPECT_EQ(h->status, 200);
    }
    // The thread uses fd, so it has to end before the descriptor is closed. The join also makes
    // its last write to dropped visible here.
    slow.join();
    ::close(fd);
    EXPECT_TRUE(dropped) << "a client sending one byte a second was never dropped";
}

TEST_F(Serve, ManyClientsGetWhatAQuietServerGives) {
    const std::vector<Query>& cases = kPredictCases;
    // Reference bodies, asked one at a time before the load begins. quiet[k] belongs to cases[k],
    // so the order must not change.
    std::vector<std::string> quiet;
    for (const Query& q : cases) {
        httplib::Result r = get(target("/api/v1/predict", q));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
        quiet.push_back(r->body);
    }
    const Query map_q = {{"tx", "FN42"}, {"hours", "14"}, {"freqs", "14"},
                         {"month", "6"}, {"ssn", "100"},  {"grid", "1"}};
    constexpr int kClients = 64;
    constexpr int kEach = 20;
    // failed counts missing or non-200 responses and wrong counts 200 responses with another body,
    // so a refusal under load can be told from mixed-up results. They are atomic because all the
    // client threads add to them.
    std::atomic<int> wrong{0}, failed{0};
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client = server_->client();
            // Each client reuses its connection where the server allows it, so the load tests
            // several requests on one connection as well as 64 clients side by side.
            client.set_keep_alive(true);
            for (int i = 0; i < kEach; ++i) {
                // The start is shifted by the client number, so neighbours ask different things at
                // the same time. With 6 cases, client 3 on its request i = 4 asks case 7 % 6 = 1.
                const std::size_t k = static_cast<std::size_t>(c + i) % cases.size();
                httplib::Result r = client.Get(target("/api/v1/predict", cases[k]));
                if (!r || r->status != 200) {
                    ++failed;
                } else if (r->body != quiet[k]) {
                    ++wrong;
                }
            }
        });
    }
    // Asked from the main thread while the clients run, so the map competes with their 64 * 20 =
    // 1280 predictions.
    httplib::Result busy_map = get(target("/api/v1/map", map_q));
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    // Checked only after the joins: ASSERT returns from the test at once, and destroying a thread
    // that can still be joined ends the program.
    ASSERT_TRUE(busy_map);
    EXPECT_EQ(busy_map->status, 200);

    // The same map from a server that did nothing else.
    ServeProcess fresh({MVX_HFP_SERVE, "--jobs", "4"}, dir_.path());
    // A new process has no cached map, so it must compute this one itself and the comparison is
    // not with a stored copy of the busy result.
    ASSERT_GT(fresh.port(), 0);
    httplib::Result quiet_map = fresh.client().Get(target("/api/v1/map", map_q));
    ASSERT_TRUE(quiet_map);
    EXPECT_EQ(busy_map->body, quiet_map->body);
    EXPECT_EQ(fresh.stop(), 0);
}

TEST_F(Serve, SigtermEndsAfterTheRequestInFlight) {
    // A 1-degree map of every figure-bearing cell: long enough to be in
    // flight when the signal comes.
    const Query q = {{"tx", "FN42"}, {"hours", "14"}, {"freqs", "14"},   {"month", "6"},
                     {"ssn", "100"}, {"grid", "1"},   {"format", "json"}};
    // Empty until the thread has its result, so "never answered" can be told from "answered with
    // an error".
    std::optional<httplib::Result> r;
    std::thread asker([&] { r.emplace(server_->client().Get(target("/api/v1/map", q))); });
    // In flight: health sees the map being made beside itself.
    bool in_flight = false;
    // Up to 500 looks with a millisecond between them. The signal must not be sent before the map
    // is being made, or the test would say nothing about a request in flight.
    for (int i = 0; i < 500 && !in_flight; ++i) {
        httplib::Result h = get("/api/v1/health");
        // The health request counts itself, so 2 means itself and the map.
        in_flight = h && h->body.find("\"in_flight\": 2") != std::string::npos;
        if (!in_flight) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(in_flight) << "the map was never seen in flight";
    // stop() returns 0 only for a normal exit with status 0; death by the signal itself would give
    // 128 + 15 = 143.
    EXPECT_EQ(server_->stop(SIGTERM), 0);
    // r is written by the thread, so it may be read only after this join.
    asker.join();
    // The first test is for the optional being filled, the second for the Result holding a
    // response and not a connection error.
    ASSERT_TRUE(r && *r) << "the request in flight was cut off";
    EXPECT_EQ((*r)->status, 200);
    EXPECT_NE((*r)->body.find("\"cells\""), std::string::npos);
    // No new connection once stopped.
    EXPECT_FALSE(server_->client().Get("/api/v1/health"));
}

TEST_F(Serve, SigtermAnswersRequestsAlreadySent) {
    // Connected and sent before the signal: each is answered, none reset,
    // whether the server had accepted it yet or not.
    constexpr int kClients = 16;
    std::vector<int> fds;
    // Connection: close makes the server end the connection after its answer, which is what ends
    // the read loop below without waiting for the poll to time out.
    const std::string request =
        "GET /api/v1/places?q=FN42 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    for (int i = 0; i < kClients; ++i) {
        // connect can succeed while the connection still waits in the kernel's listen queue, so
        // some of these may not be accepted yet when the signal arrives.
        const int fd = connectTo(server_->port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        fds.push_back(fd);
    }
    ::kill(server_->pid(), SIGTERM);
    int answered = 0;
    for (const int fd : fds) {
        std::string got;
        char b[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // A timeout or error keeps what was read so far; a connection with no full answer then
            // fails the check on got and is not counted.
            if (::poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = ::recv(fd, b, sizeof b, 0);
            if (n <= 0) break;
            got.append(b, static_cast<std::size_t>(n));
        }
        ::close(fd);
        // rfind with position 0 tests only the start of the text, so the status line itself must
        // be a 200. "locator" shows that the body arrived as well as the headers.
        if (got.rfind("HTTP/1.1 200", 0) == 0 && got.find("\"locator\"") != std::string::npos)
            ++answered;
    }
    EXPECT_EQ(answered, kClients);
    // await() and not stop(), because the signal has already been sent and stop() would send
    // another.
    EXPECT_EQ(server_->await(std::chrono::seconds(20)), 0);
}

TEST(ServeProgram, SigintStopsHealthCountsAndBadOptionsRefused) {
    ScratchDir dir;
    {
        ServeProcess s({MVX_HFP_SERVE}, dir.path());
        ASSERT_GT(s.port(), 0);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.client().Get("/api/v1/places?q=FN42"));
        httplib::Result h = s.client().Get("/api/v1/health");
        ASSERT_TRUE(h);
        EXPECT_NE(h->body.find("\"status\": \"ok\""), std::string::npos) << h->body;
        // Three place lookups were made before this, so the expected 3 means that the health
        // request does not count itself.
        EXPECT_NE(h->body.find("\"requests\": 3"), std::string::npos) << h->body;
        EXPECT_NE(h->body.find("\"version\": \"2."), std::string::npos) << h->body;
        // The root path answers with a page, although other unknown paths such as /index.html are
        // refused with 404.
        httplib::Result page = s.client().Get("/");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_EQ(s.stop(SIGINT), 0);
    }
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each entry is a full argument list and a part of the message it must bring. The last address
    // comes from a block reserved for documentation, so no local interface should have it and
    // listening there fails.
    const std::vector<Case> bad = {
        {{"--listen", "8073"}, "--listen: give ADDR:PORT"},
        {{"--listen", "127.0.0.1:70000"}, "is not 0 to 65535"},
        {{"--jobs", "0"}, "--jobs: \"0\" is not a whole number 1 to 1024"},
        {{"--jobs"}, "--jobs needs a value"},
        {{"--port", "1"}, "unknown option \"--port\""},
        {{"--settings", dir.path() + "/missing.DEF", "--listen", "127.0.0.1:0"},
         "cannot read settings file"},
        {{"--listen", "192.0.2.1:1"}, "cannot listen on 192.0.2.1:1"},
    };
    for (const Case& c : bad) {
        // ServeProcess is not used here because it appends its own --listen, which would change
        // the cases: "--jobs" with nothing after it would take "--listen" as its value.
        ProcessRun run;
        run.argv = {MVX_HFP_SERVE};
        run.argv.insert(run.argv.end(), c.args.begin(), c.args.end());
        run.cwd = dir.path();
        // Bounds the wait in case the options are accepted and the server starts to listen instead
        // of exiting.
        run.timeout = std::chrono::milliseconds(10000);
        const ProcessResult r = runProcess(run);
        EXPECT_EQ(r.exit_code, 2) << c.message;
        EXPECT_EQ(r.err.rfind("hfp_serve: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Exactly one newline means that the refusal is a single line, with no usage text or
        // second message after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    ProcessRun v;
    v.argv = {MVX_HFP_SERVE, "--version"};
    const ProcessResult vr = runProcess(v);
    EXPECT_EQ(vr.exit_code, 0);
    EXPECT_EQ(vr.out.rfind("hfp_serve (SKIPCAST MVX) 2.", 0), 0u) << vr.out;
}

TEST(LruCache, KeepsTheRecentlyUsedWithinItsBytes) {
    using Cache = serve::LruCache<std::string>;
    // The function gives the size of a value, and the cache adds the length of the key. "a" with 9
    // characters costs 1 + 9 = 10, so three such entries fill the 30 bytes exactly.
    Cache cache(30, [](const std::string& s) { return s.size(); });
    const auto put = [&](const std::string& k, std::size_t n) {
        cache.put(k, std::make_shared<const std::string>(n, 'x'));
    };
    put("a", 9);  // 10 bytes with its key
    put("b", 9);
    put("c", 9);
    ASSERT_TRUE(cache.find("a"));  // a is now the most recent: b goes first
    // This would make 40 bytes, so one entry has to go.
    put("d", 9);
    // These lookups also count as use. Afterwards a is the oldest, then c, then d, and the next
    // step depends on that order.
    EXPECT_TRUE(cache.find("a"));
    EXPECT_FALSE(cache.find("b"));
    EXPECT_TRUE(cache.find("c"));
    EXPECT_TRUE(cache.find("d"));
    EXPECT_LE(cache.bytes(), 30u);
    // c now costs 20, which with a and d makes 40. Dropping a brings the total to exactly 30, so c
    // and d remain.
    put("c", 19);  // replaced and bigger: the least recent (a) gives way
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(*cache.find("c"), std::string(19, 'x'));
    // With its key it costs 104 bytes. Making room for it would empty the cache without ever being
    // enough.
    put("huge", 100);  // larger than the whole: not kept, nothing lost
    EXPECT_FALSE(cache.find("huge"));
    EXPECT_EQ(cache.size(), 2u);
}

// Permits go to the askers in the order they asked, and never more at once
// than there are.
TEST(FifoPermits, ServedInTurnAndBounded) {
    serve::FifoPermits permits(1);
    // The main thread holds the only permit, so all four askers have to queue and their order is
    // settled before any is served.
    permits.acquire();
    std::mutex m;
    std::vector<int> order;
    std::vector<std::thread> askers;
    askers.reserve(4);
    for (int i = 0; i < 4; ++i) {
        // i is captured by value because the loop changes it while the thread is running.
        askers.emplace_back([&, i] {
            permits.acquire();
            {
                // With one permit the askers should already take turns, but the lock keeps the
                // vector sound if two ever got in together, so the test would fail on its values.
                const std::lock_guard<std::mutex> lock(m);
                order.push_back(i);
            }
            permits.release();
        });
        // The next asks only once this one waits.
        while (permits.waiting() != static_cast<std::size_t>(i + 1)) std::this_thread::yield();
    }
    // This one release starts the chain: each asker passes the permit on to the next when it is
    // done.
    permits.release();
    for (std::thread& t : askers) t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(permits.waiting(), 0u);

    serve::FifoPermits three(3);
    std::atomic<int> inside{0}, most{0};
    std::vector<std::thread> many;
    many.reserve(12);
    for (int i = 0; i < 12; ++i) {
        many.emplace_back([&] {
            for (int k = 0; k < 200; ++k) {
                three.acquire();
                // The count includes this thread, so it is the number of holders at the moment of
                // entry.
                const int now = ++inside;
                int seen = most.load();
                // Raises most to now unless it is already as high. When another thread gets in
                // first, the exchange fails and loads the new value into seen: with now = 2 and
                // seen turned to 3, the loop ends and 3 stays.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                // The count goes down before the permit is given back. In the other order the next
                // holder could enter while this one was still counted, and most could reach 4 with
                // only three permits in use.
                --inside;
                three.release();
            }
        });
    }
    for (std::thread& t : many) t.join();
    EXPECT_LE(most.load(), 3);
    // At least 1 shows that the maximum was recorded at all, since the upper bound alone would
    // also pass at 0.
    EXPECT_GE(most.load(), 1);
}

}  // namespace
}  // namespace mvx::testing
