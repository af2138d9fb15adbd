// The local cached-ads network: per-location caching, start-up, show events, auto-caching.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/platform/ads/desktop/DesktopAdServer.h"
#include "engine/platform/ads/desktop/DesktopCachedAds.h"
#include "engine/platform/ads/desktop/HeadlessAdPresenter.h"
#include "support/AdTestWait.h"
#include "support/ScreenSwitch.h"

using namespace std::chrono_literals;
using adstest::EventLog;
using adstest::waitFor;

namespace {

// Builds a subscriber whose callbacks append one line each to the log: a label, the location, then
// the error name or reward where there is one. Tests can so compare a whole run as a list of
// strings. The callbacks share ownership of the log, so one that fires late still has a log to
// write to. The display flag is held as a bare pointer and must live as long as a show can ask for
// it; when it is null, both display hooks stay unset.
std::shared_ptr<engine::CachedAdsEvents> recordInto(const std::shared_ptr<EventLog>& log,
                                                    bool* display = nullptr) {
    auto e = std::make_shared<engine::CachedAdsEvents>();
    // Only the pointer to the label is copied into the callback, so callers have to pass string
    // literals.
    auto at = [log](const char* what) {
        return [log, what](const std::string& loc) { log->add(std::string(what) + " " + loc); };
    };
    // With the label "show failed", the location "Default" and NoAdFound, the line reads "show
    // failed Default NoAdFound". Separate labels for loads and shows let a test tell the two kinds
    // of failure apart.
    auto failed = [log](const char* what) {
        return [log, what](const std::string& loc, engine::CachedAdsError error) {
            log->add(std::string(what) + " " + loc + " " + engine::cachedAdsErrorName(error));
        };
    };
    e->initialized = [log](bool ok) { log->add(ok ? "initialized" : "not initialized"); };
    e->interstitialCached = at("cached");
    e->interstitialLoadFailed = failed("failed");
    e->interstitialShowFailed = failed("show failed");
    e->interstitialDisplayed = at("displayed");
    e->interstitialClicked = at("clicked");
    e->interstitialDismissed = at("dismissed");
    e->interstitialClosed = at("closed");
    e->rewardedVideoCached = at("video cached");
    e->rewardedVideoLoadFailed = failed("video failed");
    e->rewardedVideoShowFailed = failed("video show failed");
    e->videoWillDisplay = at("video will display");
    e->rewardedVideoDisplayed = at("video displayed");
    e->rewardedVideoClicked = at("video clicked");
    // The reward arrives as an int, so the 3.0 set in make() is logged as "video completed Default
    // 3".
    e->rewardedVideoCompleted = [log](const std::string& loc, int reward) {
        log->add("video completed " + loc + " " + std::to_string(reward));
    };
    e->rewardedVideoDismissed = at("video dismissed");
    e->rewardedVideoClosed = at("video closed");
    // The hooks read the flag at each call, so a test can change its own bool between two shows
    // without subscribing again.
    if (display) {
        e->shouldDisplayInterstitial = [display](const std::string&) { return *display; };
        e->shouldDisplayRewardedVideo = [display](const std::string&) { return *display; };
    }
    return e;
}

// Runs the network against a presenter that moves only when a test ticks, clicks or closes it.
// Loads and events instead run on the network's own thread, so a test settles before it compares
// the log.
class DesktopCachedAdsTest : public ::testing::Test {
protected:
    // Equal minimum and maximum load times make the delay exact. A second call builds the new
    // network first and only then destroys the old one, so for a moment both exist on the same
    // screen.
    void make(float loadSeconds = 0.0f, float fillRate = 1.0f, bool online = true) {
        engine::DesktopAdNetworkSettings s;
        s.minLoadSeconds = s.maxLoadSeconds = loadSeconds;
        s.fillRate = fillRate;
        s.online = online;
        s.interstitialSeconds = 1.0f;
        s.rewardedSeconds = 2.0f;
        s.rewardAmount = 3.0;
        network = std::make_unique<engine::DesktopCachedAds>(screen, s);
    }
    // Waits until the network's thread has nothing left to do, for at most 5 s. A failed ASSERT
    // here returns from settle() alone, so the calling test carries on.
    void settle() { ASSERT_TRUE(network->server().waitIdle(5s)); }
    // Advances the presentation in steps of a 60th of a second, without real waiting; 2.1 s takes
    // about 126 ticks.
    void runPresenter(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f)
            presenter.tick(1.0f / 60.0f);
    }

    // The order of these members matters: the screen refers to the presenter and the network uses
    // the screen. Members are destroyed in reverse, so the network goes first, while both are
    // still there.
    engine::HeadlessAdPresenter presenter;
    adstest::ScreenSwitch screen{presenter};
    std::unique_ptr<engine::DesktopCachedAds> network;
};

