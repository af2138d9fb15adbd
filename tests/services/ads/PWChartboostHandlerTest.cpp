// The cached-ads adapter: default-location operations, every event logged, video outcomes.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/runtime/Log.h"
#include "support/AdsTestSupport.h"

using engine::CachedAdsError;
using engine::LogLevel;

namespace {

// Drives the cached-ads adapter against a hand-driven network and checks what reaches that
// network, the log and the game's callbacks. A test first calls Instance(), which subscribes the
// adapter, and may then raise events through cached.events(). Raised events wait until Update(),
// which logs them and runs the callbacks on the thread that calls it. The should-display questions
// are the exception and are answered at once. The fixture base installs a new network for each
// test, so call counts, cached flags and pending shows start clean.
class ChartboostTest : public adstest::AdsTest {
protected:
    // Counts for the location the adapter uses when a call names none; other locations keep their
    // own tallies.
    engine::ManualCachedAds::Calls calls() const { return cached.calls("Default"); }
};

TEST_F(ChartboostTest, FirstUseSubscribesAndSwitchesAutoCachingOn) {
    // SetUp has installed the network but nothing has subscribed yet, so the subscription seen two
    // lines on must come from Instance().
    EXPECT_FALSE(cached.events());
    PWChartboostHandler* cb = PWChartboostHandler::Instance();
    EXPECT_TRUE(cached.events());
    EXPECT_TRUE(cached.autoCacheAds());
    EXPECT_EQ(cached.autoCacheCalls(), 1);
    EXPECT_EQ(PWChartboostHandler::Instance(), cb);
    // A second Instance() returns the same adapter without repeating the set-up, so the count
    // stays at 1.
    EXPECT_EQ(cached.autoCacheCalls(), 1);
}

TEST_F(ChartboostTest, CachesOnlyEmptyLocationsAndShowsVideosOnlyWhenCached) {
    PWChartboostHandler* cb = PWChartboostHandler::Instance();
    cb->CacheInterstitial();
    cb->CacheRewardedVideo();
    EXPECT_EQ(calls().cacheInterstitial, 1);
    EXPECT_EQ(calls().cacheRewardedVideo, 1);
    // The cached flags are set by hand. With them on, a repeated cache request stops at the
    // adapter and both counts stay at 1.
    cached.setInterstitialCached("Default", true);
    cached.setRewardedVideoCached("Default", true);
    cb->CacheInterstitial();
    cb->CacheRewardedVideo();
    EXPECT_EQ(calls().cacheInterstitial, 1);
    EXPECT_EQ(calls().cacheRewardedVideo, 1);
    EXPECT_TRUE(cb->IsInterstitialLoaded());
    EXPECT_TRUE(cb->IsRewardedVideoLoaded());
    EXPECT_TRUE(cb->ShowRewardedVideo());
    EXPECT_EQ(calls().showRewardedVideo, 1);

    cached.setRewardedVideoCached("Default", false);
    EXPECT_FALSE(cb->ShowRewardedVideo());
    EXPECT_EQ(calls().showRewardedVideo, 1) << "the network is not asked";

    cached.setInterstitialCached("Default", false);
    cb->ShowInterstitial(); // interstitials are shown unchecked: an empty location is the network's concern
    EXPECT_EQ(calls().showInterstitial, 1);
    // The named location gets its own request, while the default one keeps the single request from
    // the start of the test even though it is empty again.
    cb->CacheInterstitial("Level");
    EXPECT_EQ(cached.calls("Level").cacheInterstitial, 1);
    EXPECT_EQ(calls().cacheInterstitial, 1);
}

TEST_F(ChartboostTest, EveryEventIsLoggedAndTheVideoOnesCallBack) {
    PWChartboostHandler* cb = PWChartboostHandler::Instance();
    std::vector<std::pair<bool, bool>> reports;
    cb->m_OnVideoResult = [&reports](bool s, bool f) { reports.emplace_back(s, f); };
    // Must follow Instance(), because there are no events to raise until the adapter has
    // subscribed.
    const auto e = cached.events();
    using Report = std::vector<std::pair<bool, bool>>;
    // Each row raises one event and gives the exact log text and the video reports it must
    // produce. The texts are not uniform (some read "at location Default", others "at location:
    // Default"), so copy the wording for each row rather than deriving it.
    const struct {
        std::function<void()> raise;
        const char* log; ///< nullptr: logs nothing
        // Pairs in the order the callback receives them: a completed video gives {true, false},
        // while a closed one or a failed in-play load gives {false, true}. Empty means the
        // callback must not run.
        Report reports;
    } cases[] = {
        {[&] { e->initialized(true); }, "didInitialize: True", {}},
        {[&] { e->interstitialLoadFailed("Default", CachedAdsError::NoAdFound); },
         "didFailToLoadInterstitial: NoAdFound at location Default",
         {}},
        {[&] { e->interstitialShowFailed("Default", CachedAdsError::NoScreen); },
         "didFailToShowInterstitial: NoScreen at location Default",
         {}},
        {[&] { e->interstitialDismissed("Default"); }, "didDismissInterstitial: Default", {}},
        {[&] { e->interstitialClosed("Default"); }, "didCloseInterstitial: Default", {}},
        {[&] { e->interstitialClicked("Default"); }, "didClickInterstitial: Default", {}},
        {[&] { e->interstitialCached("Default"); }, "didCacheInterstitial: Default", {}},
        {[&] { e->interstitialDisplayed("Default"); }, "didDisplayInterstitial: Default", {}},
        {[&] { e->moreAppsLoadFailed("Default", CachedAdsError::InternetUnavailable); },
         "didFailToLoadMoreApps: InternetUnavailable at location: Default",
         {}},
        {[&] { e->moreAppsDismissed("Default"); }, "didDismissMoreApps at location: Default", {}},
        {[&] { e->moreAppsClosed("Default"); }, "didCloseMoreApps at location: Default", {}},
        {[&] { e->moreAppsClicked("Default"); }, "didClickMoreApps at location: Default", {}},
        {[&] { e->moreAppsCached("Default"); }, "didCacheMoreApps at location: Default", {}},
        {[&] { e->moreAppsDisplayed("Default"); }, "didDisplayMoreApps: Default", {}},
        {[&] { e->clickRecordFailed("Default", engine::CachedAdsClickError::NoHandler); },
         "didFailToRecordClick: NoHandler at location: Default",
         {}},
        {[&] { e->rewardedVideoLoadFailed("Default", CachedAdsError::Internal); },
         "didFailToLoadRewardedVideo: Internal at location Default",
         {}},
        {[&] { e->rewardedVideoShowFailed("Default", CachedAdsError::AlreadyVisible); },
         "didFailToShowRewardedVideo: AlreadyVisible at location Default",
         {}}, // no show of ours waits: nothing is over
        {[&] { e->rewardedVideoDismissed("Default"); }, "didDismissRewardedVideo: Default", {}},
        {[&] { e->rewardedVideoClosed("Default"); }, "didCloseRewardedVideo: Default", {{false, true}}},
        {[&] { e->rewardedVideoClicked("Default"); }, "didClickRewardedVideo: Default", {}},
        {[&] { e->rewardedVideoCached("Default"); }, "didCacheRewardedVideo: Default", {}},
        {[&] { e->rewardedVideoCompleted("Default", 7); },
         "didCompleteRewardedVideo: reward 7 at location Default",
         {{true, false}}},
        {[&] { e->rewardedVideoDisplayed("Default"); }, "didDisplayRewardedVideo: Default", {}},
        {[&] { e->inPlayCached("Default"); }, "didCacheInPlay called: Default", {}},
        {[&] { e->inPlayLoadFailed("Default", CachedAdsError::NoAdFound); },
         "didFailToLoadInPlay: NoAdFound at location: Default",
         {{false, true}}},
        {[&] { e->clickPausedForConfirmation(); }, nullptr, {}},
        {[&] { e->videoWillDisplay("Default"); }, "willDisplayVideo: Default", {}},
    };
    for (const auto& c : cases) {
        reports.clear();
        // A new capture for each row, so the size check below counts only this row's lines.
        engine::LogCapture log;
        c.raise();
        EXPECT_TRUE(log.lines().empty()) << "handled only in Update";
        cb->Update();
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log, LogLevel::Info)) << c.log;
            EXPECT_EQ(log.lines().size(), 1u) << c.log;
        } else {
            // The confirmation pause is the one row with a null text: it must pass through Update
            // without a line.
            EXPECT_TRUE(log.lines().empty());
        }
        EXPECT_EQ(reports, c.reports) << (c.log ? c.log : "pause");
    }
    // These return a value to the network, so they cannot wait for Update; the answer is yes for
    // each kind of ad.
    EXPECT_TRUE(e->shouldDisplayInterstitial("Default"));
    EXPECT_TRUE(e->shouldDisplayMoreApps("Default"));
    EXPECT_TRUE(e->shouldDisplayRewardedVideo("Default"));
}

