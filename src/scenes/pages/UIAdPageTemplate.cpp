// UIAdPageTemplate: an opaque page over everything; the creative is a card with a small tower.
#include "scenes/pages/UIAdPageTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/SortingLayers.h"
#include "scenes/kit/UiArt.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/pages/UIAdPage.h"

using engine::Rgba;
using engine::SceneNode;
using engine::TextAnchor;
using engine::Vec2;
using P = PagePalette;

namespace {

void addSky(engine::World& world, SceneNode& root, engine::UiSystem* ui) {
    SceneNode* sky = world.createNode("Sky", &root);
    auto* rt = sky->addComponent<engine::RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    auto* image = sky->addComponent<engine::UiRawImage>();
    image->raycastTarget = false;
    if (ui)
        image->texture =
            UiArt(ui->textures()).Gradient("Textures/ad_sky", {44, 36, 92, 255}, {10, 12, 30, 255});
    else
        image->color = P::kNight;
}

/// The creative: a light card with a little tower, the network as its title and a call to action.
void addCreative(UiBuilder& b, SceneNode* root, UIAdPage* page) {
    b.Panel(root, "Creative", {0, 40}, {600, 760}, {0.97f, 0.96f, 1.0f, 1}, 44);
    b.Image(root, "CreativeTop", {0, 270}, {600, 240}, {0.86f, 0.88f, 0.98f, 1}, b.RoundedSprite(44))
        ->raycastTarget = false;
    struct Tile {
        float width, offset;
        Rgba colour;
    };
    const Tile tiles[] = {{230, 0, P::kCoral},
                          {214, -6, P::kOrange},
                          {200, 5, P::kYellow},
                          {184, -3, P::kGreen},
                          {170, 7, P::kBlue}};
    float y = 190;
    for (const Tile& t : tiles) {
        b.Image(root, "Tile", {t.offset, y}, {t.width, 30}, t.colour, b.RoundedSprite(8))->raycastTarget =
            false;
        y += 34;
    }
    page->m_titleText = b.Label(root, "AdTitle", "", 44, {0, 80}, {540, 64}, P::kInk, true);
    b.Label(root, "AdLine", "A test ad served on this machine.\nNo one was paid, nothing was tracked.", 26,
            {0, -10}, {540, 90}, {0.38f, 0.42f, 0.56f, 1});
    b.Button(root, "LearnMoreButton", "LEARN MORE", {0, -150}, {380, 104}, P::kPurple, P::kWhite, 36);
    page->m_rewardText =
        b.Label(root, "RewardText", "", 26, {0, -260}, {540, 44}, {0.80f, 0.45f, 0.12f, 1}, true);
}

} // namespace

void UIAdPageTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UIAdPage>(world, folder, "AdPage", 1.0f);
    page->m_bCoversScreen = true;
    SceneNode* root = page->node();
    // Over everything, the HUD's own layer (coin counter, rescue button) included.
    root->getComponent<engine::Canvas>()->sortingLayerId = SortingLayers::ABOVE_HUD;
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    addSky(world, *root, ui);

    // The corners of the safe area hold the marks; the reference screen puts them at these places.
    SceneNode* safe = PageTemplate::SafeArea(*page);
    const Vec2 half = PageTemplate::kReference * 0.5f;
    const Vec2 topLeft{0, 1}, topRight{1, 1};
    const Vec2 fromLeft{-206 + half.x, kCloseY - half.y};
    const Vec2 fromRight{kCloseX - half.x, kCloseY - half.y};

    // The mark every ad wears, top left.
    SceneNode* mark = PageKit::Anchored(b, safe, "BadgeHolder", topLeft, {0.5f, 0.5f}, fromLeft, {250, 60});
    b.Image(mark, "Badge", {0, 0}, {250, 60}, P::kYellow, b.RoundedSprite(30))->raycastTarget = false;
    page->m_headlineText =
        b.Label(mark, "HeadlineText", "Advertisement", 28, {0, 0}, {240, 56}, P::kInk, true);

    // Top right: the seconds left until the close button takes their place.
    SceneNode* badge = PageKit::Pin(b.Rect(safe, "CountdownBadge", {0, 0}, {92, 92}), topRight, fromRight);
    if (ui) {
        auto* ring =
            b.Image(badge, "Ring", {0, 0}, {92, 92}, {1, 1, 1, 0.22f}, UiArt(ui->textures()).Disc(92));
        ring->raycastTarget = false;
        auto* inner = b.Image(badge, "Inner", {0, 0}, {78, 78}, {0.08f, 0.09f, 0.22f, 1},
                              UiArt(ui->textures()).Disc(78));
        inner->raycastTarget = false;
    }
    page->m_countdownText = b.Label(badge, "CountdownText", "", 38, {0, 0}, {92, 92}, P::kWhite, true);
    page->m_countdownBadge = badge->getComponent<engine::RectTransform>();

    engine::Button* close = b.Button(safe, "CloseButton", "X", {0, 0}, {92, 92}, P::kWhite, P::kInk, 40);
    PageKit::Pin(close->node(), topRight, fromRight);
    // A round key: the faces sliced with a border of half their size.
    if (ui) {
        for (const char* part : {"Lip", "Face"})
            if (SceneNode* n = close->node()->findChild(part))
                n->getComponent<engine::UiImage>()->sprite = b.RoundedSprite(46);
        if (SceneNode* n = close->node()->findChild("Shadow"))
            n->getComponent<engine::UiImage>()->sprite = UiArt(ui->textures()).Shadow(46, 12);
    }
    page->m_closeButton = close->node()->getComponent<engine::RectTransform>();
    close->node()->setActive(false);

    addCreative(b, root, page);

    // How far the ad has run, and the small print, over the bottom of the safe area.
    const Vec2 bottom{0.5f, 0};
    SceneNode* bar = PageKit::Pin(b.Rect(safe, "Progress", {0, 0}, {560, 16}), bottom, {0, -430 + half.y});
    b.Image(bar, "Track", {0, 0}, {560, 16}, {1, 1, 1, 0.16f}, b.RoundedSprite(8))->raycastTarget = false;
    SceneNode* fill = b.Stretch(bar, "Fill");
    auto* fillFace = b.Image(fill, "FillFace", {0, 0}, {0, 0}, P::kAmber, b.RoundedSprite(8));
    fillFace->raycastTarget = false;
    auto* faceRt = fillFace->node()->getComponent<engine::RectTransform>();
    faceRt->setAnchors({0, 0}, {1, 1});
    faceRt->setSizeDelta({0, 0});
    page->m_progressFill = fill->getComponent<engine::RectTransform>();
    page->m_statusText = b.Label(safe, "StatusText", "", 28, {0, 0}, {560, 44}, P::kMist, true);
    PageKit::Pin(page->m_statusText->node(), bottom, {0, -480 + half.y});
    page->m_placementText =
        b.Label(safe, "PlacementText", "", 20, {0, 0}, {660, 32}, P::kDusk, false, TextAnchor::MiddleCenter);
    PageKit::Pin(page->m_placementText->node(), bottom, {0, -590 + half.y});
    safe->setAsLastSibling(); // over the sky and the creative
}

// Full-screen ads come to the front over everything, the banner too.
PageRegistration UIAdPageTemplate::Registration() {
    return PageAt<&UIAdPageTemplate::Build>(170);
}
