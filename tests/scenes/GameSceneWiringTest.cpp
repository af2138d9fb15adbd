// The game scene as the shipped game loads it holds every piece the run needs: the sound players
// with their clips, the music started with a run, the HUD and every page.
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/MusicHandler.h"
#include "core/PWAudioManager.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "presentation/Hud.h"
#include "scenes/IngameScene.h"
#include "services/JffRewardedVideoListener.h"
#include "services/ads/PWAdsHandler.h"
#include "support/GameHostFixture.h"
#include "ui/pages/UIAdPage.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UIHudMenu.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UIPWMessageBox.h"
#include "ui/pages/UIPWRateMenu.h"
#include "ui/pages/UIRateMenu.h"
#include "ui/pages/UISettingsMenu.h"
#include "ui/pages/UIShareMenu.h"
#include "ui/pages/UITextPopupMenu.h"

namespace {

// Boots the real game through the host fixture, brings it to the home page and then inspects the
// live objects through their static instances and the world's type search. Each test makes its own
// fixture, so no run leans on another's preferences or scene. Stored values go in before
// playUntilHome, so that the scene loads with them already there.
TEST(GameSceneWiring, TheSoundPlayersAreThereWithEveryClip) {
    test_support::GameHostFixture g;
    ASSERT_TRUE(g.playUntilHome(0));
    SoundManager* sounds = SoundManager::instance;
    ASSERT_NE(sounds, nullptr);
    // EXPECT rather than ASSERT lets the loop go on after a gap, so one run names every index
    // without a clip.
    for (int i = 0; i < SoundManager::COUNT; ++i)
        EXPECT_NE(sounds->m_clips[static_cast<std::size_t>(i)], nullptr) << "sound " << i;
    EXPECT_FALSE(sounds->m_coins.empty());
    MusicHandler* music = MusicHandler::instance;
    ASSERT_NE(music, nullptr);
    EXPECT_NE(music->m_clips[MusicHandler::INGAME], nullptr);
    ASSERT_NE(PW::PWAudioManager::instance, nullptr);
    EXPECT_FALSE(PW::PWAudioManager::instance->sounds.empty());
    EXPECT_NE(Hud::instance, nullptr);
}

TEST(GameSceneWiring, EveryPageIsRegisteredWithTheUiRoot) {
    test_support::GameHostFixture g;
    ASSERT_TRUE(g.playUntilHome(0));
    const UIHandler& ui = g.handler();
    // The pages are looked up by type, and typeid objects live as long as the program, so holding
    // their addresses in the list is fine.
    for (const std::type_info* page :
         {&typeid(UIHomeMenu), &typeid(UIHudMenu), &typeid(UITextPopupMenu), &typeid(UISettingsMenu),
          &typeid(UILoseMenu), &typeid(UIRateMenu), &typeid(UIPWRateMenu), &typeid(UIShareMenu),
          &typeid(UIPWMessageBox), &typeid(UIAdPage)})
        EXPECT_NE(ui.GetMenu(*page), nullptr) << page->name();
}

TEST(GameSceneWiring, TheSceneCarriesARewardedVideoListenerAndAReportToItPaysNothing) {
    test_support::GameHostFixture g;
    g.prefs.setInt(PrefKeys::COINS, 120);
    ASSERT_TRUE(g.playUntilHome(0));
    const auto listeners = g.world().findObjectsOfType<JffRewardedVideoListener>();
    ASSERT_EQ(listeners.size(), 1u);
    const PWAdsHandler* ads = PWAdsHandler::Instance();
    ASSERT_NE(ads, nullptr);
    // No video was started, so this report arrives out of the blue. Had the 500 been paid, the
    // balance would read 620 instead of 120.
    listeners.front()->OnRewarded(500);
    // Half a second of frames gives a payout that is handled later the chance to show up before
    // the balance is read.
    g.run(30);
    EXPECT_EQ(g.prefs.getInt(PrefKeys::COINS, -1), 120) << "the network's amount is never paid";
    EXPECT_FALSE(ads->IsRewaredVideoShowing());
    EXPECT_FALSE(ads->IsRewaredVideoFinished());
    EXPECT_TRUE(g.handler().IsCurrMenu(typeid(UIHomeMenu)));
}

TEST(GameSceneWiring, TheSoundPlayersSurviveTheNextRunsLoadAsOne) {
    test_support::GameHostFixture g;
    ASSERT_TRUE(g.playUntilHome(0));
    const engine::Ref<SoundManager> first = SoundManager::instance;
    // Kept to tell the old run from the new one by address; once the reload has begun it must not
    // be dereferenced.
    TheStack* before = TheStack::instance.get();
    before->OnButtonClick(IngameScene::NAME); // what replay does
    // The instance is tested for null first, as there may be none between the old scene and the
    // new one.
    ASSERT_TRUE(g.runUntil([&] { return TheStack::instance && TheStack::instance.get() != before; }));
    g.run(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(SoundManager::instance, first.get()) << "the copy in the reloaded scene removed itself";
    EXPECT_EQ(g.world().findObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(g.world().findObjectsOfType<MusicHandler>().size(), 1u);
}

TEST(GameSceneWiring, TheMusicStartsWithTheRunAndTheSwitchesShowWhatWasStored) {
    test_support::GameHostFixture g;
    // One switch off and one on: a page that ignored the store, or mixed up the two keys, could
    // not match both.
    g.prefs.setInt(PrefKeys::SOUND, 0);
    g.prefs.setInt(PrefKeys::MUSIC, 1);
    ASSERT_TRUE(g.playUntilHome(0));
    UIHomeMenu* home = UIHomeMenu::instance.get();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->m_soundOn && home->m_musicOn);
    EXPECT_FALSE(home->m_soundOn->activeSelf()) << "sound was stored off";
    EXPECT_TRUE(home->m_musicOn->activeSelf());
    EXPECT_TRUE(MusicHandler::instance->m_audio->source().isPlaying());
}

} // namespace
