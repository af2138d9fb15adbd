// UILoseMenuTemplate: the title pinned to the top, the score card and the offer in the middle, play
// again and the small buttons pinned to the bottom above the strip left to the banner.
#include "scenes/pages/UILoseMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/HudMetrics.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiArt.h"
#include "scenes/kit/UiBuilder.h"
#include "scenes/kit/UiIcons.h"
#include "scenes/pages/SaveNoticeChip.h"
#include "ui/UIKeepAboveBanner.h"
#include "ui/UIShowsCoinCounter.h"
#include "ui/pages/UILoseMenu.h"

using engine::Rgba;
using engine::SceneNode;
using engine::TextAnchor;
using engine::Vec2;
using P = PagePalette;

namespace {

/// Under the coin counter, which stays on this page: coins paid for a video fly to it.
void addTitle(UiBuilder& b, SceneNode* safe) {
    constexpr float kHeight = 110;
    const float top = HudMetrics::COUNTER_MARGIN + HudMetrics::COUNTER_SIZE.y + 24;
    b.Label(PageKit::Anchored(b, safe, "TitleBox", {0.5f, 1}, {0.5f, 1}, {0, -top}, {680, kHeight}), "Title",
            "GAME OVER", 76, {0, 0}, {680, kHeight}, P::kWhite, true);
}

/// The score card, with the mark of a new best straddling its top edge.
void addCard(UiBuilder& b, UILoseMenu& page, SceneNode* root) {
    b.Panel(root, "Card", {0, 195}, {560, 360}, P::kCard, 40);
    b.Label(root, "ScoreCaption", "SCORE", 30, {0, 322}, {300, 44}, P::kMist, true);
    page.m_scoreText = b.Label(root, "ScoreText", "0", 150, {0, 225}, {520, 176}, P::kWhite, true);
    b.Image(root, "Divider", {0, 125}, {420, 4}, P::kCardEdge, b.RoundedSprite(2))->raycastTarget = false;
    b.Label(root, "BestCaption", "BEST", 32, {-100, 70}, {180, 50}, P::kMist, true, TextAnchor::MiddleRight);
    page.m_highScoreText = b.Label(root, "HighScoreText", "0", 44, {110, 70}, {200, 60}, P::kYellow, true,
                                   TextAnchor::MiddleLeft);

    SceneNode* mark = b.Rect(root, "NewBest", {0, 375}, {220, 50});
    b.Image(mark, "Lip", {0, -4}, {220, 50}, {0.85f, 0.52f, 0.12f, 1}, b.RoundedSprite(25))->raycastTarget =
        false;
    b.Image(mark, "Face", {0, 0}, {220, 50}, P::kYellow, b.RoundedSprite(25))->raycastTarget = false;
    b.Label(mark, "NewBestText", "NEW BEST", 30, {0, 0}, {200, 50}, P::kInk, true);
    page.m_newBestMark = mark;
    mark->setActive(false);
}

/// The video offer: shown only while a video is ready.
void addOffer(UiBuilder& b, UILoseMenu& page, SceneNode* root, engine::UiSystem* ui) {
    SceneNode* offer = b.Rect(root, "RewardedVideo", {0, -75}, {470, 120});
    SceneNode* revive =
        b.Button(offer, "ReviveButton", "", {0, 0}, {470, 120}, P::kAmber, P::kInk, 38)->node();
    if (ui) {
        auto* coin = b.Image(revive, "CoinIcon", {-170, 0}, {64, 64}, {0.90f, 0.50f, 0.10f, 1},
                             UiArt(ui->textures()).Disc(64));
        coin->raycastTarget = false;
        auto* rim = b.Image(coin->node(), "CoinFace", {0, 0}, {44, 44}, {1.0f, 0.86f, 0.45f, 1},
                            UiArt(ui->textures()).Disc(44));
        rim->raycastTarget = false;
    }
    b.Label(revive, "OfferTitle", "FREE COINS", 40, {30, 14}, {330, 52}, P::kInk, true);
    b.Label(revive, "OfferHint", "watch a short video", 24, {30, -28}, {330, 34}, {0.16f, 0.11f, 0.04f, 1},
            true);
    page.m_rewardedVideoButton = offer->getComponent<engine::RectTransform>();
    offer->setActive(false);
}

/// Play again, then home, share and the leaderboard, over the banner's strip; lifted further where
/// the banner is taller than the strip.
void addButtons(UiBuilder& b, SceneNode* safe) {
    constexpr float kRow = UILoseMenuTemplate::BANNER_STRIP + 52;
    constexpr float kPlay = kRow + 52 + 32 + 62;
    constexpr float kTop = kPlay + 62;
    SceneNode* bottom = PageKit::Anchored(b, safe, "Bottom", {0.5f, 0}, {0.5f, 0}, {0, 0}, {720, kTop});
    auto* keep = bottom->addComponent<UIKeepAboveBanner>();
    keep->m_vBoxMin = {-360, kRow - 52 - 14}; // the small buttons' shadows
    keep->m_vBoxMax = {360, kTop};
    // The band's children are placed from its centre; these heights count from its bottom edge.
    const float base = -kTop * 0.5f;
    b.Button(bottom, "RepplayButton", "PLAY AGAIN", {0, base + kPlay}, {470, 124}, P::kDeepGreen, P::kWhite,
             48);
    // Home, share and rank as drawn pictures: read at a glance, at any size.
    struct Small {
        const char* name;
        UiIcons::Icon icon;
        float x;
        Rgba face;
    };
    const Small smalls[] = {{"HomeButton", UiIcons::Icon::Home, -165, P::kBlue},
                            {"ShareButton", UiIcons::Icon::Share, 0, P::kPurple},
                            {"LeaderboardButton", UiIcons::Icon::Trophy, 165, P::kCoral}};
    for (const Small& s : smalls)
        b.IconButton(bottom, s.name, s.icon, {s.x, base + kRow}, {140, 104}, s.face);
}

} // namespace

void UILoseMenuTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UILoseMenu>(world, folder, "LosePage", 0.62f);
    page->node()->addComponent<UIShowsCoinCounter>();
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    SceneNode* root = page->node();
    SceneNode* safe = PageTemplate::SafeArea(*page);
    addTitle(b, safe);
    addCard(b, *page, root);
    addOffer(b, *page, root, ui);
    addButtons(b, safe);
    // Between the video offer and the buttons, over everything else on the page.
    SaveNoticeChip::Add(b, root, {0.5f, 0.5f}, {0, -200});
}

PageRegistration UILoseMenuTemplate::Registration() {
    return PageAt<&UILoseMenuTemplate::Build>(50);
}
