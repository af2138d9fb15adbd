// UISettingsMenuTemplate: a modal card over a dimmed game.
#include "scenes/pages/UISettingsMenuTemplate.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/pages/UISettingsMenu.h"

// Creates the settings page, then stacks a card, a title and three buttons on its node. The
// buttons get names and labels but no click handlers here. Without a current UI system the builder
// gets a null texture library.
void UISettingsMenuTemplate::Build(engine::World& world, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<UISettingsMenu>(world, folder, "UISettingsMenu", 0.6f);
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    engine::SceneNode* root = page->node();
    // The card lets touches through to whatever lies behind it.
    b.Panel(root, "Card", {0, 40}, {540, 600}, {0.97f, 0.97f, 1.0f, 1}, 36)->raycastTarget = false;
    b.Label(root, "Title", "SETTINGS", 60, {0, 250}, {500, 90}, PageKit::kNavy, true);
    // The three buttons sit 140 apart and are 104 tall, leaving gaps of 36.
    b.Button(root, "ShareButton", "SHARE", {0, 100}, {400, 104}, PageKit::kCoral);
    b.Button(root, "MoreGamesButton", "MORE GAMES", {0, -40}, {400, 104}, PageKit::kGreen);
    b.Button(root, "BackButton", "BACK", {0, -180}, {400, 104}, PageKit::kBlue);
}

PageRegistration UISettingsMenuTemplate::Registration() {
    return PageAt<&UISettingsMenuTemplate::Build>(40);
}
