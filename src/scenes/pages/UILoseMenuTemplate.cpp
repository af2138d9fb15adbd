// UILoseMenuTemplate: the layout on the 720 x 1280 reference, kept above the banner's strip on every screen.
#include "scenes/pages/UILoseMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiArt.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIKeepAboveBanner.h"
#include "ui/pages/UILoseMenu.h"

using engine::Rgba;
using engine::SceneNode;
using engine::TextAnchor;
using P = PagePalette;

void UILoseMenuTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UILoseMenu>(world, folder, "LosePage", 0.62f);
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    // Everything but the backdrop, so it can be lifted and shrunk clear of the banner.
    SceneNode* root = b.Rect(page->node(), "Content", {0, 0}, PageTemplate::kReference);
    auto* keep = root->addComponent<UIKeepAboveBanner>();
    keep->m_vBoxMin = {-360, kContentBottom};
    keep->m_vBoxMax = {360, kContentTop};
    keep->m_fTopMargin = kHudCounterBottom;
    keep->m_bMayShrink = true;

    b.Label(root, "Title", "GAME OVER", 76, {0, 470}, {680, 110}, P::kWhite, true);

    // The score card.
    b.Panel(root, "Card", {0, 205}, {560, 360}, P::kCard, 40);
    b.Label(root, "ScoreCaption", "SCORE", 30, {0, 340}, {300, 44}, P::kMist, true);
    page->m_scoreText = b.Label(root, "ScoreText", "0", 150, {0, 235}, {520, 170}, P::kWhite, true);
    b.Image(root, "Divider", {0, 130}, {420, 4}, P::kCardEdge, b.RoundedSprite(2))->raycastTarget = false;
    b.Label(root, "BestCaption", "BEST", 32, {-100, 78}, {180, 50}, P::kMist, true, TextAnchor::MiddleRight);
    page->m_highScoreText = b.Label(root, "HighScoreText", "0", 44, {110, 78}, {200, 60}, P::kYellow, true,
                                    TextAnchor::MiddleLeft);

    // The video offer: shown only while a video is ready.
    SceneNode* offer = b.Rect(root, "RewardedVideo", {0, -95}, {470, 120});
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
    b.Label(revive, "OfferTitle", "FREE COINS", 40, {30, 14}, {340, 52}, P::kInk, true);
    b.Label(revive, "OfferHint", "watch a short video", 24, {30, -28}, {340, 34}, {0.30f, 0.22f, 0.12f, 1});
    page->m_rewardedVideoButton = offer->getComponent<engine::RectTransform>();
    offer->setActive(false);

    // Play again, then home, share and the leaderboard.
    b.Button(root, "RepplayButton", "PLAY AGAIN", {0, -265}, {470, 124}, P::kGreen, P::kWhite, 48);
    b.Button(root, "HomeButton", "HOME", {-165, -420}, {140, 104}, P::kBlue, P::kWhite, 28);
    b.Button(root, "ShareButton", "SHARE", {0, -420}, {140, 104}, P::kPurple, P::kWhite, 28);
    b.Button(root, "LeaderboardButton", "RANK", {165, -420}, {140, 104}, P::kCoral, P::kWhite, 28);
}
