// The mobile-ads adapter: start-up requests, load decisions, statuses from events, the overlay.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/runtime/Log.h"
#include "services/ads/Admob.h"
#include "services/ads/AdsDebugGui.h"
#include "services/ads/PWAdsHandler.h"
#include "support/AdsTestSupport.h"

using engine::LogLevel;

namespace {

// Drives the ads adapter through hand-operated networks and checks what it requests, what it
// answers and which status each format ends in. The adapter is a singleton built by the first
// Instance() call, which also sends its start-up requests, so flags, unit ids and the network must
// be set before that call. A raised event only waits in the adapter's inbox; Update() drains it,
// and there statuses change, log lines appear and callbacks run. Checks placed before an Update()
// therefore see the state as it was before the event.
class GoogleAdsTest : public adstest::AdsTest {
protected:
    // The base set-up installs the networks first. The flag goes off before a test builds the
    // adapter, because the unit ids are picked when the start-up requests go out.
    void SetUp() override {
        AdsTest::SetUp();
        PWAdsHandler::TestAd = false;
    }
    // TestAd is static and outlives the fixture, so it is put back to true for whatever runs next
    // in the same process.
    void TearDown() override {
        PWAdsHandler::TestAd = true;
        AdsTest::TearDown();
    }
    // Refers to the newest ad, so its target changes after each new request. A test that needs the
    // earlier ad must keep the reference it got before. The list must not be empty.
    engine::ManualMobileAd& interstitialAd() { return *mobile.interstitials().back(); }
    engine::ManualMobileAd& bannerAd() { return *mobile.banners().back(); }
};

// Building the adapter is the whole action here: each check looks at what the first Instance()
// call sent to the network.
TEST_F(GoogleAdsTest, StartsAllThreeFormatsLoadingWithTheBannerHidden) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    EXPECT_EQ(mobile.appId(), Info::Admob::APP_ID);
    ASSERT_EQ(mobile.banners().size(), 1u);
    EXPECT_EQ(bannerAd().adUnitId(), Info::Admob::BANNER_AD_UNIT_ID);
    EXPECT_EQ(mobile.lastBannerSize(), engine::MobileAdSize::SmartBanner);
    EXPECT_EQ(bannerAd().position(), engine::MobileAdPosition::Bottom);
    EXPECT_EQ(bannerAd().loadCount(), 1);
    EXPECT_TRUE(bannerAd().lastRequest().hasTestDevice("SIMULATOR"));
    // The one hide comes from start-up itself, as nothing in this test asks for it.
    // BannerShowHideDestroy counts on from this 1.
    EXPECT_EQ(bannerAd().hideCount(), 1);
    ASSERT_EQ(mobile.interstitials().size(), 1u);
    EXPECT_EQ(interstitialAd().adUnitId(), Info::Admob::INTERSTITIAL_AD_UNIT_ID);
    EXPECT_EQ(interstitialAd().loadCount(), 1);
    EXPECT_EQ(mobile.video().loadedUnits(), std::vector<std::string>{Info::Admob::REWAREDVIDEO_AD_UNIT_ID});
    EXPECT_TRUE(mobile.video().subscribed());

    // No Update() has run yet, so Requesting is set by the request itself and not by an event.
    EXPECT_EQ(ads->m_bannerStatus, AdStatus::Requesting);
    EXPECT_EQ(ads->m_interstitialStatus, AdStatus::Requesting);
    EXPECT_EQ(ads->m_videoStatus, AdStatus::Invalid); // a video load leaves the status alone
    EXPECT_EQ(PWGoogleAdsHandler::Instance(), ads);
}

// Same start-up as above with the flag on again, set before Instance() since changing it later
// would not alter requests already sent.
TEST_F(GoogleAdsTest, TestAdFlagRequestsTheSampleUnits) {
    PWAdsHandler::TestAd = true;
    PWGoogleAdsHandler::Instance();
    EXPECT_EQ(bannerAd().adUnitId(), Info::Admob::TEST_BANNER_AD_UNIT_ID);
    EXPECT_EQ(interstitialAd().adUnitId(), Info::Admob::TEST_INTERSTITIAL_AD_UNIT_ID);
    EXPECT_EQ(mobile.video().adUnitId(), Info::Admob::TEST_REWAREDVIDEO_AD_UNIT_ID);
}

