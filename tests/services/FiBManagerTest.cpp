// The app-services manager in a running world: start-up, the fetch and the ad settings it writes,
// failures that keep the defaults, one manager per run, messages, analytics and invitations.
#include <gtest/gtest.h>

#include <regex>

#include "../engine/ui/UiTestKit.h"
#include "core/PrefKeys.h"
#include "engine/runtime/Log.h"
#include "services/GFiBManager.h"
#include "services/HAnalytics.h"
#include "services/HMessaging.h"
#include "services/HRemoteCfg.h"
#include "services/ads/PWAdsHandler.h"
#include "support/AdsTestSupport.h"
#include "support/TestServicesPlatform.h"
#include "ui/pages/UILoseMenu.h"

namespace {

// Shared ground for every test here. A test first scripts the platform's answers in `services`,
// then calls `place()` to put a manager in the world, then `frames()` to let the start-up and the
// fetch play out, and reads the results from the ad policy, the preference store and the captured
// log.
class FiBManagerTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        adstest::AdsTest::SetUp();
        // The app is handed the addresses of members of `services`, so `services` has to outlive
        // the app inside `h`.
        h.app.addSystem(&services.webSystem);
        h.app.addSystem(&services.pump);
    }
    void TearDown() override {
        // This flag is static and outlives the test's world. The test with an unanswered fetch
        // ends with it set, so without this reset the next test would start with a fetch
        // apparently under way.
        HRemoteCfg::IsPending = false;
        adstest::AdsTest::TearDown();
    }
    // Adds the component to a fresh node and runs no frames itself, so the caller can still take
    // pointers before the start-up proceeds. The type parameter lets a test place a manager
    // subclass of its own.
    template <class M = GFiBManager> M* place(const char* name = "AppServices") {
        return h.world.createNode(name)->addComponent<M>();
    }
    /// Frames, letting the local services' threads report in between.
    void frames(int n) {
        // Settling comes before the frames in each round, so that what the service threads have
        // finished is there for those frames to pick up. A start-up of several steps needs several
        // rounds.
        for (int i = 0; i < n; ++i) {
            services.settle();
            h.frames();
        }
    }

    engine::LogCapture log;
    test::TestServicesPlatform services;
    // Declared last and therefore destroyed first: the world and its app go away while `services`
    // and `log` still exist.
    uitest::UiHarness h;
};

TEST_F(FiBManagerTest, RemoteValuesReachTheAdPolicyAndThePreferenceStore) {
    // Each number differs from its default (5, 3, 0, 1 and 35), so a passing check can't come from
    // a fetch that was ignored.
    services.serveRemoteConfig(R"({"ads_i_max": 7, "ads_i_min": 2, "ads_cb_i": 1, "ads_cb_rv": 0,
                                   "VIDEO_REWARDED_COINS": 120})");
    GFiBManager* manager = place();
    frames(3);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_FALSE(HRemoteCfg::IsPending);
    EXPECT_EQ(PWAdsHandler::GetIMax(), 7);
    EXPECT_EQ(PWAdsHandler::GetIMin(), 2);
    EXPECT_EQ(PWAdsHandler::GetShowCBI(), 1);
    EXPECT_EQ(PWAdsHandler::GetShowCBRewardedVideo(), 0);
    // The fallback of -1 is no valid setting here, so a key that was never written fails the
    // comparison.
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_I_MAX, -1), 7) << "stored for the next launch";
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_CB_RV, -1), 0);
    // The values are set in the store, but the fetch doesn't ask for a flush.
    EXPECT_EQ(prefs.flushes, 0);
    EXPECT_EQ(HRemoteCfg::GetInt(GFiBManager::VIDEO_REWARDED_COINS), 120);
    EXPECT_EQ(services.web.requested(),
              std::vector<std::string>{test::TestServicesPlatform::kRemoteConfigUrl});
    EXPECT_TRUE(log.contains("Fetch completed successfully!", engine::LogLevel::Info));
    EXPECT_TRUE(log.contains("OnRemoteCfgComplete", engine::LogLevel::Info));
    EXPECT_TRUE(log.contains("PWAdsHandler.FiBAdsCfg_I_MAX: 7", engine::LogLevel::Info));
    // The line carries the time of the fetch, so only its fixed words and a four-digit year are
    // matched. `regex_match` needs the whole line to fit, hence the `.*` up to the closing
    // bracket.
    const bool loaded = std::any_of(log.lines().begin(), log.lines().end(), [](const engine::LogLine& l) {
        return std::regex_match(l.text,
                                std::regex(R"(Remote data loaded and ready \(last fetch time \d{4}-.*\)\.)"));
    });
    EXPECT_TRUE(loaded);
}

