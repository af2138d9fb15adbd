// UINamePageTemplate: the layout on the 720 x 1280 reference, clear of the banner strip.
#include "scenes/pages/UINamePageTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/pages/UINamePage.h"

using engine::SceneNode;
using P = PagePalette;

// Builds the name entry form as one column on a card: caption, field, rules, problem line, then
// the two buttons. The page component receives only the three texts that change; the field's text
// comes from inside the button that serves as the field.
void UINamePageTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UINamePage>(world, folder, "NamePage", 0.7f);
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    SceneNode* root = page->node();

    b.Panel(root, "Card", {0, 40}, {640, 720}, P::kCard, 36)->raycastTarget = false;
    b.Label(root, "Title", "YOUR NAME", 60, {0, 320}, {600, 90}, P::kWhite, true);
    b.Paragraph(root, "Caption", "On the leaderboard every player sees it", 28, {0, 245}, {560, 50},
                P::kMist);
    // The field is a button: a tap brings the keyboard (back) where a device has to show one.
    engine::Button* field =
        b.Button(root, "NameField", "", {0, 130}, {580, 110}, P::kCardEdge, P::kWhite, 44);
    // The button's own label doubles as the typed text, found by name, so that child must keep the
    // name Label and its UiText.
    page->m_fieldText = field->node()->findChild("Label")->getComponent<engine::UiText>();
    page->m_rulesText = b.Paragraph(root, "Rules", "", 28, {0, 30}, {560, 70}, P::kMist);
    // Its box, -75 to -15, is reserved between the rules and OK, so showing the line moves nothing
    // else; it starts hidden.
    page->m_problemText = b.Paragraph(root, "Problem", "", 30, {0, -45}, {560, 60}, P::kCoral, true);
    page->m_problemText->node()->setActive(false);

    b.Button(root, "OkButton", "OK", {0, -160}, {300, 104}, P::kGreen, P::kWhite, 44);
    b.Button(root, "BackButton", "BACK", {0, -280}, {300, 96}, P::kBlue, P::kWhite, 40);
}

PageRegistration UINamePageTemplate::Registration() {
    return PageAt<&UINamePageTemplate::Build>(120);
}