// A unit id of "unused" switches a format off: no ad object is made, no load is sent, and asking
// for a video answers false.
TEST_F(GoogleAdsTest, UnusedUnitsCreateNothing) {
    // The ids are shared static strings, so they are saved here and restored at the end. The
    // checks in between are all EXPECT, which carries on after a failure; an ASSERT would return
    // early and leave "unused" for later tests.
    const std::string banner = Info::Admob::BANNER_AD_UNIT_ID, inter = Info::Admob::INTERSTITIAL_AD_UNIT_ID,
                      video = Info::Admob::REWAREDVIDEO_AD_UNIT_ID;
    Info::Admob::BANNER_AD_UNIT_ID = Info::Admob::INTERSTITIAL_AD_UNIT_ID =
        Info::Admob::REWAREDVIDEO_AD_UNIT_ID = "unused";
    // Capture has to begin before Instance(), because the lines counted below are written during
    // start-up.
    engine::LogCapture log;
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    EXPECT_TRUE(mobile.banners().empty());
    EXPECT_TRUE(mobile.interstitials().empty());
    EXPECT_EQ(mobile.video().loadCount(), 0);
    EXPECT_FALSE(ads->RequestRewardBasedVideo());
    // Each comparison adds 0 or 1, which gives an exact count of matching lines. The count is
    // taken before ShowInterstitial(true), so a line logged by that later call cannot change it.
    int bannerLines = 0, interstitialLines = 0;
    for (const auto& line : log.lines()) {
        bannerLines += line.text == "RequestBanner unused";
        interstitialLines += line.text == "RequestInterstitial unused";
    }
    EXPECT_EQ(bannerLines, 1);
    EXPECT_EQ(interstitialLines, 1);
    EXPECT_FALSE(ads->ShowInterstitial(true));
    Info::Admob::BANNER_AD_UNIT_ID = banner;
    Info::Admob::INTERSTITIAL_AD_UNIT_ID = inter;
    Info::Admob::REWAREDVIDEO_AD_UNIT_ID = video;
}

// With no network installed, the adapter must still be built and every call must be harmless.
// ShowBanner() and Update() have no result to check; the test only requires that they return.
TEST_F(GoogleAdsTest, WithoutANetworkEveryFormatStaysEmpty) {
    PWGoogleAdsHandler::InstallNetwork(nullptr);
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    EXPECT_FALSE(ads->bannerView);
    EXPECT_FALSE(ads->ShowInterstitial(true));
    EXPECT_FALSE(ads->ShowRewardBasedVideo(true));
    ads->ShowBanner();
    ads->Update(1.0f / 60.0f);
}

// Covers the rule that the retry paths rely on: a new ad is wanted when nothing is loading, ready
// or on screen. That holds for Invalid, FailedToLoad, Closed and LeavingApplication, and not for
// the other five statuses.
TEST_F(GoogleAdsTest, ShouldGetNewAdOnlyForIdleStates) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    const struct {
        // A status added to AdStatus needs its own row here, since the table is written by hand
        // and nothing checks that it is complete.
        AdStatus status;
        bool wanted;
        const char* name;
    } cases[] = {
        {AdStatus::Invalid, true, "Invalid"},
        {AdStatus::Requesting, false, "Requesting"},
        {AdStatus::Loaded, false, "Loaded"},
        {AdStatus::FailedToLoad, true, "FailedToLoad"},
        {AdStatus::Opened, false, "Opened"},
        {AdStatus::Started, false, "Started"},
        {AdStatus::Closed, true, "Closed"},
        {AdStatus::Shown, false, "Shown"},
        {AdStatus::LeavingApplication, true, "LeavingApplication"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each row keeps the name logged for an earlier row from satisfying
        // this one.
        engine::LogCapture log;
        EXPECT_EQ(ads->ShouldGetNewAd(c.status), c.wanted) << c.name;
        EXPECT_TRUE(log.contains(c.name, LogLevel::Info)) << c.name;
    }
}

