// HudCanvas: the counter pinned to the top-left corner, the rescue button to the bottom-right one.
#include "scenes/HudCanvas.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/CoinReward.h"
#include "game/TheStack.h"
#include "presentation/Hud.h"
#include "presentation/HudCoinCounter.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIKeepAboveBanner.h"
#include "ui/UIMovHelper.h"

using engine::SceneNode;
using engine::Vec2;

namespace {

/// The coin layer: a canvas of its own over the whole HUD, so that the coins flying in it (and the
/// counter counting up) are built again frame by frame without the rest of the HUD.
SceneNode* addCoinLayer(engine::World& world, SceneNode* canvas) {
    SceneNode* layer = world.createNode("CoinLayer", canvas);
    auto* rt = layer->addComponent<engine::RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    layer->addComponent<engine::Canvas>();
    return layer;
}

/// The counter: a glass pill with the coin icon and "x" and the balance, in the top-left corner of
/// a group that covers the safe area. The icon's parent is the group, whose parent (the coin layer)
/// receives the flying coins; the group fades out while a page without coins is open.
void addCounter(engine::World& world, UiBuilder& b, SceneNode* layer, TheStack& stack) {
    SceneNode* group = PageTemplate::AddSafeArea(world, *layer);
    group->setName("CoinGroup");
    group->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    group->addComponent<HudCoinCounter>();
    constexpr Vec2 kTopLeft{0, 1};
    constexpr float kMargin = HudCanvas::COUNTER_MARGIN;
    const Vec2 size = HudCanvas::COUNTER_SIZE;
    SceneNode* back = PageKit::Anchored(b, group, "Back", kTopLeft, kTopLeft, {kMargin, -kMargin}, size);
    b.Panel(back, "BackFace", {0, 0}, size, PageKit::kNavyGlass, 36)->raycastTarget = false;
    // Centred elements placed from the corner: the icon at the pill's left end, the balance after it.
    const float midY = -kMargin - size.y * 0.5f;
    stack.m_coin =
        PageKit::Pin(PageKit::Coin(b, group, "CoinIcon", {0, 0}, 52), kTopLeft, {kMargin + 36, midY});
    stack.m_coinText = b.Label(group, "CoinText", "x0", 38, {0, 0}, {160, 60}, PageKit::kWhite, true,
                               engine::TextAnchor::MiddleLeft);
    stack.m_coinText->setGlyphAtlas(true); // counts up coin by coin
    PageKit::Pin(stack.m_coinText->node(), kTopLeft, {kMargin + 150, midY});
}

void addCoinTemplate(UiBuilder& b, SceneNode* canvas, TheStack& stack) {
    // Flying, a coin is 1.75 times the icon's scale: this size makes it a little smaller than the
    // icon while it bursts and half that as it lands.
    SceneNode* coin = PageKit::FlatCoin(b, canvas, "RewardCoin", {0, 0}, 30);
    stack.m_rewardCoinPrefab = coin->addComponent<CoinReward>();
    coin->setActive(false);
}

/// The rescue button, pivot at its top-right corner, in a fixed holder pinned to the bottom-right
/// corner of the safe area (its slide helper then captures a position that holds on any screen).
void addRescueButton(UiBuilder& b, SceneNode* safeArea, Hud& hud) {
    const Vec2 size{232, 124};
    SceneNode* holder = PageKit::Anchored(b, safeArea, "RecuseHolder", {1, 0}, {1, 1}, {-24, 196}, size);
    // Lifted over the banner's strip where that is taller than the room left under the button.
    auto* keep = holder->addComponent<UIKeepAboveBanner>();
    keep->m_vBoxMin = {-size.x, -size.y - 10};
    keep->m_vBoxMax = {0, 0};
    SceneNode* button = PageKit::Anchored(b, holder, "RecuseButton", {1, 1}, {1, 1}, {0, 0}, size);
    hud.m_recuseLip = b.Panel(button, "Lip", {0, -6}, size, Hud::LIVE_LIP, 30);
    hud.m_recuseLip->raycastTarget = false;
    hud.m_recuseFace = b.Image(button, "Face", {0, 0}, size, Hud::LIVE_FACE, b.RoundedSprite(30));
    hud.m_recuseFace->raycastTarget = false;
    // Centre-anchored children sit around the button's centre, whatever its pivot.
    b.Label(button, "Caption", "GAIN SIZE", 28, {0, 28}, {220, 40}, PageKit::kWhite, true);
    PageKit::Coin(b, button, "PriceCoin", {-52, -22}, 38);
    hud.m_priceText = b.Label(button, "Price", "50", 40, {30, -22}, {110, 50}, PageKit::kWhite, true,
                              engine::TextAnchor::MiddleLeft);
    hud.m_recuseButton = button->getComponent<engine::RectTransform>();
    hud.m_recuseMover = button->addComponent<UIMovHelper>();
    // The slide is the marker's local offset: straight to the right, off the screen even past the
    // widest safe-area inset a phone has.
    b.Rect(button, "markerOut", {0, 0}, {1, 1})
        ->setLocalPosition({size.x + HudCanvas::HIDDEN_CLEARANCE, 0, 0});
}

} // namespace

Hud* HudCanvas::Build(engine::World& world, engine::Scene& scene, TheStack& stack) {
    SceneNode* canvasNode = world.createNode("HudCanvas", nullptr, &scene);
    canvasNode->addComponent<engine::RectTransform>();
    auto* canvas = canvasNode->addComponent<engine::Canvas>();
    canvas->sortingLayerId = SORTING_LAYER;
    PageTemplate::FitToScreen(*canvasNode->addComponent<engine::CanvasScaler>());
    auto* hud = canvasNode->addComponent<Hud>();

    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    addRescueButton(b, PageTemplate::AddSafeArea(world, *canvasNode), *hud);
    addCounter(world, b, addCoinLayer(world, canvasNode), stack);
    addCoinTemplate(b, canvasNode, stack);
    return hud;
}
