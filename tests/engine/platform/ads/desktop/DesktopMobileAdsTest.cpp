// The local mobile-ads network: delayed loads, fill rate, events on its thread, presentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>

#include "engine/platform/ads/MobileAdSizing.h"
#include "engine/platform/ads/desktop/DesktopMobileAds.h"
#include "engine/platform/ads/desktop/HeadlessAdPresenter.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/SimulatedClock.h"
#include "support/AdTestWait.h"
#include "support/ScreenSwitch.h"

using namespace std::chrono_literals;
using adstest::EventLog;
using adstest::waitFor;

namespace {

// Runs the local mobile-ads network through interstitials, a rewarded video and banners against a
// headless presenter. A test takes short settings from quick, creates an ad, gives it handlers
// that write lines to a log, and loads it. The load ends on the network's thread, so tests wait
// for a state or for the server to go idle before they read results. A show reaches the presenter
// at once, and the presentation ends when the test ticks, clicks or closes it. Refused shows form
// a parameterised table on the same fixture, and banner tests ask the network what is visible.
engine::DesktopAdNetworkSettings quick(float seconds = 0.0f) {
    engine::DesktopAdNetworkSettings s;
    s.minLoadSeconds = s.maxLoadSeconds = seconds;
    s.interstitialSeconds = 1.0f;
    s.rewardedSeconds = 2.0f;
    s.rewardType = "coins";
    s.rewardAmount = 10.0;
    return s;
}

// The handlers share ownership of the log, so it lives as long as the last ad that may still write
// to it. The reward's amount is cut to an integer, so 10.0 of "coins" becomes "rewarded coins 10".
std::shared_ptr<engine::MobileAdEvents> recordInto(const std::shared_ptr<EventLog>& log) {
    auto e = std::make_shared<engine::MobileAdEvents>();
    e->loaded = [log] { log->add("loaded"); };
    e->failedToLoad = [log](const std::string& m) { log->add("failed: " + m); };
    e->opening = [log] { log->add("opening"); };
    e->failedToShow = [log](const std::string& m) { log->add("failed to show: " + m); };
    e->started = [log] { log->add("started"); };
    e->rewarded = [log](const engine::MobileAdReward& r) {
        log->add("rewarded " + r.type + " " + std::to_string(int(r.amount)));
    };
    e->closed = [log] { log->add("closed"); };
    e->leftApplication = [log] { log->add("left"); };
    return e;
}

class DesktopMobileAdsTest : public ::testing::Test {
protected:
    void make(engine::DesktopAdNetworkSettings settings) {
        network = std::make_unique<engine::DesktopMobileAds>(screen, std::move(settings));
    }
    // Waits for the server to go idle as well as for isLoaded, so that callers can rely on
    // "loaded" being in the log already. It uses EXPECT because ASSERT needs a function returning
    // void; a failed load therefore still hands back the ad.
    std::shared_ptr<engine::MobileInterstitialAd> loadedInterstitial(const std::shared_ptr<EventLog>& log) {
        auto ad = network->createInterstitial("unit/i");
        ad->setEvents(recordInto(log));
        ad->load(engine::MobileAdRequest::Builder().build());
        EXPECT_TRUE(waitFor([&] { return ad->isLoaded(); }));
        EXPECT_TRUE(network->server().waitIdle(5s));
        return ad;
    }
    // Ticks in sixtieths of a second on the test's thread. To finish an ad, callers pass a little
    // more than its length, 1.1 for one second, so that rounding cannot leave it unfinished.
    void runPresenter(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f)
            presenter.tick(1.0f / 60.0f);
    }

    engine::HeadlessAdPresenter presenter; // outlives the network
    adstest::ScreenSwitch screen{presenter};
    std::unique_ptr<engine::DesktopMobileAds> network;
};

