// UILeaderboardMenuTemplate: the layout on the 720 x 1280 reference, clear of the banner strip.
#include "scenes/pages/UILeaderboardMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/kit/PagePalette.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "scenes/kit/UiIcons.h"
#include "ui/UIKeepAboveBanner.h"
#include "ui/pages/UILeaderboardMenu.h"

using engine::SceneNode;
using engine::TextAnchor;
using engine::Vec2;
using P = PagePalette;

namespace {

// Lays out a fixed table of ten rows, a gap mark and one extra row for the player, and hands
// pointers to the changeable parts to the page component. Build makes the page, then the card,
// then the table through BuildRow, which serves both kinds of row. Rows, gap mark and empty notice
// all start hidden and the rows hold no text, so the page shows a bare card until something fills
// and activates them.
constexpr float kFirstRowY = 392;
constexpr float kRowPitch = 66;
constexpr Vec2 kRowSize{600, 58};

UILeaderboardRow BuildRow(UiBuilder& b, SceneNode* parent, const std::string& name, float y) {
    UILeaderboardRow row;
    SceneNode* root = b.Rect(parent, name, {0, y}, kRowSize);
    row.m_root = root->getComponent<engine::RectTransform>();
    engine::UiImage* face = b.Image(root, "Face", {0, 0}, kRowSize, P::kCardEdge, b.RoundedSprite(18));
    face->raycastTarget = false;
    row.m_face = face;
    // The three columns share the 600 wide row without touching: rank spans -290 to -180, name
    // -170 to 130, score 140 to 290. Widening one means moving its neighbours.
    row.m_rankText =
        b.Label(root, "Rank", "", 30, {-235, 0}, {110, 52}, P::kWhite, true, TextAnchor::MiddleLeft);
    row.m_nameText =
        b.Label(root, "Name", "", 30, {-20, 0}, {300, 52}, P::kWhite, false, TextAnchor::MiddleLeft);
    row.m_nameText->setBestFit(12); // a long name in capitals still fits the row
    row.m_scoreText =
        b.Label(root, "Score", "", 32, {215, 0}, {150, 52}, P::kWhite, true, TextAnchor::MiddleRight);
    root->setActive(false);
    return row;
}

} // namespace

void UILeaderboardMenuTemplate::Build(engine::World& world, SceneNode& folder) {
    auto* page = PageTemplate::Create<UILeaderboardMenu>(world, folder, "LeaderboardPage", 1);
    PageTemplate::Cover(*page, P::kNight); // opened over the lose page: none of it may show through
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);
    SceneNode* root = page->node();

    b.Label(root, "Title", "LEADERBOARD", 64, {0, 545}, {680, 90}, P::kWhite, true);
    page->m_subtitleText = b.Label(root, "Subtitle", "", 32, {0, 482}, {600, 50}, P::kYellow, true);

    b.Panel(root, "Card", {0, 50}, {640, 800}, P::kCard, 36)->raycastTarget = false;
    // Centred on the root, so a row's y reads the same as the card's own offsets.
    SceneNode* table = b.Rect(root, "Table", {0, 0}, {640, 1280});
    // Rows go in from the top down, so m_rows[0] is Row1 at 392 and m_rows[9] is Row10 at 392 -
    // 594 = -202.
    for (int i = 0; i < kRows; ++i)
        page->m_rows.push_back(BuildRow(b, table, "Row" + std::to_string(i + 1),
                                        kFirstRowY - kRowPitch * static_cast<float>(i)));
    page->m_gapText =
        b.Label(table, "Gap", "...", 30, {0, kFirstRowY - kRowPitch * kRows + 16}, {200, 30}, P::kDusk, true);
    page->m_gapText->node()->setActive(false);
    // 10.55 pitches down gives about -304, so the row spans -333 to -275: under the gap mark,
    // which ends at -267, and above the card's bottom at -350.
    page->m_playerRow = BuildRow(b, table, "PlayerRow", kFirstRowY - kRowPitch * (kRows + 0.55f));
    page->m_emptyText =
        b.Paragraph(root, "EmptyText", "NO SCORES YET", 40, {0, 150}, {560, 140}, P::kMist, true);
    page->m_emptyText->node()->setActive(false);

    engine::Button* back =
        b.IconButton(root, "BackButton", UiIcons::Icon::Back, {0, -470}, {160, 104}, P::kBlue);
    // Lifted over a banner taller than the room under it (the standard banner of a wide screen).
    auto* keep = back->node()->addComponent<UIKeepAboveBanner>();
    keep->m_vBoxMin = {-80, -52 - 8}; // its shadow too
    keep->m_vBoxMax = {80, 52};
}

PageRegistration UILeaderboardMenuTemplate::Registration() {
    return PageAt<&UILeaderboardMenuTemplate::Build>(110);
}