// Follows one interstitial through a miss while requesting, a failure, a retry and a show. The
// size of mobile.interstitials() counts the requests, as each one sent makes a new ad object: 1
// from start-up, 2 after the retry.
TEST_F(GoogleAdsTest, ShowingAnUnloadedInterstitialRetriesOnlyFromAnIdleStatus) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    ASSERT_EQ(ads->m_interstitialStatus, AdStatus::Requesting);
    engine::LogCapture log;
    EXPECT_FALSE(ads->ShowInterstitial(true));
    EXPECT_EQ(mobile.interstitials().size(), 1u) << "still requesting: no second request";
    EXPECT_TRUE(log.contains("Interstitial is not ready yet", LogLevel::Info));

    interstitialAd().raiseFailedToLoad("No fill");
    // The failure takes effect only here. Without this Update() the status would still be
    // Requesting and the retry below would be refused.
    ads->Update(1.0f / 60.0f);
    EXPECT_EQ(ads->m_interstitialStatus, AdStatus::FailedToLoad);
    // The status now allows a new request, so the unchanged count comes from the false argument
    // alone.
    EXPECT_FALSE(ads->ShowInterstitial(false));
    EXPECT_EQ(mobile.interstitials().size(), 1u) << "no request without bRequestNew";
    EXPECT_FALSE(ads->ShowInterstitial(true));
    ASSERT_EQ(mobile.interstitials().size(), 2u);
    // interstitialAd() now means the second ad, so the single load is its own and not the one from
    // start-up.
    EXPECT_EQ(interstitialAd().loadCount(), 1);
    EXPECT_EQ(ads->m_interstitialStatus, AdStatus::Requesting);

    // No Update() follows, so the status cannot have moved to Loaded through an event. The show
    // succeeds on what the ad object itself reports.
    interstitialAd().setLoaded(true);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    EXPECT_TRUE(ads->ShowInterstitial(true));
    EXPECT_EQ(interstitialAd().showCount(), 1);
    ads->RequestInterstitial();
    EXPECT_EQ(mobile.interstitials().size(), 2u) << "a loaded interstitial is kept";
}

// A video load does not set Requesting, so a second request is not held back until an event
// changes the status. The load count goes 1 at start-up, 2 after the extra request, and 3 after
// the last one.
TEST_F(GoogleAdsTest, TwoVideoRequestsBeforeAnyEventSendTwoLoads) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    EXPECT_EQ(mobile.video().loadCount(), 1);
    EXPECT_TRUE(ads->RequestRewardBasedVideo());
    EXPECT_EQ(mobile.video().loadCount(), 2);
    mobile.video().raiseLoaded();
    ads->Update(1.0f / 60.0f);
    EXPECT_FALSE(ads->RequestRewardBasedVideo()) << "status Loaded";
    PWGoogleAdsHandler::NoVideo = true;
    // The failure moves the status from Loaded to FailedToLoad, which would allow a request. That
    // leaves NoVideo as the only reason for the refusal below.
    mobile.video().raiseFailedToLoad("No fill");
    ads->Update(1.0f / 60.0f);
    EXPECT_FALSE(ads->RequestRewardBasedVideo()) << "NoVideo";
    // NoVideo is static, so clearing it serves both the next check and the tests that follow.
    PWGoogleAdsHandler::NoVideo = false;
    EXPECT_TRUE(ads->RequestRewardBasedVideo());
    EXPECT_EQ(mobile.video().loadCount(), 3);
}

