// Whole runs headless on the local ad networks: the lose page's interstitial pacing and video reward,
// with the ad page on screen and the autoplay bot's hands closing it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "autoplay/AdAutoCloser.h"
#include "core/UserStorage.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "services/ads/PWAdsHandler.h"
#include "support/AdsTestSupport.h"
#include "support/GameHostFixture.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIAdPage.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UIRateMenu.h"

namespace {

/// The shipped game through its host on the local networks with their own timing (loads of 0.5 to
/// 1.5 s of game time, on the headless game's simulated clock), and the bot's ad hands (not its
/// tower player) on a node that survives reloads.
CommandLine defaultAdTiming() {
    CommandLine options = test_support::headlessOptions();
    // Clears the load time set by the headless options, so that the networks' own delays apply.
    options.adLoadSeconds.reset();
    // A fixed seed keeps the runs repeatable.
    options.seed = 11;
    return options;
}

class RunEndAds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.playUntilHome(0));
        engine::SceneNode* hands = host.world().createNode("Bot");
        closer = hands->addComponent<AdAutoCloser>(7);
        // replay() reloads the game scene. Without this the bot's node would go with the old
        // scene, and closer would point at a destroyed component.
        host.world().dontDestroyOnLoad(hands);
    }

    bool runUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        // The frame limit turns a condition that never comes true into a false result, which the
        // callers assert on, instead of a hang.
        return host.runUntil(done, maxFrames);
    }
    static bool interstitialsReady() {
        return PWGoogleAdsHandler::Instance()->IsInterstitialLoaded() &&
               PWChartboostHandler::Instance()->IsInterstitialLoaded();
    }
    // Looked up on each call and not stored, so it follows the current instance after a scene
    // reload.
    UILoseMenu* lose() { return UILoseMenu::instance.get(); }
    UIAdPage* adPage() { return UIAdPage::instance.get(); }
    /// Plays a run to its end the quick way: the controller loses, the lose page fades in.
    void loseARun() {
        TheStack* stack = TheStack::instance.get();
        ASSERT_NE(stack, nullptr);
        // Stands in for the tap that starts a run. The tick after it lets the game run a frame in
        // the started state before Lose() is called.
        stack->m_bStarted = true;
        host.tick();
        stack->Lose();
        // An interstitial may come up before the page has finished fading in, so either one ends
        // the wait.
        ASSERT_TRUE(runUntil([&] { return lose()->TransitionFactor() > 0.95f || adPage()->presenting(); }));
    }
    void replay() {
        // Kept only to compare addresses: a different controller instance shows that the scene was
        // reloaded.
        const TheStack* before = TheStack::instance.get();
        engine::Button* replay = nullptr;
        for (engine::Button* b : lose()->getComponentsInChildren<engine::Button>(true))
            if (b->node()->name() == "RepplayButton") replay = b;
        ASSERT_NE(replay, nullptr);
        // The tap is held back until the page has nearly faded in, since loseARun() may have
        // returned early because of an ad.
        ASSERT_TRUE(runUntil([&] { return lose()->TransitionFactor() > 0.95f; }));
        engine::Input::injectTap(
            AdAutoCloser::ScreenCentre(*replay->node()->getComponent<engine::RectTransform>()));
        // The instance can be null in the middle of a reload, so it must be both present and
        // different.
        ASSERT_TRUE(runUntil([&] { return TheStack::instance.get() && TheStack::instance.get() != before; }))
            << "the game scene reloaded";
    }

    // Declared before the host, which keeps a pointer to it: members are destroyed in reverse
    // order, so the preferences outlive the host. They are new for each test, so nothing saved
    // carries over.
    adstest::MemoryPrefs prefs;
    test_support::GameHostFixture host{defaultAdTiming(), {.prefs = &prefs}};
    AdAutoCloser* closer = nullptr;
};

