// UIPWCrossPromotionTemplate: a centred card over a dark backdrop, small enough for every shape.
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
    auto* page = PageTemplate::Create<UIPWCrossPromotion>(world, folder, "CrossPromotionPage", 1);
    PageTemplate::Cover(*page, P::kNight); // the home page and the 3D logo stay out of sight
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    SceneNode* root = page->node();
    constexpr Vec2 kCard{660, 760};
    b.Panel(root, "Card", {0, 20}, kCard, kOpaqueCard, 44); // taps on the card stay on it
    b.Label(root, "Title", "MORE GAMES", 52, {0, 320}, {440, 80}, P::kWhite, true);
    b.Label(root, "Message", "Another game from the makers of Brickloft", 28, {0, 250}, {560, 50}, P::kMist);

    SceneNode* picture = b.Rect(root, "CrossPromotion", {0, 50}, {600, 300});
    auto* raw = picture->addComponent<engine::UiRawImage>();
    raw->color = P::kCardEdge; // seen only until a picture arrives
    picture->addComponent<RadiusTouchUI>();
    picture->addComponent<engine::Button>()->targetGraphic = raw;

    b.Button(root, "DownloadButton", "DOWNLOAD", {0, -200}, {440, 116}, P::kGreen, P::kWhite, 44);
    b.Button(root, "CancelButton", "\u2715", {kCard.x * 0.5f - 60, 20 + kCard.y * 0.5f - 60}, {84, 84},
             P::kCardEdge, P::kWhite, 36);
}