// A miss sends a new load when asked to and still answers false; the video is not shown later by
// itself.
TEST_F(GoogleAdsTest, ShowRewardBasedVideoShowsWhenLoadedAndRetriesOnAMiss) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    {
        engine::LogCapture log;
        EXPECT_FALSE(ads->ShowRewardBasedVideo(true)); // status Invalid: a new load goes out
        EXPECT_EQ(mobile.video().loadCount(), 2);
        EXPECT_TRUE(log.contains("Reward based video ad is not ready yet", LogLevel::Info));
        EXPECT_TRUE(log.contains("Finished Reward based video", LogLevel::Info));
    }
    mobile.video().setLoaded(true);
    // The status is still Invalid here as no event was raised, so the decision to show rests on
    // the video's own loaded flag.
    EXPECT_TRUE(ads->ShowRewardBasedVideo(false));
    EXPECT_EQ(mobile.video().showCount(), 1);
}

// A watched video gives two reports in the order of its events: the reward as {true, false}, then
// the close as {false, true}. Code that listens must not expect both flags in one call.
TEST_F(GoogleAdsTest, RewardThenCloseReportsRewardedThenFinished) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    std::vector<std::pair<bool, bool>> reports;
    // The callback holds a reference to a local vector, so no Update() may run once the test body
    // has returned.
    ads->m_OnVideoResult = [&reports](bool sussces, bool finished) {
        reports.emplace_back(sussces, finished);
    };
    mobile.video().raiseRewarded({"coins", 10.0});
    mobile.video().raiseClosed();
    EXPECT_TRUE(reports.empty()) << "nothing happens before the main thread's update";
    // Capture starts after the events were raised, which shows that the reward line is logged by
    // Update() and not by the raise. The amount 10.0 is printed as 10.
    engine::LogCapture log;
    ads->Update(1.0f / 60.0f);
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_TRUE(log.contains("HandleRewardBasedVideoRewarded event received for 10 coins", LogLevel::Info));
    EXPECT_EQ(ads->m_videoStatus, AdStatus::Closed);
}

// Each attempt to show gets one answer through the show-result callbacks. A refused video also
// reports {false, true}, finished without a reward, so that a caller waiting for the end of the
// video is released.
TEST_F(GoogleAdsTest, EveryShowIsAnsweredOpenedOrRefusedAndARefusedVideoIsOverUnrewarded) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    std::vector<std::string> answers;
    std::vector<std::pair<bool, bool>> reports;
    ads->m_OnInterstitialShowResult = [&](bool opened) {
        answers.push_back(opened ? "i opened" : "i refused");
    };
    ads->m_OnVideoShowResult = [&](bool opened) { answers.push_back(opened ? "v opened" : "v refused"); };
    ads->m_OnVideoResult = [&](bool s, bool f) { reports.emplace_back(s, f); };
    // Both formats are brought to Loaded and drained first, so the later checks can tell that a
    // refusal leaves that status as it was.
    interstitialAd().raiseLoaded();
    mobile.video().raiseLoaded();
    ads->Update(1.0f / 60.0f);

    engine::LogCapture log;
    interstitialAd().raiseFailedToShow("Another ad is already on screen");
    mobile.video().raiseFailedToShow("No screen to show the ad on");
    ads->Update(1.0f / 60.0f);
    // The answers arrive in the order the events were raised, also across two formats.
    EXPECT_EQ(answers, (std::vector<std::string>{"i refused", "v refused"}));
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(ads->m_interstitialStatus, AdStatus::Loaded) << "the ad is still there to show";
    EXPECT_EQ(ads->m_videoStatus, AdStatus::Loaded);
    EXPECT_TRUE(log.contains(
        "HandleInterstitialFailedToShow event received with message: Another ad is already on screen",
        LogLevel::Info));
    EXPECT_TRUE(log.contains(
        "HandleRewardBasedVideoFailedToShow event received with message: No screen to show the ad on",
        LogLevel::Info));

    // Cleared so that only the answers to the opening events are compared.
    answers.clear();
    interstitialAd().raiseOpening();
    mobile.video().raiseOpening();
    ads->Update(1.0f / 60.0f);
    EXPECT_EQ(answers, (std::vector<std::string>{"i opened", "v opened"}));
}

