// UIShareMenuTemplate: a card with a close button bound to hiding the page and the UI root's PopMenu.
#include "scenes/pages/UIShareMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIShareMenu.h"

using engine::SceneNode;
using P = PagePalette;

void UIShareMenuTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UIShareMenu>(world, folder, "SharePage", 0.62f);
    SceneNode* root = page->node();
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    b.Panel(root, "Card", {0, 40}, {560, 420}, P::kCard, 40);
    b.Label(root, "Title", "SHARE", 56, {0, 180}, {500, 80}, P::kWhite, true);
    b.Paragraph(root, "Message", "Challenge your friends to beat your tower!", 28, {0, 90}, {480, 90},
                P::kMist);
    engine::Button* close =
        b.Button(root, "CloseButton", "CLOSE", {0, -80}, {300, 100}, P::kBlue, P::kWhite, 36);
    // The page's own hooks wire nothing: its template binds the button to the UI root.
    close->onClick.addListener([] {
        if (UIShareMenu* share = UIShareMenu::instance.get()) share->Show(false);
        if (UIHandler* handler = UIHandler::InstanceT()) handler->PopMenu();
    });
    if (auto* group = root->getComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
    root->setActive(false);
}

PageRegistration UIShareMenuTemplate::Registration() {
    return PageAt<&UIShareMenuTemplate::Build>(80);
}