TEST_F(DesktopMobileAdsTest, ALoadCompletesAfterItsDelayOnTheNetworksThread) {
    make(quick(0.05f));
    const auto log = std::make_shared<EventLog>();
    auto ad = network->createInterstitial("unit/i");
    ad->setEvents(recordInto(log));
    const auto begin = std::chrono::steady_clock::now();
    ad->load(engine::MobileAdRequest::Builder().addTestDevice(engine::MobileAdRequest::kSimulator).build());
    EXPECT_FALSE(ad->isLoaded());
    ASSERT_TRUE(waitFor([&] { return log->size() == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 50ms);
    EXPECT_EQ(log->names(), std::vector<std::string>{"loaded"});
    EXPECT_NE(log->threads()[0], std::this_thread::get_id());
    EXPECT_TRUE(ad->isLoaded());
}

// Builds its own network instead of using the fixture, whose make passes no clock. Clock and
// presenter are declared first so that they outlive the network, which is destroyed before them.
TEST(DesktopMobileAdsOnASimulatedClock, ALoadFinishesInTheStepThatReachesItsDelay) {
    engine::SimulatedClock clock;
    engine::HeadlessAdPresenter presenter;
    engine::DesktopMobileAds network(presenter, quick(0.5f), clock);
    const auto log = std::make_shared<EventLog>();
    auto ad = network.createInterstitial("unit/i");
    ad->setEvents(recordInto(log));
    ad->load(engine::MobileAdRequest::Builder().build());
    std::this_thread::sleep_for(600ms); // real time counts for nothing
    // 29 steps of 1/60 s reach about 0.483 s, short of the 0.5 s delay. The thirtieth would land
    // on 0.5, give or take rounding in the sum, so it gets an extra nanosecond to be sure of
    // reaching it.
    for (int frame = 1; frame < 30; ++frame)
        clock.advance(1.0 / 60.0);
    EXPECT_FALSE(ad->isLoaded()) << "29 frames are short of half a second";
    EXPECT_EQ(log->size(), 0u);
    clock.advance(1.0 / 60.0 + 1e-9);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(log->names(), std::vector<std::string>{"loaded"}) << "raised before the step returned";
    EXPECT_NE(log->threads()[0], std::this_thread::get_id()) << "still on the network's thread";
}

TEST_F(DesktopMobileAdsTest, FillRateAndReachabilityDecideTheOutcome) {
    // One setting is spoiled at a time, so each message has a single cause: no fill when online, a
    // network error when offline even though the fill rate is full.
    const struct {
        float fillRate;
        bool online;
        const char* event;
    } cases[] = {
        {1.0f, true, "loaded"}, {0.0f, true, "failed: No fill"}, {1.0f, false, "failed: Network Error"}};
    for (const auto& c : cases) {
        auto settings = quick();
        settings.fillRate = c.fillRate;
        settings.online = c.online;
        make(settings);
        const auto log = std::make_shared<EventLog>();
        auto ad = network->createInterstitial("unit/i");
        ad->setEvents(recordInto(log));
        ad->load({});
        ASSERT_TRUE(waitFor([&] { return log->size() == 1; }));
        EXPECT_EQ(log->names()[0], c.event);
        EXPECT_EQ(ad->isLoaded(), c.fillRate > 0 && c.online);
    }
}

TEST_F(DesktopMobileAdsTest, FillRateHoldsOverManyLoadsAndASeedRepeatsItsFills) {
    auto settings = quick();
    settings.fillRate = 0.3f;
    settings.seed = 7;
    // Each call builds a new network from the same seed, so its draws start over and the second
    // run must fill the same positions, not just the same number.
    auto fills = [&] {
        make(settings);
        std::vector<std::shared_ptr<engine::MobileInterstitialAd>> ads;
        for (int i = 0; i < 400; ++i) {
            ads.push_back(network->createInterstitial("unit/i"));
            ads.back()->load({});
        }
        EXPECT_TRUE(network->server().waitIdle(5s));
        std::vector<bool> loaded;
        for (const auto& ad : ads)
            loaded.push_back(ad->isLoaded());
        return loaded;
    };
    const std::vector<bool> first = fills();
    const long filled = std::count(first.begin(), first.end(), true);
    // 400 loads at 0.3 should give about 120 fills with a standard deviation near 9, sqrt(400 *
    // 0.3 * 0.7), so the bounds allow a little over three deviations each way.
    EXPECT_GT(filled, 90);
    EXPECT_LT(filled, 150);
    EXPECT_EQ(fills(), first);
}

TEST_F(DesktopMobileAdsTest, AShownInterstitialIsPresentedAndReportsItsEnd) {
    make(quick());
    const auto log = std::make_shared<EventLog>();
    auto ad = loadedInterstitial(log);
    // The presenter and the used-up state change before show returns, so they are checked
    // directly; the events come from the network's thread and have to be waited for.
    ad->show();
    ASSERT_TRUE(presenter.presenting());
    EXPECT_EQ(presenter.current().format, engine::AdFormat::Interstitial);
    EXPECT_EQ(presenter.current().network, "Local mobile ads");
    EXPECT_EQ(presenter.current().placement, "unit/i");
    EXPECT_EQ(presenter.current().headline, "Advertisement");
    EXPECT_FLOAT_EQ(presenter.current().durationSeconds, 1.0f);
    EXPECT_FALSE(ad->isLoaded()) << "a shown interstitial is used up";
    ASSERT_TRUE(waitFor([&] { return log->has("opening"); }));
    EXPECT_FALSE(log->has("closed"));
    runPresenter(1.1f);
    ASSERT_TRUE(waitFor([&] { return log->has("closed"); }));
    EXPECT_EQ(log->names(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    for (const auto id : log->threads())
        EXPECT_NE(id, std::this_thread::get_id());

    ad->show();
    EXPECT_FALSE(presenter.presenting()) << "nothing loaded, nothing shown";
}

TEST_F(DesktopMobileAdsTest, ATappedInterstitialLeavesTheApplicationBeforeClosing) {
    make(quick());
    const auto log = std::make_shared<EventLog>();
    auto ad = loadedInterstitial(log);
    ad->show();
    presenter.click();
    ASSERT_TRUE(waitFor([&] { return log->has("closed"); }));
    EXPECT_EQ(log->names(), (std::vector<std::string>{"loaded", "opening", "left", "closed"}));
}

TEST_F(DesktopMobileAdsTest, OnlyOneAdIsOnScreenAtATime) {
    make(quick());
    const auto log = std::make_shared<EventLog>();
    auto first = loadedInterstitial(log);
    // Both ads are loaded before either is shown, so the second is refused only because the screen
    // is taken. Once the first has run out, the same ad shows without another load.
    auto second = loadedInterstitial(log);
    first->show();
    second->show();
    EXPECT_TRUE(second->isLoaded()) << "turned away, still loaded";
    runPresenter(1.1f);
    second->show();
    EXPECT_FALSE(second->isLoaded());
}

TEST_F(DesktopMobileAdsTest, RewardedVideoRewardsOnlyAFullView) {
    // Both cases open, start and close alike; only the line for the reward differs. The full view
    // runs 2.1 s for a two-second video, the early one is closed at about 0.5 s.
    const struct {
        bool closeEarly;
        std::vector<std::string> events;
    } cases[] = {
        {false, {"loaded", "opening", "started", "rewarded coins 10", "closed"}},
        {true, {"loaded", "opening", "started", "closed"}},
    };
    for (const auto& c : cases) {
        make(quick());
        const auto log = std::make_shared<EventLog>();
        auto video = network->rewardedVideo();
        EXPECT_EQ(video, network->rewardedVideo()) << "one object for the process";
        video->setEvents(recordInto(log));
        video->load({}, "unit/v");
        ASSERT_TRUE(waitFor([&] { return video->isLoaded(); }));
        video->show();
        ASSERT_TRUE(presenter.presenting());
        EXPECT_EQ(presenter.current().format, engine::AdFormat::RewardedVideo);
        EXPECT_EQ(presenter.current().placement, "unit/v");
        if (c.closeEarly) {
            runPresenter(0.5f);
            presenter.close();
        } else {
            runPresenter(2.1f);
        }
        ASSERT_TRUE(waitFor([&] { return log->has("closed"); }));
        EXPECT_EQ(log->names(), c.events);
        EXPECT_FALSE(video->isLoaded());
    }
}

TEST_F(DesktopMobileAdsTest, ALoadUnderWayAbsorbsFurtherLoads) {
    make(quick(0.02f));
    const auto log = std::make_shared<EventLog>();
    auto video = network->rewardedVideo();
    video->setEvents(recordInto(log));
    video->load({}, "unit/v");
    // Comes within the 20 ms of the first load, so it is counted as a call but plans no load of
    // its own and raises no event, even with another unit named.
    video->load({}, "unit/other");
    ASSERT_TRUE(network->server().waitIdle(5s));
    EXPECT_EQ(log->names(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(network->server().loadsPlanned(), 1);
    EXPECT_EQ(std::static_pointer_cast<engine::DesktopMobileRewardedVideoAd>(video)->loadCalls(), 2);
}

TEST_F(DesktopMobileAdsTest, DestroyedOrReleasedAdsRaiseNothing) {
    make(quick(0.02f));
    const auto log = std::make_shared<EventLog>();
    auto destroyed = network->createInterstitial("unit/i");
    destroyed->setEvents(recordInto(log));
    destroyed->load({});
    // The two ways an ad can go away during a load: destroyed while the test still holds it, and
    // released with no owner left. Both are meant to happen before the 20 ms are over.
    destroyed->destroy();
    auto released = network->createInterstitial("unit/i");
    released->setEvents(recordInto(log));
    released->load({});
    released.reset();
    // Goes past the time both loads were due, so an empty log means their events were dropped and
    // not merely late.
    ASSERT_TRUE(network->server().waitIdle(5s));
    EXPECT_EQ(log->size(), 0u);
    EXPECT_FALSE(destroyed->isLoaded());
}

TEST_F(DesktopMobileAdsTest, AdsOutlivingTheirNetworkAreInert) {
    auto settings = quick(10.0f); // loads that would take far longer than the test
    make(settings);
    const auto log = std::make_shared<EventLog>();
    auto ad = network->createInterstitial("unit/i");
    ad->setEvents(recordInto(log));
    ad->load({});
    const auto begin = std::chrono::steady_clock::now();
    network.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s)
        << "the event thread stops without waiting for loads";
    ad->load({});
    ad->show();
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(log->size(), 0u);
    EXPECT_FALSE(presenter.presenting());
}

TEST_F(DesktopMobileAdsTest, BannerIsOnScreenOnceLoadedUntilHidden) {
    make(quick());
    network->initialize("app-1");
    EXPECT_EQ(network->appId(), "app-1");
    const auto log = std::make_shared<EventLog>();
    auto banner =
        network->createBanner("unit/b", engine::MobileAdSize::SmartBanner, engine::MobileAdPosition::Top);
    banner->setEvents(recordInto(log));
    EXPECT_FALSE(network->bannerVisible());
    banner->load({});
    ASSERT_TRUE(waitFor([&] { return log->has("loaded"); }));
    EXPECT_TRUE(network->bannerVisible());
    banner->hide();
    EXPECT_FALSE(network->bannerVisible());
    // Moved while hidden: the new position has to be kept and still hold when the banner is shown
    // again.
    banner->setPosition(engine::MobileAdPosition::Bottom);
    banner->show();
    EXPECT_TRUE(network->bannerVisible());
    EXPECT_EQ(std::static_pointer_cast<engine::DesktopMobileBannerAd>(banner)->position(),
              engine::MobileAdPosition::Bottom);
    banner->destroy();
    EXPECT_FALSE(network->bannerVisible());
}

enum class Refusal { AnotherAdUp, NoScreen, Offline };

struct RefusalCase {
    const char* name;
    bool video;
    Refusal refusal;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedShow : public DesktopMobileAdsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedShow, KeepsTheAdLoadedAndRaisesOnlyFailedToShow) {
    const RefusalCase& c = GetParam();
    make(quick());
    const auto log = std::make_shared<EventLog>();
    std::shared_ptr<engine::MobileInterstitialAd> interstitial;
    std::shared_ptr<engine::MobileRewardedVideoAd> video;
    if (c.video) {
        video = network->rewardedVideo();
        video->setEvents(recordInto(log));
        video->load({}, "unit/v");
        ASSERT_TRUE(waitFor([&] { return video->isLoaded(); }));
    } else {
        interstitial = loadedInterstitial(log);
    }
    int otherEnded = 0;
    if (c.refusal == Refusal::AnotherAdUp) {
        // An ad from outside the network holds the screen. Its counter is checked after the close
        // further down, where it must have ended exactly once.
        ASSERT_TRUE(presenter.present({}, [&](const engine::AdOutcome&) { ++otherEnded; }));
    }
    if (c.refusal == Refusal::NoScreen) screen.off = true;
    if (c.refusal == Refusal::Offline) network->server().setOnline(false);

    const engine::AdFormat format =
        c.video ? engine::AdFormat::RewardedVideo : engine::AdFormat::Interstitial;
    // Read after the other ad went up, so that one cannot be mistaken for the refused show; the
    // count must be the same afterwards.
    const int presented = presenter.presentedCount(format);
    c.video ? video->show() : interstitial->show();
    ASSERT_TRUE(network->server().waitIdle(5s));
    EXPECT_EQ(log->names(),
              (std::vector<std::string>{"loaded", std::string("failed to show: ") + c.message}));
    EXPECT_TRUE(c.video ? video->isLoaded() : interstitial->isLoaded()) << "still loaded for the next show";
    EXPECT_EQ(presenter.presentedCount(format), presented);

    // Once the way is clear the same ad shows.
    screen.off = false;
    // All three obstacles are removed whichever one the case used; then the same ad shows with no
    // second load, which proves the refusal did not use it up.
    network->server().setOnline(true);
    if (presenter.presenting()) presenter.close();
    EXPECT_EQ(otherEnded, c.refusal == Refusal::AnotherAdUp ? 1 : 0);
    c.video ? video->show() : interstitial->show();
    EXPECT_TRUE(presenter.presenting());
    ASSERT_TRUE(waitFor([&] { return log->has("opening"); }));
    presenter.close();
}

// The last argument names each case after its name field. GoogleTest needs such names to be unique
// and free of spaces, hence the run-together words.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedShow,
    ::testing::Values(
        RefusalCase{"InterstitialWhileAnotherAdIsUp", false, Refusal::AnotherAdUp,
                    "Another ad is already on screen"},
        RefusalCase{"InterstitialWithNoScreen", false, Refusal::NoScreen, "No screen to show the ad on"},
        RefusalCase{"InterstitialOffline", false, Refusal::Offline, "Network Error"},
        RefusalCase{"VideoWhileAnotherAdIsUp", true, Refusal::AnotherAdUp, "Another ad is already on screen"},
        RefusalCase{"VideoWithNoScreen", true, Refusal::NoScreen, "No screen to show the ad on"},
        RefusalCase{"VideoOffline", true, Refusal::Offline, "Network Error"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopMobileAdsTest, AShownAdCarriesItsCreativeAndLink) {
    make(quick());
    const auto log = std::make_shared<EventLog>();
    auto ad = loadedInterstitial(log);
    ad->show();
    ASSERT_TRUE(presenter.presenting());
    const auto& creative = presenter.current().creative;
    ASSERT_NE(creative, nullptr);
    EXPECT_FALSE(creative->advertiser.empty());
    EXPECT_NE(creative->link.find(".example/"), std::string::npos);
    presenter.close();
}

TEST_F(DesktopMobileAdsTest, TheNewestVisibleBannerIsDrawnWhereItsSizeAndPositionPutIt) {
    // The screen size is global state: the expected rectangles depend on 360 x 640, and the last
    // line sets 720 x 1280 for whatever runs next.
    engine::Screen::setSize(360, 640);
    make(quick());
    engine::AdBannerView view;
    EXPECT_FALSE(network->visibleBanner(view)) << "no banner yet";
    auto bottom =
        network->createBanner("unit/b", engine::MobileAdSize::SmartBanner, engine::MobileAdPosition::Bottom);
    bottom->load({});
    ASSERT_TRUE(waitFor([&] { return network->bannerVisible(); }));
    ASSERT_TRUE(network->visibleBanner(view));
    EXPECT_EQ(view.rect.y, 640 - 50) << "a full-width strip, 50 dp tall, at the bottom";
    EXPECT_EQ(view.rect.width, 360);
    ASSERT_NE(view.creative, nullptr);
    EXPECT_EQ(view.creative->pictureSize * view.creative->pictureSize,
              static_cast<int>(view.creative->picture.size()));

    auto small =
        network->createBanner("unit/b2", engine::MobileAdSize::Banner, engine::MobileAdPosition::TopRight);
    small->load({});
    // bannerVisible is already true because of the first banner, so the wait has to ask the new
    // one.
    ASSERT_TRUE(
        waitFor([&] { return std::static_pointer_cast<engine::DesktopMobileBannerAd>(small)->visible(); }));
    ASSERT_TRUE(network->visibleBanner(view));
    EXPECT_EQ(view.position, engine::MobileAdPosition::TopRight) << "the newest one";
    // A 320-wide banner flush with the right edge of a 360-wide screen starts at x = 40, and the
    // top position puts y at 0.
    EXPECT_EQ(view.rect.x, 360 - 320);
    EXPECT_EQ(view.rect.y, 0);
    small->hide();
    ASSERT_TRUE(network->visibleBanner(view));
    EXPECT_EQ(view.position, engine::MobileAdPosition::Bottom) << "hidden: the one under it shows";
    // With the small banner still hidden, destroying the one beneath it leaves nothing to draw.
    bottom->destroy();
    EXPECT_FALSE(network->visibleBanner(view));
    engine::Screen::setSize(720, 1280);
}

} // namespace