// Runs every event of the three formats through one adapter. Within a format each row expects a
// status different from the one before it, so a row passes only if its own event changed the
// status.
TEST_F(GoogleAdsTest, EveryEventLogsAndSetsItsFormatsStatus) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    int callbacks = 0;
    // Counts over the whole table: the reward row and the video's close row give 2, and any other
    // row that called back would raise it.
    ads->m_OnVideoResult = [&callbacks](bool, bool) { ++callbacks; };
    engine::ManualMobileAd& banner = bannerAd();
    engine::ManualMobileAd& inter = interstitialAd();
    engine::ManualMobileAd& video = mobile.video();
    const struct {
        std::function<void()> raise;
        // A pointer to member lets one loop check three different status fields. Each row names
        // the field that its event must change.
        AdStatus PWGoogleAdsHandler::*status;
        AdStatus expected;
        const char* log;
    } cases[] = {
        {[&] { banner.raiseLoaded(); }, &PWGoogleAdsHandler::m_bannerStatus, AdStatus::Loaded,
         "HandleAdLoaded event received"},
        {[&] { banner.raiseFailedToLoad("No fill"); }, &PWGoogleAdsHandler::m_bannerStatus,
         AdStatus::FailedToLoad, "HandleFailedToReceiveAd event received with message: No fill"},
        {[&] { banner.raiseOpening(); }, &PWGoogleAdsHandler::m_bannerStatus, AdStatus::Opened,
         "HandleAdOpened event received"},
        {[&] { banner.raiseClosed(); }, &PWGoogleAdsHandler::m_bannerStatus, AdStatus::Closed,
         "HandleAdClosed event received"},
        {[&] { banner.raiseLeftApplication(); }, &PWGoogleAdsHandler::m_bannerStatus,
         AdStatus::LeavingApplication, "HandleAdLeftApplication event received"},
        {[&] { inter.raiseLoaded(); }, &PWGoogleAdsHandler::m_interstitialStatus, AdStatus::Loaded,
         "HandleInterstitialLoaded event received"},
        {[&] { inter.raiseFailedToLoad("Network Error"); }, &PWGoogleAdsHandler::m_interstitialStatus,
         AdStatus::FailedToLoad, "HandleInterstitialFailedToLoad event received with message: Network Error"},
        {[&] { inter.raiseOpening(); }, &PWGoogleAdsHandler::m_interstitialStatus, AdStatus::Opened,
         "HandleInterstitialOpened event received"},
        {[&] { inter.raiseClosed(); }, &PWGoogleAdsHandler::m_interstitialStatus, AdStatus::Closed,
         "HandleInterstitialClosed event received"},
        {[&] { inter.raiseLeftApplication(); }, &PWGoogleAdsHandler::m_interstitialStatus,
         AdStatus::LeavingApplication, "HandleInterstitialLeftApplication event received"},
        {[&] { video.raiseLoaded(); }, &PWGoogleAdsHandler::m_videoStatus, AdStatus::Loaded,
         "HandleRewardBasedVideoLoaded event received"},
        {[&] { video.raiseFailedToLoad("No fill"); }, &PWGoogleAdsHandler::m_videoStatus,
         AdStatus::FailedToLoad, "HandleRewardBasedVideoFailedToLoad event received with message: No fill"},
        {[&] { video.raiseOpening(); }, &PWGoogleAdsHandler::m_videoStatus, AdStatus::Opened,
         "HandleRewardBasedVideoOpened event received"},
        {[&] { video.raiseStarted(); }, &PWGoogleAdsHandler::m_videoStatus, AdStatus::Started,
         "HandleRewardBasedVideoStarted event received"},
        {[&] {
             // A fractional amount keeps its decimals in the log, and a reward sets the status to
             // Shown.
             video.raiseRewarded({"gems", 2.5});
         },
         &PWGoogleAdsHandler::m_videoStatus, AdStatus::Shown,
         "HandleRewardBasedVideoRewarded event received for 2.5 gems"},
        {[&] { video.raiseClosed(); }, &PWGoogleAdsHandler::m_videoStatus, AdStatus::Closed,
         "HandleRewardBasedVideoClosed event received"},
        {[&] { video.raiseLeftApplication(); }, &PWGoogleAdsHandler::m_videoStatus,
         AdStatus::LeavingApplication, "HandleRewardBasedVideoLeftApplication event received"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        c.raise();
        ads->Update(1.0f / 60.0f);
        // The member access binds tighter than the pointer-to-member operator, so this reads the
        // field of ads that the row points to.
        EXPECT_EQ(ads->*c.status, c.expected) << c.log;
        EXPECT_TRUE(log.contains(c.log, LogLevel::Info)) << c.log;
    }
    EXPECT_EQ(callbacks, 2) << "only rewarded and closed of the video call back";
}

