// UITextPopupMenuTemplate: a navy line that reads on the light sky, drawn over every page.
#include "scenes/pages/UITextPopupMenuTemplate.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/SortingLayers.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/pages/UITextPopupMenu.h"

void UITextPopupMenuTemplate::Build(engine::World& world, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<UITextPopupMenu>(world, folder, "UITextPopupMenu", 0);
    page->m_dontUseRaycaster = true; // it stays enabled after a popup: it must never take a touch
    // Shown outside the menu stack, so it never comes to the front by itself: a layer of its own.
    if (auto* canvas = page->getComponent<engine::Canvas>()) {
        canvas->sortingLayerId = SortingLayers::ABOVE_HUD;
        canvas->sortingOrder = 0;
    }
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    // The line starts just above where the swinging tile is on screen and rises from there.
    engine::SceneNode* holder = b.Rect(page->node(), "Line", {0, 240}, {700, 100});
    page->m_popupText = b.Label(holder, "PopupText", "", 64, {0, -1}, {700, 100}, PageKit::kNavy, true);
}
