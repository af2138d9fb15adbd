// UIPWCrossPromotionTemplate: a card in the upper half over a veil that lets taps through.
#include "scenes/pages/UIPWCrossPromotionTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSystem.h"
#include "input/RadiusTouchUI.h"
#include "promo/UIPWCrossPromotion.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"

using engine::SceneNode;
using engine::Vec2;
using P = PagePalette;

namespace {
/// Nothing of the page below shows through the picture's card.
constexpr engine::Rgba kOpaqueCard{P::kCard.x, P::kCard.y, P::kCard.z, 1};
} // namespace

void UIPWCrossPromotionTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UIPWCrossPromotion>(world, folder, "CrossPromotionPage", 0.55f);
    // The page comes up with the home page, whose tap anywhere starts a run: the veil dims the
    // screen but takes no taps, so a tap beside the card reaches the home page and starts the run.
    if (SceneNode* dark = page->node()->findChild("DarkPanel"))
        if (auto* veil = dark->getComponent<engine::UiImage>()) veil->raycastTarget = false;
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    SceneNode* root = page->node();
    // The card keeps to the upper half, clear of the lower screen where a thumb taps to start.
    constexpr Vec2 kCard{640, 600};
    constexpr float kMiddle = 170;
    b.Panel(root, "Card", {0, kMiddle}, kCard, kOpaqueCard, 44); // taps on the card stay on it
    b.Label(root, "Title", "MORE GAMES", 48, {0, kMiddle + 232}, {420, 70}, P::kWhite, true);
    b.Label(root, "Message", "Another game from the makers of Brickloft", 26, {0, kMiddle + 172}, {560, 44},
            P::kMist);

    page->m_pictureBox = {540, 270};
    SceneNode* picture = b.Rect(root, "CrossPromotion", {0, kMiddle + 10}, page->m_pictureBox);
    auto* raw = picture->addComponent<engine::UiRawImage>();
    raw->color = P::kCardEdge; // seen only until a picture arrives
    picture->addComponent<RadiusTouchUI>();
    picture->addComponent<engine::Button>()->targetGraphic = raw;

    b.Button(root, "DownloadButton", "DOWNLOAD", {0, kMiddle - 218}, {400, 104}, P::kGreen, P::kWhite, 42);
    b.Button(root, "CancelButton", "\u2715", {kCard.x * 0.5f - 56, kMiddle + kCard.y * 0.5f - 56}, {80, 80},
             P::kCardEdge, P::kWhite, 34);
}

// The full promotion page, over its banner.
PageRegistration UIPWCrossPromotionTemplate::Registration() {
    return PageAt<&UIPWCrossPromotionTemplate::Build>(150);
}
