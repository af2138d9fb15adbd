// UIHudMenuTemplate: a big shadowed score that pops, no backdrop, no touches of its own.
#include "scenes/pages/UIHudMenuTemplate.h"

#include "engine/ui/UiSystem.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIScalePop.h"
#include "ui/UIShowsCoinCounter.h"
#include "ui/pages/UIHudMenu.h"

void UIHudMenuTemplate::Build(engine::World& world, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<UIHudMenu>(world, folder, "UIHudMenu", 0);
    page->m_dontUseRaycaster = true; // taps during a run belong to the game
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);

    page->node()->addComponent<UIShowsCoinCounter>();
    // Pinned to the top edge of the safe area, just under the coin counter on any screen.
    engine::SceneNode* top = PageKit::Anchored(b, PageTemplate::SafeArea(*page), "Top", {0.5f, 1}, {0.5f, 1},
                                               {0, -SCORE_TOP}, {720, SCORE_HEIGHT});
    engine::UiText* label = nullptr;
    engine::UiText* shadow = nullptr;
    engine::SceneNode* score = PageKit::ShadowedLabel(b, top, "Score", "0", 150, {0, 0}, {600, SCORE_HEIGHT},
                                                      PageKit::kWhite, &label, &shadow);
    page->m_scoreText = label;
    page->m_scoreShadow = shadow;
    page->m_scorePop = score->addComponent<UIScalePop>();
}
