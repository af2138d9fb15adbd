// UIHudMenuTemplate: a big shadowed score that pops, no backdrop, no touches of its own.
#include "scenes/pages/UIHudMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIPerfectReadout.h"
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
    // The score changes with every tile: drawn from the shared glyphs, never rasterised again.
    label->setGlyphAtlas(true);
    shadow->setGlyphAtlas(true);
    page->m_scoreText = label;
    page->m_scoreShadow = shadow;
    page->m_scorePop = score->addComponent<UIScalePop>();
    // The sky behind it changes as the tower climbs: a dark ring keeps the digits readable on all.
    label->setOutline(SCORE_OUTLINE, PageKit::kNavy);

    // The perfect streak's readout, under the score and above the tower's top.
    engine::SceneNode* perfect = PageKit::Anchored(b, PageTemplate::SafeArea(*page), "Perfect", {0.5f, 1},
                                                   {0.5f, 1}, {0, -PERFECT_TOP}, PERFECT_SIZE);
    auto* readout = perfect->addComponent<UIPerfectReadout>();
    readout->m_group = perfect->addComponent<engine::CanvasGroup>();
    readout->m_group->blocksRaycasts = false;
    engine::UiText* text =
        b.Label(perfect, "PerfectText", "PERFECT", 60, {0, 0}, PERFECT_SIZE, PageKit::kWhite, true);
    text->setOutline(4, PageKit::kNavy);
    // A new streak is new text at every perfect drop: its letters and digits come from the shared
    // glyphs instead of a fresh raster of the whole line in that frame.
    text->setGlyphAtlas(true);
    readout->m_label = text;
    readout->m_pop = text->node()->addComponent<UIScalePop>();
    readout->m_hotColor = PageKit::kGold;
    page->m_perfect = readout;
}

PageRegistration UIHudMenuTemplate::Registration() {
    return PageAt<&UIHudMenuTemplate::Build>(20);
}
