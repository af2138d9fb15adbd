// UILeaderboardMenu: filling the rows, the highlight, closing.
#include "ui/pages/UILeaderboardMenu.h"

#include "core/SoundManager.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {

constexpr engine::Rgba kRowFace{0.16f, 0.20f, 0.38f, 0.92f};
constexpr engine::Rgba kPlayerFace{1.0f, 0.76f, 0.29f, 1};
constexpr engine::Rgba kText{1, 1, 1, 1};
constexpr engine::Rgba kPlayerText{0.13f, 0.16f, 0.32f, 1};

void click() {
    if (SoundManager* sounds = SoundManager::instance) sounds->Click();
}

void SetText(const engine::Ref<engine::UiText>& label, const std::string& text, engine::Rgba colour) {
    if (engine::UiText* t = label.get()) {
        t->setText(text);
        t->color = colour;
    }
}

/// Names read as the board's other upper-case labels do ("YOU" among "PEXWOOD", "LOFTY"). Only
/// ASCII letters change: the bytes of other UTF-8 characters stay as they are.
std::string UpperCase(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

} // namespace

void UILeaderboardMenu::awake() {
    instance = this;
    UIPage::awake();
}

void UILeaderboardMenu::Fill(UILeaderboardRow& row, const engine::LeaderboardEntry* entry, bool highlighted) {
    engine::RectTransform* root = row.m_root.get();
    if (!root) return;
    root->node()->setActive(entry != nullptr);
    if (!entry) return;
    const engine::Rgba text = highlighted ? kPlayerText : kText;
    if (engine::UiImage* face = row.m_face.get()) face->color = highlighted ? kPlayerFace : kRowFace;
    std::string rank = "#"; // appended, not "#" + string: GCC 12 reports a false -Wstringop-overflow there
    rank += std::to_string(entry->rank);
    SetText(row.m_rankText, rank, text);
    SetText(row.m_nameText, UpperCase(entry->displayName), text);
    SetText(row.m_scoreText, std::to_string(entry->score), text);
}

void UILeaderboardMenu::ShowLeaderboard(const engine::LeaderboardView& view) {
    m_view = view;
    m_nHighlighted = -1;
    m_nFilled = 0;
    const std::string playerId = view.player ? view.player->playerId : std::string();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const engine::LeaderboardEntry* entry = i < view.top.size() ? &view.top[i] : nullptr;
        const bool mine = entry && !playerId.empty() && entry->playerId == playerId;
        if (mine) m_nHighlighted = static_cast<int>(i);
        if (entry) ++m_nFilled;
        Fill(m_rows[i], entry, mine);
    }
    // The player below the table: their own line under it.
    const bool below = view.player && m_nHighlighted < 0;
    Fill(m_playerRow, below ? &*view.player : nullptr, true);
    if (below) m_nHighlighted = static_cast<int>(m_rows.size());
    if (engine::UiText* gap = m_gapText.get()) gap->node()->setActive(below);
    if (engine::UiText* empty = m_emptyText.get()) empty->node()->setActive(view.top.empty());
    SetText(m_subtitleText, view.player ? "YOUR RANK  #" + std::to_string(view.player->rank) : "NO SCORE YET",
            m_subtitleText ? m_subtitleText->color : kText);
    ++m_nShown;
    // Over everything, outside the menu stack: the page below stays as it is.
    UpdateSortingOrder();
    Enable(true);
}

void UILeaderboardMenu::Close() {
    click();
    Enable(false);
}

void UILeaderboardMenu::update() {
    UIPage::update();
    if (engine::Input::getKeyDown(engine::Key::Back) && IsEnabled()) Close();
}

void UILeaderboardMenu::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string& name = button->node()->name();
    if (name == "BackButton" || name == "DarkPanel") Close();
}
