// Remote configuration fetched from a loopback server: good documents, every failure, throttling.
#include <gtest/gtest.h>

#include <optional>

#include "../../net/WebTestWait.h"
#include "engine/net/CurlWebRequests.h"
#include "engine/platform/appservices/DesktopRemoteConfig.h"
#include "support/LoopbackServer.h"

using engine::FetchFailureReason;
using engine::LastFetchStatus;
using engine::ServiceTaskState;

namespace {

// Both are stored as 64-bit integers, and that type is part of the tests: intOf() reads only this
// type, and a document that gives text for ads_i_max fails. The 5 also marks the default in use,
// where the served documents say 8 or 9.
const engine::RemoteValues kDefaults = {{"ads_i_max", std::int64_t{5}},
                                        {"VIDEO_REWARDED_COINS", std::int64_t{35}}};

// Requests move forward only while web is polled, so a test decides when an answer can arrive. A
// service made here keeps a pointer to web and a clock that reads now; tests hold it in a local
// variable, so it is gone before these members are.
class DesktopRemoteConfigTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::DesktopRemoteConfig> make(const std::string& path, float totalTimeout = 10.0f) {
        engine::DesktopRemoteConfigSettings settings;
        settings.url = server.url(path);
        settings.totalTimeoutSeconds = totalTimeout;
        auto config = std::make_unique<engine::DesktopRemoteConfig>(&web, settings);
        config->setDefaults(kDefaults);
        // Reads now at each call rather than once, so a test moves the service's time by assigning
        // to the member.
        config->setWallClock([this] { return now; });
        return config;
    }
    /// Fetches and waits for the continuation.
    std::optional<ServiceTaskState> fetch(engine::DesktopRemoteConfig& config) {
        std::optional<ServiceTaskState> state;
        // The expiration of 0 keeps an earlier success from answering in place of the server. If
        // the wait gives up before the continuation runs, the returned state is empty.
        config.fetch(0, [&state](ServiceTaskState s) { state = s; });
        webtest::pollUntil(web, [&state] { return state.has_value(); });
        return state;
    }
    // Gives -1 for a key that has no value at all. A value of another type makes std::get throw,
    // which fails the test instead of passing as a number.
    static std::int64_t intOf(const engine::DesktopRemoteConfig& c, const char* key) {
        const auto v = c.value(key);
        return v ? std::get<std::int64_t>(*v) : -1;
    }

    test::LoopbackServer server;
    engine::CurlWebRequests web;
    // Milliseconds. It stands still unless a test moves it, so fetch times and throttle ends can
    // be compared exactly.
    std::int64_t now = 1'700'000'000'000;
};

TEST_F(DesktopRemoteConfigTest, AGoodDocumentIsFetchedAndTakesEffectOnActivation) {
    server.text("/cfg", R"({"ads_i_max": 8, "VIDEO_REWARDED_COINS": 120})");
    auto config = make("/cfg");
    std::optional<ServiceTaskState> state;
    // Called directly, not through the helper, because Pending can only be seen before web is
    // polled for the answer.
    config->fetch(0, [&state](ServiceTaskState s) { state = s; });
    EXPECT_EQ(config->info().status, LastFetchStatus::Pending);
    ASSERT_TRUE(webtest::pollUntil(web, [&state] { return state.has_value(); }));
    EXPECT_EQ(*state, ServiceTaskState::Completed);
    EXPECT_EQ(config->info().status, LastFetchStatus::Success);
    EXPECT_EQ(config->info().fetchTimeMillis, now);
    EXPECT_EQ(intOf(*config, "ads_i_max"), 5) << "fetched, not yet activated";
    EXPECT_TRUE(config->activateFetched());
    EXPECT_EQ(intOf(*config, "ads_i_max"), 8);
    EXPECT_EQ(intOf(*config, "VIDEO_REWARDED_COINS"), 120);
    EXPECT_FALSE(config->activateFetched()) << "nothing new the second time";
}

struct FailCase {
    const char* name;
    std::string body;
    int status;
};

// Takes WithParamInterface rather than TestWithParam because the fixture already derives from
// testing::Test, and a second Test base would be ambiguous.
class FailedFetch : public DesktopRemoteConfigTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailedFetch, LeavesTheValuesInUseAsTheyWere) {
    server.text("/good", R"({"ads_i_max": 8})");
    server.text("/bad", GetParam().body, GetParam().status);
    // A separate service that fetches and activates 8 first. The failing one made below must still
    // say 5: activated values belong to one service and are not shared.
    auto good = make("/good");
    ASSERT_EQ(fetch(*good), ServiceTaskState::Completed);
    good->activateFetched();

    auto config = make("/bad");
    const auto state = fetch(*config);
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, ServiceTaskState::Faulted);
    EXPECT_EQ(config->info().status, LastFetchStatus::Failure);
    EXPECT_EQ(config->info().reason, FetchFailureReason::Error);
    EXPECT_FALSE(config->lastError().empty());
    EXPECT_FALSE(config->activateFetched());
    EXPECT_EQ(intOf(*config, "ads_i_max"), 5) << "the defaults stay";
}