TEST_F(RunEndAds, FiveRunsShowExactlyOneInterstitialAtTheFifthLosePage) {
    // The bot never accepts the video offer, which leaves interstitials as the only ads to count.
    closer->m_fTakeVideoChance = 0.0f;
    std::vector<int> shownAt;
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(run);
        // With both networks loaded, a run without an ad is down to the pacing and not to an ad
        // that hadn't arrived.
        ASSERT_TRUE(runUntil(interstitialsReady)) << "both networks filled before the run ends";
        loseARun();
        EXPECT_TRUE(UIHandler::InstanceT()->IsCurrMenu(typeid(UILoseMenu)));
        if (adPage()->presenting()) {
            // The run numbers are collected and compared after the loop, so a failure shows the
            // whole pattern, such as {3, 5} instead of {5}.
            shownAt.push_back(run);
            EXPECT_EQ(adPage()->Current().format, engine::AdFormat::Interstitial);
            ASSERT_TRUE(runUntil([&] { return !adPage()->presenting(); })) << "the bot closes it";
        }
        replay();
    }
    EXPECT_EQ(shownAt, std::vector<int>{5});
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 1);
    EXPECT_EQ(adPage()->PresentedCount(engine::AdFormat::Interstitial), 1);
    EXPECT_EQ(adPage()->WatchedToEndCount(engine::AdFormat::Interstitial), 1)
        << "the bot waits out the countdown";
    EXPECT_EQ(closer->ClosesTapped(), 1);
    EXPECT_EQ(closer->OffersTaken(), 0);
    EXPECT_EQ(UserStorage::Instance()->m_nRunApp, 1) << "one launch: no rate prompt in the way";
}

TEST_F(RunEndAds, BotTakesTheVideoOnTheLosePageAndIsPaidOnce) {
    closer->m_fTakeVideoChance = 1.0f;
    // The video must be loaded before the run ends, so that the lose page has one to offer.
    ASSERT_TRUE(runUntil([] { return PWAdsHandler::Instance()->IsRewardBasedVideoLoaded(); }));
    loseARun();
    ASSERT_TRUE(runUntil([&] { return adPage()->presenting(); })) << "the bot tapped the offer";
    EXPECT_EQ(adPage()->Current().format, engine::AdFormat::RewardedVideo);
    EXPECT_TRUE(lose()->m_waittingForVideo);
    ASSERT_TRUE(runUntil([&] { return !adPage()->presenting(); }, 2000)) << "15 s of video, then close";
    // The ad page closing and the lose page settling the reward are waited for separately, as they
    // need not fall in the same frame.
    ASSERT_TRUE(runUntil([&] { return !lose()->m_waittingForVideo; }));
    EXPECT_EQ(lose()->RewardsPaid(), 1);
    EXPECT_EQ(lose()->CoinsPaid(), 35);
    EXPECT_EQ(PWAdsHandler::RewardedVideosShown(), 1);
    EXPECT_EQ(adPage()->WatchedToEndCount(engine::AdFormat::RewardedVideo), 1);
    // Extra frames in which a second payment or a second accepted offer would show up.
    host.run(300);
    EXPECT_EQ(lose()->RewardsPaid(), 1) << "once per finished video";
    EXPECT_EQ(closer->OffersTaken(), 1) << "one video per showing";
}

TEST_F(RunEndAds, LearnMoreOnTheVideoOpensItsLinkAndTheVideoStillPays) {
    closer->m_fTakeVideoChance = 1.0f;
    ASSERT_TRUE(runUntil([] { return PWAdsHandler::Instance()->IsRewardBasedVideoLoaded(); }));
    loseARun();
    ASSERT_TRUE(runUntil([&] { return adPage()->presenting(); })) << "the bot tapped the offer";
    ASSERT_NE(adPage()->Current().creative, nullptr);
    // Copied before the click, so the comparison doesn't depend on the creative staying alive.
    const std::string link = adPage()->Current().creative->link;
    ASSERT_FALSE(link.empty());
    EXPECT_TRUE(adPage()->Click()) << "LEARN MORE";
    ASSERT_EQ(host.urls.opened.size(), 1u) << "through the platform's URL opener";
    EXPECT_EQ(host.urls.opened.front(), link);
    EXPECT_TRUE(adPage()->presenting()) << "the video goes on behind the link";
    ASSERT_TRUE(runUntil([&] { return !adPage()->presenting(); }, 2000));
    ASSERT_TRUE(runUntil([&] { return !lose()->m_waittingForVideo; }));
    EXPECT_EQ(lose()->RewardsPaid(), 1);
}

