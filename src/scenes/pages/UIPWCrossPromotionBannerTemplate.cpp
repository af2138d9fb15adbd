// UIPWCrossPromotionBannerTemplate: corner anchors pinned to the screen's corners, the plus button
// that slides in from the nearest side edge, and a card that drops in from above the screen.
#include "scenes/pages/UIPWCrossPromotionBannerTemplate.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSystem.h"
#include "input/RadiusTouchUI.h"
#include "promo/UIPWCrossPromotionBanner.h"
#include "scenes/kit/HudMetrics.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/PlusButtonContent.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIMovHelper.h"
#include "ui/UIShowsCoinCounter.h"

using engine::SceneNode;
using engine::Vec2;
using P = PagePalette;

namespace {
/// Nothing of the page below shows through the picture's card.
constexpr engine::Rgba kOpaqueCard{P::kCard.x, P::kCard.y, P::kCard.z, 1};
} // namespace

namespace {

constexpr float kInset = UIPWCrossPromotionBannerTemplate::CORNER_INSET;
constexpr float kPlus = UIPWCrossPromotionBannerTemplate::PLUS_SIZE;
constexpr Vec2 kCard{620, 560};

/// A point anchored at `anchor` of the page, `pos` from it: the corner markers carry no size.
SceneNode* marker(UiBuilder& b, SceneNode* parent, const char* name, Vec2 anchor, Vec2 pos) {
    return PageKit::Anchored(b, parent, name, anchor, {0.5f, 0.5f}, pos, {0, 0});
}

void addMarkers(UiBuilder& b, SceneNode* area) {
    // In POS order (TL, BL, BR, TR); the page looks them up by name. The pages ask for a top corner
    // 120 units down: the top markers sit that much higher, so the button lands in the corner
    // itself, clear of the pages' titles (the safe area already keeps it off a notch).
    const float top = -kInset + UIPWCrossPromotionBannerTemplate::TOP_OFFSET;
    marker(b, area, "TLMarker", {0, 1}, {kInset, top});
    marker(b, area, "BLMarker", {0, 0}, {kInset, kInset});
    marker(b, area, "BRMarker", {1, 0}, {-kInset, kInset});
    marker(b, area, "TRMarker", {1, 1}, {-kInset, top});
    marker(b, area, "TCMarker", {0.5f, 1}, {0, -kInset});
    marker(b, area, "BCMarker", {0.5f, 0}, {0, kInset});
}

/// The plus button in its holder (moved to a corner by the page) on a slide helper of its own: it
/// hides past the side edge of its corner (the page sets which side).
void addPlus(UiBuilder& b, SceneNode* corner) {
    SceneNode* holder = b.Rect(corner, "PlusBTHolder", {0, 0}, Vec2(kPlus));
    SceneNode* mover = b.Rect(holder, "PlusMover", {0, 0}, Vec2(kPlus));
    engine::Button* plus =
        b.Button(mover, "PlusButton", "", {0, 0}, Vec2(kPlus), PageKit::kGreen, PageKit::kWhite, 64);
    // More games, not a "+" that reads as "buy": on the label's bone, so it nudges as the label did.
    b.Icon(plus->node()->findChild("Label"), "Icon", UiIcons::Icon::MoreGames, {0, 0}, kPlus * 0.5f,
           PageKit::kWhite);
    plus->node()->addComponent<engine::SkeletonAnimation>(PlusButtonContent::Skeleton());
    mover->addComponent<UIMovHelper>();
    // Past the side edge by more than any safe-area inset, so nothing of it shows.
    b.Rect(mover, "markerOut", {0, 0}, {1, 1})
        ->setLocalPosition({-(kInset + kPlus * 0.5f + HudMetrics::HIDDEN_CLEARANCE), 0, 0});
}

/// The picture is the big button; below it "GET IT" and the next app, a close cross at the corner.
void addCard(UiBuilder& b, SceneNode* area) {
    SceneNode* holder = b.Rect(area, "CrossPromotionHolder", {0, 40}, kCard);
    b.Panel(holder, "Card", {0, 0}, kCard, kOpaqueCard, 40); // taps on the card stay on it
    b.Label(holder, "Title", "MORE GAMES", 44, {0, 226}, {420, 70}, P::kWhite, true);

    SceneNode* picture = b.Rect(holder, "CrossPomotionButton", {0, 30}, {560, 280});
    SceneNode* image = b.Rect(picture, "CrossPomotionButtonImage", {0, 0}, {560, 280});
    auto* raw = image->addComponent<engine::UiRawImage>();
    raw->color = P::kCardEdge; // seen only until a picture arrives
    image->addComponent<RadiusTouchUI>();
    picture->addComponent<engine::Button>()->targetGraphic = raw;

    b.Button(holder, "CrossPomotionButtonGet", "GET IT", {-60, -200}, {320, 100}, P::kGreen, P::kWhite, 40);
    b.Button(holder, "NextButton", "\u25B6", {170, -200}, {120, 100}, P::kBlue, P::kWhite, 40);
    b.Button(holder, "CancelButton", "\u2715", {kCard.x * 0.5f - 56, kCard.y * 0.5f - 56}, {80, 80},
             P::kCardEdge, P::kWhite, 36);
    holder->addComponent<UIMovHelper>();
    // Folded, it waits above the top of the tallest screen shape.
    b.Rect(holder, "markerOut", {0, 0}, {1, 1})->setLocalPosition({0, 1500, 0});
}

} // namespace

void UIPWCrossPromotionBannerTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UIPWCrossPromotionBanner>(world, folder, "CrossPromotionBanner",
                                                                UIPWCrossPromotionBanner::DARK_ALPHA);
    // Folded, the page is only the plus in the top-right corner: the coin counter stays in its own.
    page->node()->addComponent<UIShowsCoinCounter>();
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    // The corners are the safe area's; the card sits in the middle of the page.
    SceneNode* safe = PageTemplate::SafeArea(*page);
    addMarkers(b, safe);
    addPlus(b, safe->findChild("TRMarker"));
    addCard(b, page->node());
}

// The maker's other apps: the corner banner over the home and lose pages.
PageRegistration UIPWCrossPromotionBannerTemplate::Registration() {
    return PageAt<&UIPWCrossPromotionBannerTemplate::Build>(140);
}
