// UIPWRateMenu: back key and buttons close the page; rating also stops future prompts.
#include "ui/pages/UIPWRateMenu.h"

#include <string>

#include "core/PWSoundManager.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "core/UserStorage.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "services/PWHelper.h"
#include "services/ads/PWAdsHandler.h"

// Closes itself on the back key or a button, and on the rate button also opens rating and records
// it. Close serves the plain exits, while the rate branch marks the running ads handler, the user
// storage and the preferences.
void UIPWRateMenu::awake() {
    instance = this;
    UIPage::awake();
}

void UIPWRateMenu::update() {
    UIPage::update();
    if (engine::Input::getKeyDown(engine::Key::Back) && IsEnabled()) Close();
}

void UIPWRateMenu::Close() {
    PW::PWSoundManager::Click();
    Enable(false);
}

void UIPWRateMenu::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string& name = button->node()->name();
    if (name == "MainMenuButton" || name == "BackButton" || name == "DarkPanel") {
        Close();
    } else if (name == "RateButton") {
        PW::PWSoundManager::Click();
        PW::PWHelper::RateUs();
        // Disables the page directly, since Close would play a second click.
        Enable(false);
        // The handler and the storage may be absent; the preference is written either way.
        if (PWAdsHandler* ads = PWAdsHandler::Instance()) ads->IgnoreInterstitial = true;
        if (UserStorage* storage = UserStorage::Instance()) storage->m_bRated = true;
        PlayerPrefs::SetInt(PrefKeys::RATE_GAME, 1);
    }
}
