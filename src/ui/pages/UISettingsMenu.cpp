// UISettingsMenu: the back key and the button table.
#include "ui/pages/UISettingsMenu.h"

#include <string_view>

#include "core/SoundManager.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "services/PWHelper.h"

namespace {

// Does nothing without a SoundManager, so callers can still close or navigate in silence.
void click() {
    if (SoundManager* sounds = SoundManager::instance) sounds->Click();
}

} // namespace

void UISettingsMenu::Close() {
    click();
    Enable(false);
}

void UISettingsMenu::update() {
    UIPage::update();
    // A back press counts only while this page is up; otherwise Close would sound a click for a
    // hidden page.
    if (engine::Input::getKeyDown(engine::Key::Back) && IsEnabled()) Close();
}

// Names that match no branch are ignored without a sound. The first branch has no click() of its
// own because Close already plays it.
void UISettingsMenu::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string_view name = button->node()->name();
    if (name == "BackButton" || name == "DarkPanel") {
        Close();
    } else if (name == "ShareButton") {
        click(); // sharing from this page only clicks
    } else if (name == "MoreGamesButton") {
        click();
        PW::PWHelper::MoreGames();
    }
}
