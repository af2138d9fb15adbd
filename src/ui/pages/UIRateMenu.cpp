// UIRateMenu: back key and buttons, each leading on to the lose page.
#include "ui/pages/UIRateMenu.h"

#include <string>

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "core/UserStorage.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "services/PWHelper.h"
#include "services/ads/PWAdsHandler.h"
#include "ui/UIHandler.h"
#include "ui/pages/UILoseMenu.h"

// Takes input from two sides: update polls the back key, while OnButtonClicked sorts clicks by the
// name of the button's node. Either way the page disables itself before UIHandler is asked for the
// next one. The click sound, ad handler, menu handler and storage are singletons that may be
// absent, so each is tested and its step skipped when there is none.
void UIRateMenu::awake() {
    instance = this;
    UIPage::awake();
}

void UIRateMenu::update() {
    UIPage::update();
    // Without the IsEnabled test, a back press meant for another page would also jump to the lose
    // page.
    if (engine::Input::getKeyDown(engine::Key::Back) && IsEnabled()) GoToLoseMenu();
}

void UIRateMenu::GoToLoseMenu() {
    if (SoundManager* sounds = SoundManager::instance) sounds->Click();
    Enable(false);
    if (UIHandler* ui = UIHandler::InstanceT()) ui->GotoMenu(typeid(UILoseMenu), false, false);
}

void UIRateMenu::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string& name = button->node()->name();
    if (name == "MainMenuButton" || name == "BackButton" || name == "DarkPanel") {
        GoToLoseMenu();
    } else if (name == "RateButton") {
        if (SoundManager* sounds = SoundManager::instance) sounds->Click();
        PW::PWHelper::RateUs();
        Enable(false);
        // Raised before GotoMenu, so the flag already stands when the lose page opens.
        if (PWAdsHandler* ads = PWAdsHandler::Instance()) ads->IgnoreInterstitial = true;
        if (UIHandler* ui = UIHandler::InstanceT()) ui->GotoMenu(typeid(UILoseMenu), false, false);
        if (UserStorage* storage = UserStorage::Instance()) storage->m_bRated = true;
        PlayerPrefs::SetInt(PrefKeys::RATE_GAME, 1);
    }
}