TEST_F(DesktopCachedAdsTest, AnnouncesItsStartAndCachesPerLocationAfterTheDelay) {
    make(0.03f);
    const auto log = std::make_shared<EventLog>();
    network->setEvents(recordInto(log));
    network->cacheInterstitial("Default");
    network->cacheInterstitial("Default"); // already caching: nothing more
    // Holds because the load takes 30 ms and this check follows the request at once.
    EXPECT_FALSE(network->hasInterstitial("Default"));
    ASSERT_TRUE(waitFor([&] { return log->has("cached Default"); }));
    settle();
    EXPECT_TRUE(network->hasInterstitial("Default"));
    EXPECT_FALSE(network->hasInterstitial("Level"));
    EXPECT_FALSE(network->hasRewardedVideo("Default"));
    network->cacheInterstitial("Default"); // cached: nothing more
    settle();
    EXPECT_EQ(network->server().loadsPlanned(), 2) << "the start-up and one cache";
    EXPECT_EQ(log->names(), (std::vector<std::string>{"initialized", "cached Default"}));
    // Every callback has to come from another thread than the one that made the requests.
    for (const auto id : log->threads())
        EXPECT_NE(id, std::this_thread::get_id());
}

// Each case sets one cause: a fill rate of 0 gives NoAdFound, being offline gives
// InternetUnavailable and a start that reports false.
TEST_F(DesktopCachedAdsTest, FailuresNameTheirCause) {
    const struct {
        float fillRate;
        bool online;
        std::vector<std::string> events;
    } cases[] = {
        {0.0f, true, {"initialized", "failed Default NoAdFound", "video failed Default NoAdFound"}},
        {1.0f,
         false,
         {"not initialized", "failed Default InternetUnavailable",
          "video failed Default InternetUnavailable"}},
    };
    for (const auto& c : cases) {
        make(0.0f, c.fillRate, c.online);
        const auto log = std::make_shared<EventLog>();
        network->setEvents(recordInto(log));
        // Settling after each request fixes the order of the events, so the whole list can be
        // compared.
        settle();
        network->cacheInterstitial("Default");
        settle();
        network->cacheRewardedVideo("Default");
        settle();
        EXPECT_EQ(log->names(), c.events);
        EXPECT_FALSE(network->hasInterstitial("Default"));
    }
}

TEST_F(DesktopCachedAdsTest, SubscribersSetAfterTheStartStillHearOfItOnce) {
    make();
    settle();
    const auto log = std::make_shared<EventLog>();
    network->setEvents(recordInto(log));
    settle();
    EXPECT_EQ(log->names(), std::vector<std::string>{"initialized"});
    // The start is announced once to each subscriber, not once per network: the replacement writes
    // to the same log, which then holds "initialized" twice.
    network->setEvents(nullptr);
    network->setEvents(recordInto(log));
    settle();
    EXPECT_EQ(log->names(), (std::vector<std::string>{"initialized", "initialized"}));
}

TEST_F(DesktopCachedAdsTest, ShowingAnEmptyLocationReportsNoAd) {
    make();
    const auto log = std::make_shared<EventLog>();
    network->setEvents(recordInto(log));
    settle();
    network->showInterstitial("Default");
    network->showRewardedVideo("Default");
    settle();
    EXPECT_EQ(log->names(), (std::vector<std::string>{"initialized", "show failed Default NoAdFound",
                                                      "video show failed Default NoAdFound"}))
        << "a show answered as a show, not as a load";
    EXPECT_FALSE(presenter.presenting());
}

TEST_F(DesktopCachedAdsTest, AVetoedDisplayShowsNothingAndKeepsTheAd) {
    make();
    const auto log = std::make_shared<EventLog>();
    bool display = false;
    network->setEvents(recordInto(log, &display));
    network->cacheInterstitial("Default");
    settle();
    network->showInterstitial("Default");
    // Checked before settling, since the veto is applied within the call to show and not later on
    // the network's thread.
    EXPECT_FALSE(presenter.presenting());
    EXPECT_TRUE(network->hasInterstitial("Default"));
    settle();
    EXPECT_EQ(log->names().back(), "show failed Default Internal") << "the vetoed show is answered";
    display = true;
    // No new cache request comes before this show, so it can succeed only with the ad that the
    // veto left in place.
    network->showInterstitial("Default");
    EXPECT_TRUE(presenter.presenting());
}

