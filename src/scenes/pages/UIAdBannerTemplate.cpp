// UIAdBannerTemplate: a white strip with a hairline on top, the "Ad" mark, picture, copy and a pill.
#include "scenes/pages/UIAdBannerTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/SortingLayers.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIShowsCoinCounter.h"
#include "ui/pages/UIAdBanner.h"

using engine::SceneNode;
using engine::TextAnchor;
using P = PagePalette;

void UIAdBannerTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UIAdBanner>(world, folder, "AdBanner", 0);
    page->m_dontUseRaycaster = true; // a view of the network's, not a page of the game's: no touches
    page->node()->addComponent<UIShowsCoinCounter>(); // a strip at the bottom: the corner stays free
    SceneNode* root = page->node();
    // The ad layer (the full-screen ad page's): over the HUD's coin counter and rescue button. The
    // ad page comes to the front within the layer when it shows, so it covers the strip.
    root->getComponent<engine::Canvas>()->sortingLayerId = SortingLayers::ABOVE_HUD;
    // Unscaled: the network places its banner in screen pixels.
    root->getComponent<engine::CanvasScaler>()->setEnabled(false);
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);

    // Sizes are placeholders: the page lays the strip out for the banner's height.
    SceneNode* strip = b.Rect(root, "BannerStrip", {0, 0}, {320, 50});
    page->m_strip = strip->getComponent<engine::RectTransform>();
    SceneNode* back = b.Stretch(strip, "Back");
    auto* face = back->addComponent<engine::UiImage>();
    face->color = {0.98f, 0.98f, 0.99f, 1};
    face->raycastTarget = false;
    SceneNode* line = b.Rect(strip, "Hairline", {0, 0}, {0, 2});
    auto* lineRect = line->getComponent<engine::RectTransform>();
    lineRect->setAnchors({0, 1}, {1, 1});
    lineRect->setPivot({0.5f, 1});
    lineRect->setAnchoredPosition({0, 0});
    auto* lineFace = line->addComponent<engine::UiImage>();
    lineFace->color = {0.78f, 0.80f, 0.86f, 1};
    lineFace->raycastTarget = false;

    SceneNode* picture = b.Rect(strip, "Picture", {0, 0}, {40, 40});
    page->m_picture = picture->addComponent<engine::UiRawImage>();
    page->m_picture->raycastTarget = false;

    engine::UiImage* badge = b.Image(strip, "AdBadge", {0, 0}, {28, 16}, P::kYellow, b.RoundedSprite(6));
    badge->raycastTarget = false;
    page->m_badge = badge->node()->getComponent<engine::RectTransform>();
    page->m_badgeText = b.Label(badge->node(), "AdMark", "Ad", 11, {0, 0}, {28, 16}, P::kInk, true);
    page->m_badgeText->node()->getComponent<engine::RectTransform>()->setAnchors({0, 0}, {1, 1});
    page->m_badgeText->node()->getComponent<engine::RectTransform>()->setSizeDelta({0, 0});

    page->m_advertiserText =
        b.Label(strip, "Advertiser", "", 14, {0, 0}, {160, 20}, P::kInk, true, TextAnchor::MiddleLeft);
    page->m_taglineText = b.Label(strip, "Tagline", "", 11, {0, 0}, {200, 20}, {0.20f, 0.23f, 0.33f, 1},
                                  false, TextAnchor::MiddleLeft);

    engine::UiImage* action = b.Image(strip, "Action", {0, 0}, {90, 28}, P::kBlue, b.RoundedSprite(10));
    action->raycastTarget = false;
    page->m_action = action->node()->getComponent<engine::RectTransform>();
    page->m_actionFace = action;
    page->m_actionText = b.Label(action->node(), "ActionText", "", 12, {0, 0}, {90, 28}, P::kWhite, true);
    page->m_actionText->node()->getComponent<engine::RectTransform>()->setAnchors({0, 0}, {1, 1});
    page->m_actionText->node()->getComponent<engine::RectTransform>()->setSizeDelta({0, 0});
    strip->setActive(false);
}

// The ad layer: the banner strip, over every menu.
PageRegistration UIAdBannerTemplate::Registration() {
    return PageAt<&UIAdBannerTemplate::Build>(160);
}
