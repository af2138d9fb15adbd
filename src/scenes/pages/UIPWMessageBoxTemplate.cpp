// UIPWMessageBoxTemplate: cards with a title, a message and the buttons underneath.
#include "scenes/pages/UIPWMessageBoxTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/pages/UIPWMessageBox.h"

using engine::SceneNode;
using P = PagePalette;

namespace {

// Builds a dialog with one wide button above two narrower ones, each reachable by the page
// component as a rectangle and a caption. Build creates all three in their authored slots from the
// header's constants, then fetches each caption through buttonLabel, which gives null when a
// button has no Label child. All three start active, the lower two without a caption.
engine::UiText* buttonLabel(engine::Button* button) {
    SceneNode* label = button->node()->findChild("Label");
    return label ? label->getComponent<engine::UiText>() : nullptr;
}

} // namespace

void UIPWMessageBoxTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UIPWMessageBox>(world, folder, "PWMessageBox", 0.62f);
    SceneNode* root = page->node();
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    b.Panel(root, "Card", {0, 40}, {580, 560}, P::kCard, 40);
    page->m_titleText = b.Label(root, "TitleText", "", 44, {0, 250}, {520, 70}, P::kWhite, true);
    page->m_messageText = b.Paragraph(root, "MessageText", "", 28, {0, 130}, {500, 150}, P::kMist);
    engine::Button* first =
        b.Button(root, "PrimaryButton", "OK", {0, kPrimaryY}, {300, 100}, P::kGreen, P::kWhite, 36);
    // The lower pair spans -215 to -125, 35 units under the first button and inside the card,
    // whose bottom is at -240. A change to kSlotsY has to keep both margins.
    engine::Button* second =
        b.Button(root, "SecondaryButton", "", {kSecondaryX, kSlotsY}, {220, 90}, P::kBlue, P::kWhite, 32);
    engine::Button* third =
        b.Button(root, "TertiaryButton", "", {kTertiaryX, kSlotsY}, {220, 90}, P::kCoral, P::kWhite, 32);
    // The page keeps rectangles rather than Button pointers, which gives it each slot's placement
    // directly.
    page->m_primaryButton = first->node()->getComponent<engine::RectTransform>();
    page->m_secondaryButton = second->node()->getComponent<engine::RectTransform>();
    page->m_tertiaryButton = third->node()->getComponent<engine::RectTransform>();
    page->m_primaryText = buttonLabel(first);
    page->m_secondaryText = buttonLabel(second);
    page->m_tertiaryText = buttonLabel(third);
}

PageRegistration UIPWMessageBoxTemplate::Registration() {
    return PageAt<&UIPWMessageBoxTemplate::Build>(90);
}