TEST_F(RunEndAds, TapsOnTheAdPageNeverReachTheLosePageBeneath) {
    closer->m_fTakeVideoChance = 1.0f;
    ASSERT_TRUE(runUntil([] { return PWAdsHandler::Instance()->IsRewardBasedVideoLoaded(); }));
    loseARun();
    ASSERT_TRUE(runUntil([&] { return adPage()->presenting(); })) << "the bot tapped the offer";
    // The bot would otherwise close the ad during the test and leave the lose page open to the
    // taps.
    closer->setEnabled(false); // the taps below are the only ones
    const TheStack* stack = TheStack::instance.get();
    // Every button of the lose page, where it sits under the ad.
    for (engine::Button* b : lose()->getComponentsInChildren<engine::Button>(true)) {
        // Hidden buttons are skipped, as they couldn't take a tap even without the ad.
        if (!b->node()->activeInHierarchy()) continue;
        host.tapAt(AdAutoCloser::ScreenCentre(*b->node()->getComponent<engine::RectTransform>()));
        host.run(2);
    }
    // Leaves time for a reload to happen, in case a tap did get through to the replay button.
    host.run(30);
    EXPECT_EQ(TheStack::instance.get(), stack) << "the replay button beneath the ad reloaded the game";
    EXPECT_TRUE(host.handler().IsCurrMenu(typeid(UILoseMenu)));
    // One of the taps may land on the ad's own link, so both no opened link and one pass.
    EXPECT_TRUE(host.urls.opened.size() <= 1) << "at most the ad's own link";
    EXPECT_EQ(lose()->RewardsPaid(), 0);
}

TEST_F(RunEndAds, FromTheFifthLaunchTheRatePromptTakesTheLosePagesPlaceAndLeadsToIt) {
    closer->m_fTakeVideoChance = 0.0f;
    host.tick(); // the storage has counted this launch
    UserStorage* storage = UserStorage::Instance();
    // Set after the tick above, so that counting this launch doesn't alter the values chosen here.
    storage->m_nRunApp = 5;
    storage->m_nRateRemainning = 0; // this run's end takes the countdown below zero
    // A recognisable score, looked for on the lose page once the rate prompt has been dismissed.
    TheStack::instance->m_nScoreCount = 17;
    TheStack::instance->m_bStarted = true;
    host.tick();
    TheStack::instance->Lose();
    UIHandler* handler = UIHandler::InstanceT();
    // After the camera's pull-back over the tower.
    ASSERT_TRUE(runUntil([&] { return handler->IsCurrMenu(typeid(UIRateMenu)); }));
    EXPECT_FALSE(lose()->node()->activeSelf()) << "the lose page is not opened this time";
    // The run's end takes 0 to -1, which brings up the prompt and sets the countdown back to 10.
    EXPECT_EQ(storage->m_nRateRemainning, 10) << "the countdown starts again";

    UIRateMenu* rate = handler->GetMenu<UIRateMenu>();
    ASSERT_TRUE(runUntil([&] { return rate->TransitionFactor() > 0.95f; }));
    engine::Button* later = nullptr;
    for (engine::Button* b : rate->getComponentsInChildren<engine::Button>(true))
        if (b->node()->name() == "MainMenuButton") later = b;
    // On the rate page this button leads on to the lose page, as the checks after the tap show.
    ASSERT_NE(later, nullptr);
    engine::Input::injectTap(
        AdAutoCloser::ScreenCentre(*later->node()->getComponent<engine::RectTransform>()));
    host.run(2);
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UILoseMenu)));
    EXPECT_EQ(lose()->m_scoreText->text(), "17") << "the run that just ended";

    replay();
    // The controller is fetched again through the instance, because replay() has replaced the
    // earlier one.
    TheStack::instance->m_bStarted = true;
    host.tick();
    TheStack::instance->Lose();
    EXPECT_TRUE(runUntil([&] { return handler->IsCurrMenu(typeid(UILoseMenu)); }))
        << "the next run ends on the lose page";
    // From 10 to 9: not below zero, so the prompt stays away and the lose page opens directly.
    EXPECT_EQ(storage->m_nRateRemainning, 9);
}

} // namespace
