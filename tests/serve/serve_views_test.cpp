// hfp_serve's --best and --to routes and ssn=auto against hfp_predict run
// with the same options and the same cache of solar tables, their refusals
// in the command line's words, and the built-in page with its policy.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/serve/serve_rig.h"
#include "tests/support/process.h"

namespace mvx::testing {
namespace {

void writeText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

constexpr const char* kObserved = R"([{"time-tag":"2024-04","ssn":136.5,"smoothed_ssn":154.7},)"
                                  R"({"time-tag":"2024-05","ssn":171.7,"smoothed_ssn":-1}])";
constexpr const char* kPredicted =
    R"([{"time-tag":"2024-05","predicted_ssn":141.5,"high_ssn":151.5,"low_ssn":131.5},)"
    R"({"time-tag":"2024-06","predicted_ssn":142.0,"high_ssn":152.0,"low_ssn":132.0}])";

// The server and hfp_predict in one scratch folder whose config and cache
// homes are folders in it, so both see the same (or no) solar tables and
// no home station.
class ServeViews : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    std::string cacheHome() const { return dir_.path() + "/cache"; }
    std::filesystem::path cache() const { return cacheHome() + "/skipcast"; }
    std::vector<std::string> env() const {
        return {"HOME=" + dir_.path(), "XDG_CACHE_HOME=" + cacheHome(),
                "XDG_CONFIG_HOME=" + dir_.path() + "/config"};
    }
    void writeCache() const {
        writeText(cache() / "observed-solar-cycle-indices.json", kObserved);
        writeText(cache() / "predicted-solar-cycle.json", kPredicted);
    }
    void startServer() {
        server_ = std::make_unique<ServeProcess>(
            std::vector<std::string>{MVX_HFP_SERVE, "--jobs", "4"}, dir_.path(), env());
        ASSERT_GT(server_->port(), 0) << "hfp_serve did not say its port";
    }
    httplib::Result get(const std::string& t) const {
        httplib::Client c = server_->client();
        return c.Get(t);
    }
    // hfp_predict with the query as options, then `extra`.
    ProcessResult cli(const Query& q, const std::vector<std::string>& extra) const {
        ProcessRun run;
        run.argv = {MVX_HFP_PREDICT};
        for (const auto& [k, v] : q) {
            run.argv.push_back("--" + k);
            run.argv.push_back(v);
        }
        run.argv.insert(run.argv.end(), extra.begin(), extra.end());
        run.cwd = dir_.path();
        run.env = env();
        return runProcess(run);
    }
    // The server's body for `route` equals hfp_predict's standard output.
    void expectSame(const std::string& route, const Query& q, const std::vector<std::string>& opt) {
        const ProcessResult c = cli(q, opt);
        ASSERT_EQ(c.exit_code, 0) << c.err;
        httplib::Result r = get(target(route, q));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
        EXPECT_EQ(r->body, c.out) << target(route, q);
    }
    // The server refuses with 400 and the command line's own message.
    void expectSameRefusal(const std::string& route, const Query& q,
                           const std::vector<std::string>& opt) {
        const ProcessResult c = cli(q, opt);
        ASSERT_EQ(c.exit_code, 2) << target(route, q) << ": " << c.out;
        ASSERT_EQ(c.err.rfind("hfp_predict: ", 0), 0u) << c.err;
        std::string message = c.err.substr(13);
        message.pop_back();
        httplib::Result r = get(target(route, q));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        // The message as a JSON string: these hold quotes and nothing else to escape.
        std::string quoted;
        for (const char ch : message)
            quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        EXPECT_EQ(r->body, "{\"error\": \"" + quoted + "\"}\n") << target(route, q);
    }
    ScratchDir dir_;
    std::unique_ptr<ServeProcess> server_;
};

TEST_F(ServeViews, BestAndToBodiesEqualHfpPredict) {
    startServer();
    const std::vector<Query> best = {
        {{"tx", "FN42"}, {"rx", "JA"}, {"month", "6"}, {"ssn", "100"}},
        {{"tx", "G"},
         {"rx", "VK2"},
         {"month", "12"},
         {"sfn", "150"},
         {"hours", "0,6,12:30,18"},
         {"mode", "cw"},
         {"power", "1kW"}},
        {{"tx", "1"},
         {"rx", "ZS"},
         {"month", "3"},
         {"ssn", "20"},
         {"modes", "2"},
         {"path", "long"},
         {"hours", "12"},
         {"tx-antenna", "Y"}},
    };
    for (const Query& q : best) expectSame("/api/v1/best", q, {"--best", "-f", "json"});
    const std::vector<Query> to = {
        {{"tx", "FN42"}, {"to", "continents"}, {"month", "6"}, {"ssn", "100"}, {"hours", "14"}},
        {{"tx", "JA"}, {"to", "cqzones"}, {"month", "9"}, {"ssn", "80"}, {"hours", "3,15"}},
        {{"tx", "FN31pr"},
         {"to", "JA,VK;-33.87,151.22"},
         {"month", "1"},
         {"ssn", "50"},
         {"hours", "20"},
         {"mode", "ft8"}},
    };
    for (const Query& q : to) expectSame("/api/v1/to", q, {"-f", "json"});
    // No list: the continents.
    const Query plain = {{"tx", "FN42"}, {"month", "6"}, {"ssn", "100"}, {"hours", "14"}};
    expectSame("/api/v1/to", plain, {"--to", "continents", "-f", "json"});
}

TEST_F(ServeViews, RefusalsInTheCommandLinesWords) {
    startServer();
    const Query base = {{"tx", "FN42"}, {"month", "6"}, {"ssn", "100"}};
    const auto with = [&](Query more) {
        Query q = base;
        q.insert(q.end(), more.begin(), more.end());
        return q;
    };
    const struct {
        bool best;
        Query q;
    } same[] = {
        {true, with({{"rx", "JA"}, {"freqs", "14"}})},
        {true, with({{"rx", "JA"}, {"figure", "snr"}})},
        {true, with({{"rx", "nowhere-land"}})},
        {true, {{"tx", "FN42"}, {"rx", "JA"}, {"month", "1,7"}}},
        {true, with({{"rx", "JA"}, {"year", "2024"}})},
        {false, with({{"to", "JA,,VK"}})},
        {false, with({{"to", "nowhere-land"}})},
        {false, with({{"to", "JA"}, {"rx", "VK"}})},
        {false, with({{"to", "JA"}, {"hours", "25"}})},
        // No cached tables in this server's cache folder.
        {false, {{"tx", "FN42"}, {"to", "JA"}, {"month", "6"}, {"ssn", "auto"}}},
    };
    for (const auto& c : same) {
        if (c.best) {
            expectSameRefusal("/api/v1/best", c.q, {"--best", "-f", "json"});
        } else {
            expectSameRefusal("/api/v1/to", c.q, {"-f", "json"});
        }
    }
    // 101 places, one more than a request may name.
    std::string many = "FM00";
    for (int i = 0; i < 100; ++i) many += ",FN" + std::to_string(i / 10) + std::to_string(i % 10);
    const struct {
        std::string target, body;
    } own[] = {
        {"/api/v1/best?tx=FN42&rx=JA&format=csv",
         R"({"error": "parameter \"format\" of /api/v1/best is json"})"},
        {"/api/v1/to?tx=FN42&format=png",
         R"({"error": "parameter \"format\" of /api/v1/to is json"})"},
        {"/api/v1/best?tx=FN42&rx=JA&to=VK", R"({"error": "parameter \"to\" is for /api/v1/to"})"},
        {"/api/v1/predict?tx=FN42&rx=JA&to=VK",
         R"({"error": "parameter \"to\" is for /api/v1/to"})"},
        {"/api/v1/to?to=JA&to=VK", R"({"error": "parameter \"to\" is given twice"})"},
        {"/api/v1/to?to=JA&jobs=2",
         R"({"error": "parameter \"jobs\" is not taken by the server"})"},
        {"/api/v1/best?rx=JA&best=1", R"({"error": "unknown parameter \"best\""})"},
        {"/api/v1/to?month=6&hours=0-23:30/0:30",
         R"({"error": "--hours: at most 24 times a request"})"},
        {"/api/v1/to?month=6&hours=1&to=" + many,
         R"({"error": "--to: at most 100 destinations a request"})"},
    };
    for (const auto& c : own) {
        httplib::Result r = get(c.target);
        ASSERT_TRUE(r) << c.target;
        EXPECT_EQ(r->status, 400) << c.target;
        EXPECT_EQ(r->body, c.body + "\n") << c.target;
    }
}

