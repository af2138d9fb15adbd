// UITextPopupMenuTemplate: a white line on a dark chip, drawn over every page.
#include "scenes/pages/UITextPopupMenuTemplate.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/SortingLayers.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIShowsCoinCounter.h"
#include "ui/pages/UITextPopupMenu.h"

namespace {
/// Dark enough under white for any sky, page or tile behind it.
constexpr engine::Rgba kChip{0.05f, 0.06f, 0.16f, 0.9f};
} // namespace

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
    // Its own room, not the counter's: it draws over the game, never over a page's corner.
    page->node()->addComponent<UIShowsCoinCounter>();
    // The line starts under the HUD's score and rises from there; a long text shrinks to fit.
    engine::SceneNode* holder = PageKit::Anchored(b, PageTemplate::SafeArea(*page), "Line", {0.5f, 1},
                                                  {0.5f, 0.5f}, {0, -LINE_START}, {LINE_WIDTH, LINE_HEIGHT});
    // The chip first, so the line draws on it.
    engine::UiImage* chip =
        b.Image(holder, "Chip", {0, -1}, {LINE_WIDTH, LINE_HEIGHT}, kChip, b.RoundedSprite(36));
    chip->raycastTarget = false;
    chip->node()->setActive(false);
    page->m_chip = chip->rectTransform();
    page->m_popupText =
        b.Label(holder, "PopupText", "", 64, {0, -1}, {LINE_WIDTH, LINE_HEIGHT}, PageKit::kWhite, true);
}

PageRegistration UITextPopupMenuTemplate::Registration() {
    return PageAt<&UITextPopupMenuTemplate::Build>(30);
}
