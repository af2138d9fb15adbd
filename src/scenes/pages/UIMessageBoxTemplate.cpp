// UIMessageBoxTemplate: a card with a title, a message, yes and no.
#include "scenes/pages/UIMessageBoxTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/pages/UIMessageBox.h"

using engine::SceneNode;
using P = PagePalette;

// Builds a two-button question whose title and message start empty, and stores both texts and both
// buttons on the page component for it to fill and handle. Everything hangs directly from the
// page's root, so offsets count from the page's centre, not the card's.
void UIMessageBoxTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UIMessageBox>(world, folder, "MessageBox", 0.62f);
    SceneNode* root = page->node();
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    b.Panel(root, "Card", {0, 40}, {580, 480}, P::kCard, 40);
    page->m_titleText = b.Label(root, "TitleText", "", 44, {0, 210}, {520, 70}, P::kWhite, true);
    page->m_messageText = b.Paragraph(root, "MessageText", "", 28, {0, 100}, {500, 150}, P::kMist);
    // The card spans -200 to 280, so these buttons, at -158 to -62, stay inside it; side by side
    // they leave 40 units between them.
    page->m_yesButton = b.Button(root, "YesButton", "YES", {-130, -110}, {220, 96}, P::kGreen, P::kWhite, 34);
    page->m_noButton = b.Button(root, "NoButton", "NO", {130, -110}, {220, 96}, P::kCoral, P::kWhite, 34);
}

PageRegistration UIMessageBoxTemplate::Registration() {
    return PageAt<&UIMessageBoxTemplate::Build>(100);
}