// Events may be raised on a network thread, but statuses and callbacks must change only on the
// thread that calls Update().
TEST_F(GoogleAdsTest, EventsFromAnotherThreadTakeEffectInTheNextUpdateOnTheMainThread) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    // A default id equals that of no running thread, so the last check also fails if the callback
    // never ran.
    std::thread::id callbackThread;
    ads->m_OnVideoResult = [&callbackThread](bool, bool) { callbackThread = std::this_thread::get_id(); };
    std::thread network([this] {
        for (int i = 0; i < 100; ++i)
            interstitialAd().raiseLoaded();
        mobile.video().raiseClosed();
    });
    // Joining first makes the checks below free of races: all 101 events are already queued, yet
    // both statuses are unchanged.
    network.join();
    EXPECT_EQ(ads->m_interstitialStatus, AdStatus::Requesting);
    EXPECT_EQ(ads->m_videoStatus, AdStatus::Invalid);
    ads->Update(1.0f / 60.0f);
    EXPECT_EQ(ads->m_interstitialStatus, AdStatus::Loaded);
    EXPECT_EQ(ads->m_videoStatus, AdStatus::Closed);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
}

// An event that comes late from an old ad must not reach the adapter built after it.
TEST_F(GoogleAdsTest, EventsOfAReleasedAdapterAreDropped) {
    PWGoogleAdsHandler::Instance();
    // Taken before the release, because the new adapter makes its own interstitial and
    // interstitialAd() would then return that one.
    engine::ManualMobileAd& inter = interstitialAd();
    PWGoogleAdsHandler::ReleaseInstance();
    inter.raiseLoaded();          // lands in the old adapter's inbox, which nobody drains
    mobile.video().raiseClosed(); // unsubscribed when the adapter went
    EXPECT_FALSE(mobile.video().subscribed());
    PWGoogleAdsHandler* fresh = PWGoogleAdsHandler::Instance();
    fresh->Update(1.0f / 60.0f);
    // Requesting comes from the new adapter's own start-up request. Loaded here would mean that
    // the old ad's event had leaked across.
    EXPECT_EQ(fresh->m_interstitialStatus, AdStatus::Requesting);
}

// Counts are cumulative per banner object: the hide at start-up is 1, and HideBanner() makes it 2.
TEST_F(GoogleAdsTest, BannerShowHideDestroy) {
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    ads->ShowBanner();
    EXPECT_EQ(bannerAd().showCount(), 1);
    EXPECT_EQ(bannerAd().position(), engine::MobileAdPosition::Bottom);
    ads->HideBanner();
    EXPECT_EQ(bannerAd().hideCount(), 2);
    ads->DestroyBanner();
    EXPECT_TRUE(bannerAd().destroyed());
    EXPECT_TRUE(ads->bannerView) << "the handle stays set";
    ads->RequestBanner();
    // bannerAd() would now return the second banner, so the checks on the destroyed one must come
    // before the new request.
    EXPECT_EQ(mobile.banners().size(), 2u) << "each request makes a new banner";
}