TEST_F(DesktopCachedAdsTest, ShownAdsReportTheirEndAndAreCachedAgainWhenAutoCaching) {
    enum How { Watch, CloseEarly, Tap };
    const struct {
        const char* name;
        bool video, autoCache;
        How how;
        std::vector<std::string> endEvents;
    } cases[] = {
        {"InterstitialWatched",
         false,
         true,
         Watch,
         {"displayed Default", "dismissed Default", "closed Default", "cached Default"}},
        {"InterstitialTapped",
         false,
         false,
         Tap,
         {"displayed Default", "clicked Default", "dismissed Default", "closed Default"}},
        {"VideoWatched",
         true,
         true,
         Watch,
         {"video will display Default", "video displayed Default", "video completed Default 3",
          "video dismissed Default", "video closed Default", "video cached Default"}},
        {"VideoClosedEarly",
         true,
         false,
         CloseEarly,
         {"video will display Default", "video displayed Default", "video dismissed Default",
          "video closed Default"}},
    };
    for (const auto& c : cases) {
        make();
        const auto log = std::make_shared<EventLog>();
        network->setEvents(recordInto(log));
        network->setAutoCacheAds(c.autoCache);
        settle();
        c.video ? network->cacheRewardedVideo("Default") : network->cacheInterstitial("Default");
        settle();
        // Marks where the show's events begin, so that the start-up and cache lines before it stay
        // out of the comparison.
        const std::size_t before = log->size();
        c.video ? network->showRewardedVideo("Default") : network->showInterstitial("Default");
        ASSERT_TRUE(presenter.presenting()) << c.name;
        EXPECT_EQ(presenter.current().network, "Local cached ads");
        EXPECT_EQ(presenter.current().placement, "Default");
        // The ad is used up as soon as it goes on screen, not when it ends.
        EXPECT_FALSE(c.video ? network->hasRewardedVideo("Default") : network->hasInterstitial("Default"));
        // A tap ends the interstitial as well: its case expects "dismissed" and "closed" with no
        // call to close().
        if (c.how == Tap) presenter.click();
        if (c.how == CloseEarly) presenter.close();
        // 2.1 s outlasts both the 1 s interstitial and the 2 s video set in make().
        if (c.how == Watch) runPresenter(2.1f);
        // Also waits for the reload that auto-caching starts, whose "cached" line has to be the
        // last one.
        settle();
        const std::vector<std::string> all = log->names();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.endEvents)
            << c.name;
        EXPECT_EQ(c.video ? network->hasRewardedVideo("Default") : network->hasInterstitial("Default"),
                  c.autoCache)
            << c.name;
    }
}

TEST_F(DesktopCachedAdsTest, DestructionWithLoadsPendingIsPrompt) {
    make(10.0f);
    const auto log = std::make_shared<EventLog>();
    network->setEvents(recordInto(log));
    network->cacheInterstitial("Default");
    network->cacheRewardedVideo("Default");
    const auto begin = std::chrono::steady_clock::now();
    // Start-up and both loads still have 10 s to wait; destruction must drop them, and not even
    // "initialized" may be logged.
    network.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
    EXPECT_EQ(log->size(), 0u);
}

TEST_F(DesktopCachedAdsTest, APresentationThatEndsAfterTheNetworkIsGoneIsHarmless) {
    make();
    const auto log = std::make_shared<EventLog>();
    network->setEvents(recordInto(log));
    network->cacheInterstitial("Default");
    settle();
    network->showInterstitial("Default");
    ASSERT_TRUE(presenter.presenting());
    // The presenter outlives the network here, so close() ends a presentation whose owner is gone;
    // its outcome must not reach the subscriber.
    network.reset();
    presenter.close();
    EXPECT_FALSE(log->has("closed Default"));
}

TEST_F(DesktopCachedAdsTest, AShowThatCannotGoOnScreenIsReportedAsAFailureWithItsReason) {
    enum Refusal { AnotherAdUp, NoScreen, Offline };
    const struct {
        const char* name;
        bool video;
        Refusal refusal;
        const char* event;
    } cases[] = {
        {"InterstitialWhileAnotherAdIsUp", false, AnotherAdUp, "show failed Default AlreadyVisible"},
        {"InterstitialWithNoScreen", false, NoScreen, "show failed Default NoScreen"},
        {"InterstitialOffline", false, Offline, "show failed Default InternetUnavailable"},
        {"VideoWhileAnotherAdIsUp", true, AnotherAdUp, "video show failed Default AlreadyVisible"},
        {"VideoWithNoScreen", true, NoScreen, "video show failed Default NoScreen"},
        {"VideoOffline", true, Offline, "video show failed Default InternetUnavailable"},
    };
    for (const auto& c : cases) {
        make();
        // The previous case may have left the screen off. The online state needs no reset, as
        // make() builds a new network.
        screen.off = false;
        const auto log = std::make_shared<EventLog>();
        network->setEvents(recordInto(log));
        c.video ? network->cacheRewardedVideo("Default") : network->cacheInterstitial("Default");
        settle();
        // The obstacle is set up only after the ad is cached, so the load succeeds and the show
        // alone can fail.
        if (c.refusal == AnotherAdUp) {
            // Puts up an ad that does not come from this network, straight on the presenter, to
            // occupy the screen.
            ASSERT_TRUE(presenter.present({}, [](const engine::AdOutcome&) {}));
        }
        if (c.refusal == NoScreen) screen.off = true;
        if (c.refusal == Offline) network->server().setOnline(false);
        const std::size_t before = log->size();
        c.video ? network->showRewardedVideo("Default") : network->showInterstitial("Default");
        settle();
        const std::vector<std::string> all = log->names();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                  std::vector<std::string>{c.event})
            << c.name << ": the failure alone, nothing displayed";
        EXPECT_TRUE(c.video ? network->hasRewardedVideo("Default") : network->hasInterstitial("Default"))
            << c.name << ": still cached";
        // Takes down the ad that occupied the screen; left up, it would make the next case fail
        // with AlreadyVisible.
        if (presenter.presenting()) presenter.close();
    }
    screen.off = false;
}

} // namespace