TEST_F(FiBManagerTest, AFailedFetchOnTheFirstLaunchKeepsTheDefaults) {
    // The request is answered, with a failure. That ends the fetch and clears `IsPending`, whereas
    // an address with no answer leaves it set.
    services.web.serve(test::TestServicesPlatform::kRemoteConfigUrl,
                       engine::WebResponse{engine::WebResult::Failed, 0, "unreachable", {}});
    place();
    frames(3);
    EXPECT_FALSE(HRemoteCfg::IsPending);
    EXPECT_EQ(PWAdsHandler::GetIMax(), 5);
    EXPECT_EQ(PWAdsHandler::GetIMin(), 3);
    EXPECT_EQ(PWAdsHandler::GetShowCBI(), 0);
    EXPECT_EQ(PWAdsHandler::GetShowCBRewardedVideo(), 1);
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_I_MAX, -1), 5) << "the defaults are what is stored now";
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_I_MIN, -1), 3);
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_CB_I, -1), 0);
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_CB_RV, -1), 1);
    // The reward is read through the remote config itself, where the default registered for the
    // key stands in for the missing remote value.
    EXPECT_EQ(HRemoteCfg::GetInt(GFiBManager::VIDEO_REWARDED_COINS), 35);
    EXPECT_TRUE(log.contains("Fetch encountered an error.", engine::LogLevel::Info));
    EXPECT_TRUE(log.contains("Fetch failed for unknown reason", engine::LogLevel::Info));
}

// Out-of-range numbers from the document: each is held to the range of the setting it sets, in
// 64-bit arithmetic (never wrapped to its low bits), and a minimum above the maximum raises it.
struct RemoteNumbersCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* document;
    // What the getters should return after the fetch. A key left out of the document expects its
    // default, and `reward` is the amount after `ClampReward`, not the number as fetched.
    int iMax, iMin, cbI, cbRv, reward;
};

class RemoteNumbers : public FiBManagerTest, public ::testing::WithParamInterface<RemoteNumbersCase> {};

TEST_P(RemoteNumbers, SaturateToTheRangeOfTheirKey) {
    const RemoteNumbersCase& c = GetParam();
    services.serveRemoteConfig(c.document);
    place();
    frames(3);
    // Stops here if the fetch never finished, since the checks below would then be comparing
    // defaults.
    ASSERT_FALSE(HRemoteCfg::IsPending);
    EXPECT_EQ(PWAdsHandler::GetIMax(), c.iMax);
    // With a maximum of 1 and a minimum of 1000 both getters give 1000. A minimum of 8 sent alone
    // also lifts the default maximum of 5 to 8.
    EXPECT_EQ(PWAdsHandler::GetIMin(), c.iMin);
    EXPECT_EQ(PWAdsHandler::GetShowCBI(), c.cbI);
    EXPECT_EQ(PWAdsHandler::GetShowCBRewardedVideo(), c.cbRv);
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_I_MAX, -1), c.iMax) << "stored as used";
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_I_MIN, -1), c.iMin);
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_CB_I, -1), c.cbI);
    // The reward is limited by the menu that pays it, so the test applies that clamp itself: 9
    // becomes 10, 120 stays, and the largest 64-bit number becomes 500.
    EXPECT_EQ(UILoseMenu::ClampReward(HRemoteCfg::GetInt(GFiBManager::VIDEO_REWARDED_COINS)), c.reward);
}

