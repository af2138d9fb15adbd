// UIHomeMenuTemplate: a light backdrop (the tower and the 3D title logo above it stay in view), the
// prompt with the best score below it, and the button row pinned to the bottom.
#include "scenes/pages/UIHomeMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIBreathe.h"
#include "ui/UIKeepAboveBanner.h"
#include "ui/UIMovHelper.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UISettingsBar.h"

using engine::Rgba;
using engine::SceneNode;
using engine::Vec2;

namespace {

/// The way to the coin shop, in the top-right corner across from the coin counter.
void addShopButton(UiBuilder& b, UIHomeMenu& page) {
    SceneNode* corner =
        PageKit::Anchored(b, page.node(), "ShopCorner", {1, 1}, {1, 1}, {-24, -24}, {184, 76});
    b.Button(corner, "ShopButton", "SHOP", {0, 0}, {176, 72}, PageKit::kOrange, PageKit::kWhite, 34);
}

/// The title is the 3D logo of the game scene, in the band above the tower; the page keeps that
/// band clear and shows the best score under the prompt.
void addPrompt(UiBuilder& b, UIHomeMenu& page) {
    SceneNode* prompt = b.Rect(page.node(), "Prompt", {0, -300}, {440, 96});
    b.Panel(prompt, "PromptPill", {0, 0}, {440, 96}, PageKit::kNavyGlass, 48)->raycastTarget = false;
    b.Label(prompt, "PromptText", "TAP TO START", 46, {0, 0}, {440, 96}, PageKit::kWhite, true);
    prompt->addComponent<UIBreathe>();
    SceneNode* best = b.Rect(page.node(), "BestScore", {0, -400}, {260, 68});
    b.Panel(best, "BestPill", {0, 0}, {260, 68}, PageKit::kNavyGlass, 34)->raycastTarget = false;
    page.m_bestText = b.Label(best, "Best", "BEST 0", 32, {0, 0}, {260, 68}, PageKit::kWhite, true);
}

/// The bar with the ways out; it slides out to the right of the settings button.
UIMovHelper* addSettingsBar(UiBuilder& b, SceneNode* row) {
    constexpr float kBarX = -45, kBarWidth = 450;
    // The slide helper moves the holder; the panel's shadow is a sibling of the panel and must
    // move with it.
    SceneNode* barNode = b.Rect(row, "SettingsBarHolder", {kBarX, 0}, {kBarWidth, 96});
    b.Panel(barNode, "SettingsBarPanel", {0, 0}, {kBarWidth, 96}, PageKit::kNavyGlass, 48)->raycastTarget =
        false;
    struct Way {
        const char* name;
        const char* glyph;
        Rgba face;
    };
    const Way ways[] = {{"RateButton", "\u2605", PageKit::kOrange},
                        {"MoreGamesButton", "\u271A", PageKit::kGreen},
                        {"FBButton", "f", PageKit::kBlue},
                        {"InviteButton", "\u2709", PageKit::kCoral}};
    float x = -175;
    for (const Way& w : ways) {
        b.Button(barNode, w.name, w.glyph, {x - kBarX, 0}, {80, 80}, w.face, PageKit::kWhite, 40);
        x += 85;
    }
    auto* mover = barNode->addComponent<UIMovHelper>();
    // Hidden, it sits left of the settings button, off the screen.
    b.Rect(barNode, "markerOut", {0, 0}, {1, 1})->setLocalPosition({-620, 0, 0});
    return mover;
}

void addSoundButton(UiBuilder& b, UIHomeMenu& page, SceneNode* row) {
    engine::Button* button = b.Button(row, "SoundButton", "", {270, 0}, {150, 104}, PageKit::kPurple);
    SceneNode* n = button->node();
    const Rgba dim{1, 1, 1, 0.3f};
    b.Label(n, "SoundOff", "SFX", 28, {-34, 0}, {70, 60}, dim, true);
    b.Label(n, "MusicOff", "\u266B", 44, {34, 0}, {60, 60}, dim, true);
    page.m_soundOn = b.Label(n, "SoundOn", "SFX", 28, {-34, 0}, {70, 60}, PageKit::kWhite, true)->node();
    page.m_musicOn = b.Label(n, "MusicOn", "\u266B", 44, {34, 0}, {60, 60}, PageKit::kWhite, true)->node();
}

void addButtonRow(UiBuilder& b, UIHomeMenu& page) {
    SceneNode* row = PageKit::Anchored(b, page.node(), "Bottom", {0.5f, 0}, {0.5f, 0}, {0, 0}, {720, 200});
    // The row's buttons (with their shadows), lifted over the banner's strip.
    auto* keep = row->addComponent<UIKeepAboveBanner>();
    keep->m_vBoxMin = {-360, 26};
    keep->m_vBoxMax = {360, 150};
    SceneNode* settings = b.Rect(row, "Settings", {0, -10}, {720, 120});
    UIMovHelper* mover = addSettingsBar(b, settings);
    engine::Button* button = b.Button(settings, "SettingsButton", "\u25B2", {-290, 0}, {104, 104},
                                      PageKit::kBlue, PageKit::kWhite, 44);
    SceneNode* arrow = button->node()->findChild("Label");
    arrow->setLocalEulerAngles({0, 0, UISettingsBar::ARROW_CLOSED});
    auto* bar = settings->addComponent<UISettingsBar>();
    bar->m_arrow = arrow;
    bar->m_settingsBar = mover;
    page.m_settingsBar = bar;
    addSoundButton(b, page, b.Rect(row, "Sound", {0, -10}, {720, 120}));
}

} // namespace

void UIHomeMenuTemplate::Build(engine::World& world, engine::SceneNode& folder) {
    // A light veil: the tower keeps its colours, the white title still reads.
    auto* page = PageTemplate::Create<UIHomeMenu>(world, folder, "UIHomeMenu", 0.22f);
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    addShopButton(b, *page);
    addPrompt(b, *page);
    addButtonRow(b, *page);
}
