// UIShareMenu: full opacity whenever it is shown.
#include "ui/pages/UIShareMenu.h"

#include "engine/ui/CanvasGroup.h"

void UIShareMenu::onEnable() {
    if (engine::CanvasGroup* group = getComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
}