// The 32-bit row uses numbers whose low bits look harmless: 4294967307 is 2^32 + 11 and 4294967297
// is 2^32 + 1. Cut to 32 bits they would pass as 11 and 1, both within range, so the expected
// 1000, 1000 and 500 show that the limit is applied before any narrowing.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteNumbers,
    ::testing::Values(
        RemoteNumbersCase{"InRange", R"({"ads_i_max": 7, "ads_i_min": 2, "VIDEO_REWARDED_COINS": 120})", 7, 2,
                          0, 1, 120},
        RemoteNumbersCase{"Int64Max",
                          R"({"ads_i_max": 9223372036854775807, "ads_cb_i": 9223372036854775807,
                              "VIDEO_REWARDED_COINS": 9223372036854775807})",
                          1000, 3, 1, 1, 500},
        RemoteNumbersCase{"Int64Min",
                          R"({"ads_i_max": -9223372036854775808, "ads_i_min": -9223372036854775808,
                              "ads_cb_rv": -9223372036854775808, "VIDEO_REWARDED_COINS": -9223372036854775808})",
                          0, 0, 0, 1, 10},
        RemoteNumbersCase{
            "Past32BitsIsNotItsLowBits",
            R"({"ads_i_max": 4294967307, "ads_i_min": 4294967297, "VIDEO_REWARDED_COINS": 4294967307})", 1000,
            1000, 0, 1, 500},
        RemoteNumbersCase{"JustBeyondTheLimits",
                          R"({"ads_i_max": 1001, "ads_i_min": -1, "ads_cb_i": 2, "VIDEO_REWARDED_COINS": 9})",
                          1000, 0, 1, 1, 10},
        RemoteNumbersCase{"MinimumAboveMaximumRaisesTheMaximum", R"({"ads_i_max": 1, "ads_i_min": 1000})",
                          1000, 1000, 0, 1, 35},
        RemoteNumbersCase{"MinimumAboveTheDefaultMaximum", R"({"ads_i_min": 8})", 8, 8, 0, 1, 35}),
    [](const ::testing::TestParamInfo<RemoteNumbersCase>& info) { return std::string(info.param.name); });

TEST_F(FiBManagerTest, AFetchThatStaysPendingLeavesIsPendingSet) {
    place(); // nobody answers the address
    frames(3);
    EXPECT_TRUE(HRemoteCfg::IsPending);
    // The policy doesn't wait for the fetch; it answers with its default meanwhile.
    EXPECT_EQ(PWAdsHandler::GetIMax(), 5);
}

TEST_F(FiBManagerTest, TheStoredRemoteValueOfTheLastLaunchHoldsWhenThisLaunchsFetchFails) {
    // Has to be in the store before `Initialize()` reads it. 9 differs from the default of 5,
    // which tells the two sources apart.
    prefs.setInt(PrefKeys::ADS_I_MAX, 9); // written by the last launch's fetch
    services.web.serve(test::TestServicesPlatform::kRemoteConfigUrl,
                       engine::WebResponse{engine::WebResult::Failed, 0, "unreachable", {}});
    PWAdsHandler::Initialize(); // boot makes the policy (and loads the stored values) first
    place();
    frames(3);
    EXPECT_EQ(PWAdsHandler::GetIMax(), 9);
    // The stored value also survives the failed fetch, rather than being overwritten with 5.
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_I_MAX, -1), 9);
}

TEST_F(FiBManagerTest, RegisteringADefaultTwiceKeepsTheFirstAndLogsOnce) {
    FiBManager::AddDefaultRemoteCfg("k", std::int64_t{1});
    FiBManager::AddDefaultRemoteCfg("k", std::int64_t{2});
    // `std::get` throws if the variant holds another type, so this checks the stored type as well
    // as the value. No manager is needed, as the defaults are reached through static functions.
    EXPECT_EQ(std::get<std::int64_t>(FiBManager::m_remoteConfigDefaults().at("k")), 1);
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const engine::LogLine& l) { return l.text == "Added remote key: k"; }),
              1);
}

TEST_F(FiBManagerTest, ASecondManagerInALaterSceneDestroysItsOwnNode) {
    services.serveRemoteConfig("{}");
    GFiBManager* first = place("First");
    frames(2);
    engine::SceneNode* secondNode = place("Second")->node();
    // Taken before the frames in which the node goes away. The raw pointer can't be tested after
    // that, while the reference turns false.
    const engine::Ref<engine::SceneNode> second(secondNode);
    frames(2);
    EXPECT_FALSE(second) << "destroyed";
    EXPECT_EQ(FiBManager::instance().get(), first);
    EXPECT_EQ(services.web.requested().size(), 1u) << "one fetch per run";
}

