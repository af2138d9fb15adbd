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
    SceneNode* root = page->node();
    // Over everything, the HUD's own layer (coin counter, rescue button) included.
    root->getComponent<engine::Canvas>()->sortingLayerId = SortingLayers::ABOVE_HUD;
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    addSky(world, *root, ui);

    // The mark every ad wears, top left.
    b.Image(root, "Badge", {-206, kCloseY}, {250, 60}, P::kYellow, b.RoundedSprite(30))->raycastTarget =
        false;
    page->m_headlineText =
        b.Label(root, "HeadlineText", "Advertisement", 28, {-206, kCloseY}, {240, 56}, P::kInk, true);

    // Top right: the seconds left until the close button takes their place.
    SceneNode* badge = b.Rect(root, "CountdownBadge", {kCloseX, kCloseY}, {92, 92});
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

    engine::Button* close =
        b.Button(root, "CloseButton", "X", {kCloseX, kCloseY}, {92, 92}, P::kWhite, P::kInk, 40);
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

    // How far the ad has run.
    SceneNode* bar = b.Rect(root, "Progress", {0, -430}, {560, 16});
    b.Image(bar, "Track", {0, 0}, {560, 16}, {1, 1, 1, 0.16f}, b.RoundedSprite(8))->raycastTarget = false;
    SceneNode* fill = b.Stretch(bar, "Fill");
    auto* fillFace = b.Image(fill, "FillFace", {0, 0}, {0, 0}, P::kAmber, b.RoundedSprite(8));
    fillFace->raycastTarget = false;
    auto* faceRt = fillFace->node()->getComponent<engine::RectTransform>();
    faceRt->setAnchors({0, 0}, {1, 1});
    faceRt->setSizeDelta({0, 0});
    page->m_progressFill = fill->getComponent<engine::RectTransform>();
    page->m_statusText = b.Label(root, "StatusText", "", 28, {0, -480}, {560, 44}, P::kMist, true);
    page->m_placementText = b.Label(root, "PlacementText", "", 20, {0, -590}, {660, 32}, P::kDusk, false,
                                    TextAnchor::MiddleCenter);
}
