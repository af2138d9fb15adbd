// UIHomeMenu: the start tap, the button table and the sound cycle.
#include "ui/pages/UIHomeMenu.h"

#include <string>
#include <string_view>

#include "core/HapticFeedback.h"
#include "core/MusicHandler.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "promo/UIPWCrossPromotion.h"
#include "promo/UIPWCrossPromotionBanner.h"
#include "services/PWGPGSHandler.h"
#include "services/PWHelper.h"
#include "services/ads/PWAdsHandler.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHudMenu.h"
#include "ui/pages/UISettingsBar.h"
#include "ui/pages/UIShopMenu.h"

namespace {

// The null check covers the time when no SoundManager exists; the tap is then handled silently and
// the button's action still runs.
void click() {
    if (SoundManager* sounds = SoundManager::instance) sounds->Click();
}

} // namespace

// `instance` is set before the base awake runs, so whatever that call reaches can already find the
// page through it.
void UIHomeMenu::awake() {
    instance = this;
    UIPage::awake();
}

void UIHomeMenu::Enable(bool bEnable) {
    UIPage::Enable(bEnable);
    // The base slides every helper in on enabling; the bar is the exception, it opens on request.
    if (UISettingsBar* bar = m_settingsBar.get()) bar->Hide();
}

// Brings everything that may have changed while the page was away up to date: the switches are
// read again from their global flags and the best score from PlayerPrefs. Each helper is looked up
// and checked separately, so one that does not exist leaves the others working.
void UIHomeMenu::onEnable() {
    PWAdsHandler* ads = PWAdsHandler::Instance();
    if (ads) ads->ShowBanner();
    if (UISettingsBar* bar = m_settingsBar.get()) bar->Hide();
    ShowSwitches();
    if (engine::UiText* best = m_bestText.get())
        best->setText("BEST " + std::to_string(PlayerPrefs::GetCount(PrefKeys::TOP_SCORE)));
    if (ads) ads->RequestRewaredVideo();
    if (UIPWCrossPromotionBanner* banner = UIPWCrossPromotionBanner::instance.get())
        banner->ShowCrossPromotion(UIPWCrossPromotionBanner::TR, {0, -120, 0});
    // Each opening is an opportunity for the full-screen promotion, which paces itself.
    if (UIPWCrossPromotion* promotion = UIPWCrossPromotion::instance.get()) promotion->ShowCrossPromotion();
}

// Copies the three global flags onto the indicator nodes and keeps no state of its own. It has to
// be called after a flag changes, since nothing here watches them.
void UIHomeMenu::ShowSwitches() {
    if (engine::SceneNode* on = m_soundOn.get()) on->setActive(SoundManager::ON);
    if (engine::SceneNode* on = m_musicOn.get()) on->setActive(MusicHandler::ON);
    if (engine::SceneNode* on = m_hapticsOn.get()) on->setActive(HapticFeedback::ON);
}

// Walks the two switches through four states and reverses direction each time both come back on.
// With `dir` 1, both on becomes music only, then neither, then both with `dir` -1; the next round
// goes to sound only, then neither, then both with `dir` 1 again. So two rounds of three presses
// reach every combination.
void UIHomeMenu::SoundCycle(bool& sound, bool& music, int& dir) {
    if (dir > 0) {
        if (sound && music)
            sound = false;
        else if (sound)
            music = true;
        else if (music)
            music = false;
        else
            sound = music = true, dir = -1;
    } else {
        // Music alone does not occur on this half of the cycle, but stored settings or another
        // caller can bring it in; the last branch then turns both on and flips the direction.
        if (sound && music)
            music = false;
        else if (sound)
            sound = false;
        else
            sound = music = true, dir = 1;
    }
}

void UIHomeMenu::PressSound() {
    // The global flags are passed by reference, so the cycle changes the live settings directly.
    // The indicators and the two stored values are then taken from the result; both are written
    // because one press can change both.
    SoundCycle(SoundManager::ON, MusicHandler::ON, m_nSoundDir);
    ShowSwitches();
    PlayerPrefs::SetInt(PrefKeys::SOUND, SoundManager::ON ? 1 : 0);
    PlayerPrefs::SetInt(PrefKeys::MUSIC, MusicHandler::ON ? 1 : 0);
}

void UIHomeMenu::PressHaptics() {
    // The change goes through SetOn instead of writing the flag as PressSound does, and nothing is
    // stored from here. The indicators are refreshed afterwards because they read the flag.
    HapticFeedback::SetOn(!HapticFeedback::ON);
    ShowSwitches();
}

// Two taps are needed when the settings bar is open: the first closes it and returns before
// anything starts, the second begins the run.
void UIHomeMenu::StartRun() {
    UISettingsBar* bar = m_settingsBar.get();
    if (bar && !bar->IsHidden()) {
        bar->Toggle(); // with the bar open the tap only closes it
        return;
    }
    // The run is started before the pages change. This page is switched off explicitly, then the
    // HUD is opened, whose onEnable sets its score back to 0.
    if (TheStack* stack = TheStack::instance.get()) stack->StartRun();
    Enable(false);
    if (UIHandler* ui = UIHandler::InstanceT()) ui->GotoMenu(typeid(UIHudMenu), false, false);
    if (UIPWCrossPromotionBanner* banner = UIPWCrossPromotionBanner::instance.get()) banner->Show(false);
    // The full-screen promotion lets the start tap through; it goes away with this page.
    if (UIPWCrossPromotion* promotion = UIPWCrossPromotion::instance.get();
        promotion && promotion->IsEnabled())
        promotion->Enable(false);
}

void UIHomeMenu::OpenShop() {
    // The shop goes on the stack over this page: its way back returns here.
    if (UIHandler* ui = UIHandler::InstanceT()) ui->GotoMenu(typeid(UIShopMenu), false, false);
}

// Buttons are told apart by the name of their node, so renaming a node in the template disconnects
// it from its action. An unknown name does nothing, not even the click sound.
void UIHomeMenu::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string_view name = button->node()->name();
    using Info::AppInfo;
    if (name == "DarkPanel") {
        click();
        StartRun();
    } else if (name == "SettingsButton") {
        click();
        if (UISettingsBar* bar = m_settingsBar.get()) bar->Toggle();
    } else if (name == "InviteButton") {
        click();
        PW::PWHelper::Invite(AppInfo::APP_NAME, AppInfo::INVITE_MESSAGE, AppInfo::INVITE_ACTION,
                             AppInfo::INVITE_LINK);
    } else if (name == "RateButton") {
        click();
        PW::PWHelper::RateUs();
    } else if (name == "MoreGamesButton") {
        click();
        PW::PWHelper::MoreGames();
    } else if (name == "FBButton") {
        click();
        PW::PWHelper::LikeFacebook();
    } else if (name == "NameButton") {
        click();
        PW::PWGPGSHandler::Instance()->ChangePlayerName();
    } else if (name == "SoundButton") {
        // The click is requested before the cycle runs, so at that moment the sound flag still has
        // its value from before the press.
        click();
        PressSound();
    } else if (name == "HapticsButton") {
        click();
        PressHaptics();
    } else if (name == "ShopButton") {
        click();
        OpenShop();
    }
}