// Each row ends as a Failure with the reason Error. ServerError sends a document that would be
// good with status 200, so the status alone fails it. WrongType has text where the default is an
// integer, and 1e40 is far above the 64-bit limit of about 9.2e18.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedFetch,
    ::testing::Values(FailCase{"Garbage", "<<<not json>>>", 200},
                      FailCase{"WrongType", R"({"ads_i_max": "8"})", 200},
                      FailCase{"HugeNumber", R"({"ads_i_max": 1e40})", 200},
                      FailCase{"Oversize", "{\"pad\": \"" + std::string(100 * 1024, 'p') + "\"}", 200},
                      FailCase{"ServerError", R"({"ads_i_max": 8})", 500}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopRemoteConfigTest, ASlowServerFailsTheFetchAtTheTimeLimit) {
    server.slow("/slow", 5.0f, R"({"ads_i_max": 8})");
    // The whole fetch may take 0.3 s while the server answers after 5 s, so the limit ends it long
    // before the document could arrive.
    auto config = make("/slow", 0.3f);
    const auto state = fetch(*config);
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, ServiceTaskState::Faulted);
    EXPECT_EQ(config->info().status, LastFetchStatus::Failure);
    EXPECT_EQ(intOf(*config, "ads_i_max"), 5);
}

TEST_F(DesktopRemoteConfigTest, ARedirectToAnotherSchemeFailsTheFetch) {
    // The new address leaves HTTP for the file scheme, and the fetch ends with the general Error
    // reason, not as throttled.
    server.redirect("/moved", "file:///etc/passwd");
    auto config = make("/moved");
    EXPECT_EQ(fetch(*config), ServiceTaskState::Faulted);
    EXPECT_EQ(config->info().reason, FetchFailureReason::Error);
}

TEST_F(DesktopRemoteConfigTest, TooManyRequestsThrottlesLaterFetchesUntilTheWindowEnds) {
    server.text("/cfg", "slow down", 429, "text/plain");
    auto config = make("/cfg");
    EXPECT_EQ(fetch(*config), ServiceTaskState::Faulted);
    EXPECT_EQ(config->info().reason, FetchFailureReason::Throttled);
    // The window is 60 s, counted from the service's own wall clock, which the test holds still.
    EXPECT_EQ(config->info().throttledEndTimeMillis, now + 60'000);

    bool answered = false;
    // Not polled afterwards, so answered can only be true if the continuation ran inside fetch().
    // The hit count of 1 shows that the server was not asked again.
    config->fetch(0, [&answered](ServiceTaskState) { answered = true; });
    EXPECT_TRUE(answered) << "refused at once, no request";
    EXPECT_EQ(server.hits("/cfg"), 1);

    // One second past the 60 s window. The server still says 429, so the fetch faults again; only
    // the second hit tells a new request from a refusal.
    now += 61'000;
    EXPECT_EQ(fetch(*config), ServiceTaskState::Faulted);
    EXPECT_EQ(server.hits("/cfg"), 2) << "asked again once the window was over";
}

TEST_F(DesktopRemoteConfigTest, WithoutAnAddressEveryFetchFailsAtOnce) {
    // Default settings carry no address. web is never polled here, so the state must be set before
    // fetch() returns, and the defaults go on serving values.
    engine::DesktopRemoteConfig config(&web, {});
    config.setDefaults(kDefaults);
    std::optional<ServiceTaskState> state;
    config.fetch(0, [&state](ServiceTaskState s) { state = s; });
    ASSERT_TRUE(state) << "before fetch() returned";
    EXPECT_EQ(*state, ServiceTaskState::Faulted);
    EXPECT_EQ(config.info().status, LastFetchStatus::Failure);
    EXPECT_EQ(intOf(config, "VIDEO_REWARDED_COINS"), 35);
    // A key with neither a default nor a fetched value gives an empty optional, not a zero.
    EXPECT_FALSE(config.value("nobody"));
}

TEST_F(DesktopRemoteConfigTest, ASecondFetchWhileOneRunsJoinsIt) {
    // The 0.3 s delay, with no poll between the two calls, keeps the first request open when the
    // second fetch comes. One request then answers both continuations, which is why the test waits
    // for two answers but expects one hit.
    server.slow("/slow", 0.3f, R"({"ads_i_max": 9})");
    auto config = make("/slow");
    int answers = 0;
    config->fetch(0, [&answers](ServiceTaskState) { ++answers; });
    config->fetch(0, [&answers](ServiceTaskState) { ++answers; });
    ASSERT_TRUE(webtest::pollUntil(web, [&answers] { return answers == 2; }));
    EXPECT_EQ(server.hits("/slow"), 1);
}

TEST_F(DesktopRemoteConfigTest, ACachedFetchIsReusedWithinItsExpiration) {
    server.text("/cfg", R"({"ads_i_max": 8})");
    auto config = make("/cfg");
    ASSERT_EQ(fetch(*config), ServiceTaskState::Completed);
    bool answered = false;
    // The clock has not moved since the first fetch, so its result has no age and lies within the
    // expiration. The continuation runs with Completed before fetch() returns, as nothing is
    // polled after it.
    config->fetch(3600, [&answered](ServiceTaskState s) { answered = s == ServiceTaskState::Completed; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(server.hits("/cfg"), 1);
}

TEST_F(DesktopRemoteConfigTest, LettingTheServiceGoCancelsItsRequest) {
    server.slow("/slow", 0.5f);
    bool answered = false;
    {
        auto config = make("/slow");
        config->fetch(0, [&answered](ServiceTaskState) { answered = true; });
        // Gives the request a chance to start, so that the end of this block destroys the service
        // with its transfer under way.
        web.poll();
    }
    // web outlives the service and has to be polled until the cancelled request is gone. The
    // continuation must stay silent even then.
    webtest::pollUntil(web, [this] { return web.active() == 0; });
    EXPECT_EQ(web.active(), 0u);
    EXPECT_FALSE(answered);
}

} // namespace