TEST_F(FiBManagerTest, DependenciesThatCannotBeFixedAreAnErrorAndTheDefaultsStayInForce) {
    services.appCore.status = engine::DependencyStatus::UnavailableMissing;
    services.appCore.fixable = false;
    // The failing answer lets the fetch end, so the defaults are checked after a completed attempt
    // and not during a pending one.
    services.web.serve(test::TestServicesPlatform::kRemoteConfigUrl,
                       engine::WebResponse{engine::WebResult::Failed, 0, "unreachable", {}});
    GFiBManager* manager = place();
    frames(3);
    // One repair is attempted even though it can't succeed; only after it is the start-up declared
    // failed.
    EXPECT_EQ(services.appCore.fixes, 1);
    EXPECT_TRUE(manager->IsFBInitializeFailed());
    EXPECT_FALSE(manager->IsReady());
    EXPECT_TRUE(log.contains("Could not resolve all Firebase dependencies: UnavailableMissing",
                             engine::LogLevel::Error));
    // The fetch doesn't depend on the outcome of the dependency check.
    EXPECT_EQ(services.web.requested().size(), 1u) << "the fetch was still asked for";
    EXPECT_EQ(PWAdsHandler::GetIMax(), 5) << "the defaults, not zeros";
    EXPECT_EQ(prefs.getInt(PrefKeys::ADS_CB_RV, -1), 1);
    EXPECT_EQ(HRemoteCfg::GetInt(GFiBManager::VIDEO_REWARDED_COINS), 35);
    EXPECT_FALSE(services.messaging.subscribed("TestTopic")) << "messaging was not set up";
}

TEST_F(FiBManagerTest, DependenciesThatTheFixRepairsLetTheStartUpFinish) {
    services.appCore.status = engine::DependencyStatus::UnavailableUpdateRequired;
    GFiBManager* manager = place();
    frames(3);
    EXPECT_EQ(services.appCore.fixes, 1);
    // No remote config is served in this test, so being ready doesn't require the fetch to have
    // finished.
    EXPECT_TRUE(manager->IsReady());
    EXPECT_TRUE(services.messaging.subscribed("TestTopic"));
}

TEST_F(FiBManagerTest, TheStartUpSetsUpMessagingAnalyticsAndInvitations) {
    GFiBManager* manager = place();
    frames(3);
    ASSERT_TRUE(manager->IsReady());
    EXPECT_TRUE(services.messaging.subscribed("TestTopic"));
    EXPECT_TRUE(log.contains("Firebase Messaging Initialized", engine::LogLevel::Info));
    EXPECT_TRUE(services.analytics.enabled);
    // Comparing the whole list also rules out extra or repeated properties.
    EXPECT_EQ(services.analytics.properties,
              (std::vector<std::pair<std::string, std::string>>{{"sign_up_method", "Google"}}));
    EXPECT_TRUE(log.contains("Firebase Analytics Initialized", engine::LogLevel::Info));
    EXPECT_TRUE(log.contains("Invites initialized", engine::LogLevel::Info));
    EXPECT_TRUE(log.contains("No Invite or Deep Link received on start up", engine::LogLevel::Info));
    EXPECT_TRUE(log.contains("RemoteConfig configured and ready!", engine::LogLevel::Info));
}

/// Records the messages the manager is told about.
struct ListeningManager : engine::Behaviour<ListeningManager, FiBManager> {
    std::vector<std::string> senders;
    void OnMessageReceivedListener(const std::string& sender, const engine::PushMessage&) override {
        senders.push_back(sender);
    }
};

TEST_F(FiBManagerTest, AMessageToTheSubscribedTopicReachesTheManagerAndTheTokenIsNeverLogged) {
    ListeningManager* manager = place<ListeningManager>();
    frames(3);
    ASSERT_TRUE(manager->IsReady());
    // Fatal, because the pointer is dereferenced from here on.
    ASSERT_NE(HMessaging::Instance(), nullptr);
    // Without a token the log check at the end would pass without proving anything.
    EXPECT_TRUE(HMessaging::Instance()->HasToken());
    engine::PushMessage m;
    m.to = "/topics/TestTopic";
    m.data["hello"] = "world";
    HMessaging::Instance()->Send(m);
    // The same message is sent again with only its topic changed, so the topic alone decides
    // whether it is delivered.
    m.to = "/topics/OtherTopic";
    HMessaging::Instance()->Send(m);
    frames(2);
    // The exact list shows that the first message arrived once and the one to the other topic not
    // at all. The sender passed on is the topic address.
    EXPECT_EQ(manager->senders, std::vector<std::string>{"/topics/TestTopic"});
    EXPECT_TRUE(log.contains("Received a new message from: /topics/TestTopic", engine::LogLevel::Info));
    // Looks for 32 lowercase hex digits in a row anywhere in a line, so a token embedded in a
    // longer message is caught too.
    const bool tokenLogged =
        std::any_of(log.lines().begin(), log.lines().end(), [](const engine::LogLine& l) {
            return std::regex_search(l.text, std::regex("[0-9a-f]{32}"));
        });
    EXPECT_FALSE(tokenLogged);
}

} // namespace
