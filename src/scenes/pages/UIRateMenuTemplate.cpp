// UIRateMenuTemplate: a card with five stars, rate and later, and a back arrow.
#include "scenes/pages/UIRateMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiArt.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/pages/UIRateMenu.h"

using engine::SceneNode;
using P = PagePalette;

// Build creates the page and hands its node to Layout, which adds the widgets as children of that
// node. Layout needs only a world and a root, not a page type, so it can fill another page too. It
// attaches no click handlers; the buttons just get node names.
void UIRateMenuTemplate::Layout(engine::World& world, SceneNode& root) {
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    // Added first so that the later siblings draw over it. It spans y from -280 to 360, which
    // leaves 21 units under LATER, whose lower edge is at -259.
    b.Panel(&root, "Card", {0, 40}, {580, 640}, P::kCard, 40);
    b.Label(&root, "Title", "ENJOYING BRICKLOFT?", 44, {0, 290}, {540, 70}, P::kWhite, true);
    b.Paragraph(&root, "Message", "A rating helps us build more towers. It only takes a moment!", 28,
                {0, 190}, {500, 100}, P::kMist);
    // Five gold stars.
    for (int i = 0; i < 5; ++i)
        b.Icon(&root, "Star" + std::to_string(i), UiIcons::Icon::Star,
               {-200.0f + 100.0f * static_cast<float>(i), 70}, 84, P::kYellow);
    b.Button(&root, "RateButton", "RATE NOW", {0, -80}, {440, 116}, P::kGreen, P::kWhite, 44);
    b.Button(&root, "MainMenuButton", "LATER", {0, -215}, {300, 88}, P::kCardEdge, P::kMist, 32);
    // A corner button: the top-left corner of the safe area (the coin counter hides on this page).
    SceneNode* safe = root.findChild(PageTemplate::kSafeArea);
    // Without a safe area child the button hangs from the root instead.
    engine::Button* back =
        b.IconButton(safe ? safe : &root, "BackButton", UiIcons::Icon::Back, {0, 0}, {96, 96}, P::kCardEdge);
    // Half the 96-unit button plus a 24-unit margin: its centre sits 72 in and 72 down from the
    // corner.
    PageKit::Pin(back->node(), {0, 1}, {24 + 48, -24 - 48});
}

void UIRateMenuTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UIRateMenu>(world, folder, "RatePage", 0.62f);
    Layout(world, *page->node());
}

PageRegistration UIRateMenuTemplate::Registration() {
    return PageAt<&UIRateMenuTemplate::Build>(60);
}