TEST_F(ServeViews, SsnAutoFromTheCachedTablesAsTheyAreNow) {
    writeCache();
    startServer();
    const Query point = {{"tx", "FN42"},  {"rx", "JA"},     {"month", "4"},
                         {"ssn", "auto"}, {"year", "2024"}, {"hours", "12"}};
    const Query to = {{"tx", "FN42"},  {"to", "continents"}, {"month", "5"},
                      {"ssn", "auto"}, {"year", "2024"},     {"hours", "12"}};
    const Query map = {{"tx", "FN42"},  {"month", "6"},  {"ssn", "auto"}, {"year", "2024"},
                       {"hours", "12"}, {"freqs", "14"}, {"grid", "10"}};
    expectSame("/api/v1/predict", point, {"-f", "json"});
    httplib::Result before = get(target("/api/v1/predict", point));
    ASSERT_TRUE(before);
    // The tables gone: refused as the command line refuses; back with
    // another value (as an update leaves them): read again, no restart.
    std::filesystem::remove_all(cache());
    expectSameRefusal("/api/v1/predict", point, {"-f", "json"});
    writeText(cache() / "observed-solar-cycle-indices.json",
              R"([{"time-tag":"2024-04","ssn":136.5,"smoothed_ssn":99}])");
    writeText(cache() / "predicted-solar-cycle.json", kPredicted);
    expectSame("/api/v1/predict", point, {"-f", "json"});
    httplib::Result after = get(target("/api/v1/predict", point));
    ASSERT_TRUE(after);
    EXPECT_NE(before->body, after->body);
    EXPECT_NE(after->body.find("\"ssn\": 99,"), std::string::npos);

    // What hfp_predict makes of the same tables.
    writeCache();
    expectSame("/api/v1/predict", point, {"-f", "json"});
    expectSame("/api/v1/best", point, {"--best", "-f", "json"});
    expectSame("/api/v1/to", to, {"-f", "json"});
    const std::string file = dir_.path() + "/map.json";
    const ProcessResult m = cli(map, {"--map", "-f", "json", "-o", file});
    ASSERT_EQ(m.exit_code, 0) << m.err;
    Query map_json = map;
    map_json.emplace_back("format", "json");
    httplib::Result r = get(target("/api/v1/map", map_json));
    ASSERT_TRUE(r);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(r->body, std::string(std::istreambuf_iterator<char>(in), {}));
    // The number it became: the observed smoothed value of 2024-04.
    Query typed = point;
    typed[3].second = "154.7";
    typed.erase(typed.begin() + 4);
    httplib::Result t = get(target("/api/v1/predict", typed));
    httplib::Result a = get(target("/api/v1/predict", point));
    ASSERT_TRUE(t && a);
    EXPECT_EQ(t->body, a->body);
    // A month the tables do not hold, and several months.
    Query july = point;
    july[2].second = "7";
    expectSameRefusal("/api/v1/predict", july, {"-f", "json"});
    Query two = point;
    two[2].second = "4,5";
    expectSameRefusal("/api/v1/predict", two, {"-f", "json"});
}

TEST_F(ServeViews, ThePageIsBuiltInWithAPolicyOfItsOwn) {
    startServer();
    httplib::Result r = get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
    std::ifstream in(MVX_PAGE_HTML, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(r->body, page);
    const std::string policy = r->get_header_value("Content-Security-Policy");
    EXPECT_EQ(policy.rfind("default-src 'none'; script-src 'sha256-", 0), 0u) << policy;
    for (const char* open : {"unsafe", "*", "http", "//"})
        EXPECT_EQ(policy.find(open), std::string::npos) << open << " in " << policy;
    // The page's requests go to this server only, by path.
    for (const char* off :
         {"http://", "https://", "//fonts", "<link rel=\"stylesheet\"", "src=\"http"})
        EXPECT_EQ(page.find(off), std::string::npos) << off;
}

}  // namespace
}  // namespace mvx::testing