/// Records what the overlay draws; clicks the button whose text it is told to.
class RecordingGui : public AdsDebugGui {
public:
    struct Item {
        AdsDebugRect rect;
        std::string text;
        bool button;
    };
    // The layout test's expected positions belong to this 1000 by 2000 screen, so changing either
    // size means working them out again.
    float ScreenWidth() const override { return 1000; }
    float ScreenHeight() const override { return 2000; }
    void Label(const AdsDebugRect& rect, std::string_view text, const AdsDebugTextStyle& style) override {
        items.push_back({rect, std::string(text), false});
        // Only the styled overload stores the style. A later plain label therefore leaves the fps
        // label's style in place for the test to read.
        lastStyle = style;
    }
    void Label(const AdsDebugRect& rect, std::string_view text) override {
        items.push_back({rect, std::string(text), false});
    }
    void SetButtonFontSize(int size) override { buttonFontSize = size; }
    bool Button(const AdsDebugRect& rect, std::string_view text) override {
        items.push_back({rect, std::string(text), true});
        // The click is matched on the full text, including the newline inside a button's caption.
        return text == click;
    }
    // Kept in drawing order, which the layout test depends on when it looks items up by index.
    std::vector<Item> items;
    AdsDebugTextStyle lastStyle;
    int buttonFontSize = 0;
    std::string click;
};

// Draws the overlay twice: once to check the layout with no matching button, once with a click to
// check that the button's action runs.
TEST_F(GoogleAdsTest, DebugOverlayLaysOutItsButtonsAndRunsTheClickedOne) {
    RecordingGui gui;
    AdsDebugGui::Install(&gui);
    PWGoogleAdsHandler* ads = PWGoogleAdsHandler::Instance();
    // 200 frames of 1/60 s make about 3.3 s of steady running, after which the counter must read
    // 60.
    for (int i = 0; i < 200; ++i)
        ads->Update(1.0f / 60.0f);
    PWGoogleAdsHandler::OutputMessage("hello");
    ads->OnGUI();
    // Uninstalled before the first ASSERT, which may leave the test early; the overlay would
    // otherwise keep a pointer to a destroyed local.
    AdsDebugGui::Install(nullptr);

    // One fps label, seven buttons and one message label make 9. ASSERT guards the indexing below.
    ASSERT_EQ(gui.items.size(), 9u);
    EXPECT_EQ(gui.items[0].text, "60 fps");
    EXPECT_EQ(gui.lastStyle.fontSize, 120);
    EXPECT_EQ(gui.lastStyle.alignment, AdsDebugTextStyle::Alignment::LowerRight);
    EXPECT_EQ(gui.lastStyle.color, engine::Rgba(0, 0, 0.5f, 1));
    EXPECT_EQ(gui.buttonFontSize, 35);
    // Listed in drawing order, left column first. Buttons are 350 wide and 300 high, so the
    // columns span 100 to 450 and 550 to 900, and rows start 350 apart with gaps of 50.
    const struct {
        const char* text;
        float x, y;
    } buttons[] = {
        {"Request\nBanner", 100, 100},        {"Destroy\nBanner", 100, 450},
        {"Request\nInterstitial", 100, 800},  {"Show\nInterstitial", 100, 1150},
        {"Destroy\nInterstitial", 100, 1500}, {"Request\nRewarded Video", 550, 800},
        {"Show\nRewarded Video", 550, 1150},
    };
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        // Item 0 is the fps label, so button 0 is item 1 and button 6 is item 7; the message
        // follows as item 8.
        const auto& item = gui.items[i + 1];
        EXPECT_TRUE(item.button);
        EXPECT_EQ(item.text, buttons[i].text);
        EXPECT_FLOAT_EQ(item.rect.x, buttons[i].x) << buttons[i].text;
        EXPECT_FLOAT_EQ(item.rect.y, buttons[i].y) << buttons[i].text;
        EXPECT_FLOAT_EQ(item.rect.width, 350);
        EXPECT_FLOAT_EQ(item.rect.height, 300);
    }
    EXPECT_EQ(gui.items[8].text, "hello");
    // The last row of buttons ends at 1500 + 300 = 1800, which puts the message 50 below it.
    EXPECT_FLOAT_EQ(gui.items[8].rect.y, 1850);

    gui.items.clear();
    gui.click = "Destroy\nInterstitial";
    AdsDebugGui::Install(&gui);
    ads->OnGUI();
    AdsDebugGui::Install(nullptr);
    EXPECT_TRUE(interstitialAd().destroyed());
    PWGoogleAdsHandler::OutputMessage("");
}

} // namespace