TEST_F(ChartboostTest, CompletionCallsBackBeforeItLogsAndOnlyLogsWithoutACallback) {
    PWChartboostHandler* cb = PWChartboostHandler::Instance();
    engine::LogCapture log;
    bool loggedFirst = true;
    // Samples the log from inside the callback. The flag starts true, so the test also fails if
    // the callback never runs.
    cb->m_OnVideoResult = [&](bool, bool) { loggedFirst = !log.lines().empty(); };
    cached.events()->rewardedVideoCompleted("Default", 3);
    cb->Update();
    EXPECT_FALSE(loggedFirst);

    cb->m_OnVideoResult = nullptr;
    // The next event produces the same text as the first, so without this clear the old line would
    // satisfy the check.
    log.clear();
    cached.events()->rewardedVideoCompleted("Default", 3);
    cb->Update();
    EXPECT_TRUE(log.contains("didCompleteRewardedVideo: reward 3 at location Default", LogLevel::Info));
}

TEST_F(ChartboostTest, EventsRaisedOnOtherThreadsArriveInOrderOnTheMainThread) {
    PWChartboostHandler* cb = PWChartboostHandler::Instance();
    std::vector<std::pair<bool, bool>> reports;
    std::vector<std::thread::id> threads;
    cb->m_OnVideoResult = [&](bool s, bool f) {
        reports.emplace_back(s, f);
        threads.push_back(std::this_thread::get_id());
    };
    const auto e = cached.events();
    bool answer = false;
    std::thread network([&] {
        answer = e->shouldDisplayRewardedVideo("Default"); // answered on the asking thread
        e->rewardedVideoCompleted("Default", 1);
        e->rewardedVideoClosed("Default");
    });
    // Joining first makes it safe to read `answer` and `reports` here, and proves both events were
    // raised before the emptiness check below.
    network.join();
    EXPECT_TRUE(answer);
    EXPECT_TRUE(reports.empty());
    cb->Update();
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    // Parentheses pick the count constructor: two copies of this thread's id, one for each report.
    EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(ChartboostTest, ShowFailuresAnswerTheirShowsAndLoadFailuresNeverDoInEitherOrder) {
    PWChartboostHandler* cb = PWChartboostHandler::Instance();
    using Answers = std::vector<std::pair<ShowTicket, std::string>>;
    // Both callbacks write to one list, so it shows the order across the two ad formats as well as
    // each ticket's answer.
    Answers answers;
    std::vector<std::pair<bool, bool>> reports;
    cb->m_OnInterstitialShowResult = [&](ShowTicket t, bool opened) {
        answers.emplace_back(t, opened ? "i opened" : "i refused");
    };
    cb->m_OnVideoShowResult = [&](ShowTicket t, bool opened) {
        answers.emplace_back(t, opened ? "v opened" : "v refused");
    };
    cb->m_OnVideoResult = [&](bool s, bool f) { reports.emplace_back(s, f); };
    const auto e = cached.events();
    cached.setRewardedVideoCached("Default", true);

    // The load failures come before the refusals in one pass and after them in the other; the
    // expected result is the same.
    for (const bool loadFailureFirst : {true, false}) {
        answers.clear();
        reports.clear();
        ShowTicket interstitial = 0, video = 0;
        // The ticket comes back through the pointer. It starts at 0, so the non-zero checks below
        // prove that one was issued.
        cb->ShowInterstitial(&interstitial);
        ASSERT_TRUE(cb->ShowRewardedVideo(&video));
        ASSERT_NE(interstitial, 0u);
        ASSERT_NE(video, 0u);
        // A cache's failure at the same location, before or after the refusals, is only that.
        auto loadFailures = [&] {
            e->interstitialLoadFailed("Default", CachedAdsError::NoAdFound);
            e->rewardedVideoLoadFailed("Default", CachedAdsError::NoAdFound);
        };
        if (loadFailureFirst) loadFailures();
        e->interstitialShowFailed("Level", CachedAdsError::AlreadyVisible); // another location: not ours
        e->interstitialShowFailed("Default", CachedAdsError::AlreadyVisible);
        e->rewardedVideoShowFailed("Default", CachedAdsError::NoScreen);
        e->rewardedVideoShowFailed("Default", CachedAdsError::NoScreen); // answered already
        if (!loadFailureFirst) loadFailures();
        cb->Update();
        EXPECT_EQ(answers, (Answers{{interstitial, "i refused"}, {video, "v refused"}})) << loadFailureFirst;
        // Six events lead to one report: the load failures, the interstitial refusals and the
        // repeated video refusal add none.
        EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{false, true}}))
            << "the refused video is over, unrewarded, exactly once";
    }

    // A show on screen is not refused by a load failure that comes while it plays.
    answers.clear();
    reports.clear();
    ShowTicket playing = 0;
    // The cached flag set before the loop is still on, so this show is accepted and gets a ticket
    // of its own.
    ASSERT_TRUE(cb->ShowRewardedVideo(&playing));
    // The display event answers the ticket as opened, leaving nothing for the load failure after
    // it to refuse.
    e->rewardedVideoDisplayed("Default");
    e->rewardedVideoLoadFailed("Default", CachedAdsError::InternetUnavailable);
    cb->Update();
    EXPECT_EQ(answers, (Answers{{playing, "v opened"}}));
    EXPECT_TRUE(reports.empty()) << "the video plays on";
}

TEST_F(ChartboostTest, WithoutANetworkNothingIsCached) {
    // Replaces the network from SetUp before the adapter is first used, so Instance() has none to
    // subscribe to.
    PWChartboostHandler::InstallNetwork(nullptr);
    PWChartboostHandler* cb = PWChartboostHandler::Instance();
    EXPECT_FALSE(cb->IsInterstitialLoaded());
    EXPECT_FALSE(cb->ShowRewardedVideo());
    // These calls return nothing to check; the test passes if they and Update() simply come back.
    cb->CacheInterstitial();
    cb->ShowInterstitial();
    cb->Update();
}

} // namespace
