// UILeaderboardMenu: filling the rows, the highlight, closing.
#include "ui/pages/UILeaderboardMenu.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {

constexpr engine::Rgba kRowFace{0.16f, 0.20f, 0.38f, 0.92f};
// The player's row swaps both colours: dark text on this gold face, where the other rows have
// white text on dark blue.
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

// A null `entry` hides the whole row and leaves its old texts in place, which is harmless while it
// is inactive and overwritten at the next fill. Rows are reused between showings, so both colours
// are set each time; otherwise a former player row would stay gold.
void UILeaderboardMenu::Fill(UILeaderboardRow& row, const engine::LeaderboardEntry* entry, bool highlighted) {
    engine::RectTransform* root = row.m_root.get();
    if (!root) return;
    root->node()->setActive(entry != nullptr);
    if (!entry) return;
    const engine::Rgba text = highlighted ? kPlayerText : kText;
    if (engine::UiImage* face = row.m_face.get()) face->color = highlighted ? kPlayerFace : kRowFace;
    std::string rank = "#"; // appended, not "#" + string: GCC 12 reports a false -Wstringop-overflow there
    rank += Grouped(entry->rank);
    SetText(row.m_rankText, rank, text);
    SetText(row.m_nameText, UpperCase(entry->displayName), text);
    SetText(row.m_scoreText, std::to_string(entry->score), text);
}

// Puts a comma before each digit that has a multiple of three digits from itself to the end. For
// 1234 the size is 4, so at index 1 three digits remain and the result is "1,234". The sign is
// copied first and `i > sign` keeps a comma from following it: -123 stays "-123". Working on the
// text avoids negating the number, which would overflow for the smallest value.
std::string UILeaderboardMenu::Grouped(std::int64_t n) {
    const std::string digits = std::to_string(n);
    const std::size_t sign = digits[0] == '-' ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// An empty text hides the label, so callers clear an earlier notice by passing "".
void UILeaderboardMenu::ShowNotice(const std::string& text) {
    if (engine::UiText* empty = m_emptyText.get()) {
        empty->setText(text);
        empty->node()->setActive(!text.empty());
    }
}

// Requires `view.player` to be set, which ShowOnline checks before calling. It adds to the
// highlight and the fill count that ShowLeaderboard has already reset.
void UILeaderboardMenu::FillAround(const engine::LeaderboardView& view) {
    const std::size_t rows = m_rows.size();
    // Two rows are held back, one for the top of the board and one for the gap. With 10 rows and 5
    // entries around the player, `first` is 4: rows 0 to 3 show the top, row 4 stays free and rows
    // 5 to 9 take around[0] to around[4].
    const std::size_t around = std::min(view.around.size(), rows > 2 ? rows - 2 : 0);
    // The first rows, a free row for the gap, then the rows around the player's.
    const std::size_t first = rows - around - 1;
    const std::string& me = view.player->playerId;
    for (std::size_t i = 0; i < rows; ++i) {
        const engine::LeaderboardEntry* entry = nullptr;
        if (i < first && i < view.top.size()) entry = &view.top[i];
        if (i > first) entry = &view.around[i - first - 1];
        const bool mine = entry && entry->playerId == me;
        if (mine) m_nHighlighted = static_cast<int>(i);
        if (entry) ++m_nFilled;
        Fill(m_rows[i], entry, mine);
    }
    engine::UiText* gap = m_gapText.get();
    // With no rows at all the subtraction for `first` wraps to a huge value; this check returns
    // before it is used as an index.
    if (!gap || first >= rows) return;
    // The gap label takes the place of the free row; the local board's line puts it back.
    engine::RectTransform* free = m_rows[first].m_root.get();
    auto* rt = gap->node()->getComponent<engine::RectTransform>();
    if (free && rt) {
        // The template's height is saved only the first time, before the label is moved. Saving it
        // again later could record a moved position and lose the original.
        if (!m_bGapPlaced) m_fGapY = rt->anchoredPosition().y;
        m_bGapPlaced = true;
        rt->setAnchoredPosition({rt->anchoredPosition().x, free->anchoredPosition().y});
    }
    gap->node()->setActive(true);
}

// Common entry for both kinds of board. State left by the last view is cleared first, including
// the gap label's position, because the fill functions only add to it.
void UILeaderboardMenu::ShowLeaderboard(const engine::LeaderboardView& view) {
    // A view meant only for an open page is dropped here before anything changes, so a late answer
    // cannot reopen a page the viewer has closed.
    if (view.onlyIfShown && !IsEnabled()) return;
    m_view = view;
    m_nHighlighted = -1;
    m_nFilled = 0;
    if (engine::UiText* gap = m_gapText.get(); gap && m_bGapPlaced)
        if (auto* rt = gap->node()->getComponent<engine::RectTransform>())
            rt->setAnchoredPosition({rt->anchoredPosition().x, m_fGapY});
    if (view.online) {
        ShowOnline(view);
        return;
    }
    const std::string playerId = view.player ? view.player->playerId : std::string();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const engine::LeaderboardEntry* entry = i < view.top.size() ? &view.top[i] : nullptr;
        // An empty player id matches no row, so entries without an id are not taken for the
        // player's.
        const bool mine = entry && !playerId.empty() && entry->playerId == playerId;
        if (mine) m_nHighlighted = static_cast<int>(i);
        if (entry) ++m_nFilled;
        Fill(m_rows[i], entry, mine);
    }
    // The player below the table: their own line under it.
    const bool below = view.player && m_nHighlighted < 0;
    // This depends on the loop above having searched the table. With 10 rows and a player ranked
    // 14th, no row matches, the extra line is filled and the highlight becomes 10. That line is
    // not counted in `m_nFilled`.
    Fill(m_playerRow, below ? &*view.player : nullptr, true);
    if (below) m_nHighlighted = static_cast<int>(m_rows.size());
    if (engine::UiText* gap = m_gapText.get()) gap->node()->setActive(below);
    ShowNotice(view.top.empty() ? "NO SCORES YET" : "");
    // SetText always writes a colour, so the label's own is handed back to keep the one from the
    // template.
    SetText(m_subtitleText, view.player ? "YOUR RANK  #" + std::to_string(view.player->rank) : "NO SCORE YET",
            m_subtitleText ? m_subtitleText->color : kText);
    Bring();
}

void UILeaderboardMenu::Bring() {
    ++m_nShown;
    // Over everything, outside the menu stack: the page below stays as it is (already shown, a
    // board that arrives only fills it).
    if (IsEnabled()) return;
    // The sorting order is updated before the page is enabled, so it is already in place when the
    // page appears.
    UpdateSortingOrder();
    Enable(true);
}

void UILeaderboardMenu::ShowOnline(const engine::LeaderboardView& view) {
    using Status = engine::LeaderboardView::Status;
    const bool ready = view.status == Status::Ready;
    // The split layout needs a finished board, a known player and entries around them; in every
    // other case the plain list is used, with the gap label hidden.
    const bool below = ready && view.player && !view.around.empty();
    if (below) {
        FillAround(view);
    } else {
        const std::string me = view.player ? view.player->playerId : std::string();
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            // Entries count only when the status is Ready. While loading or offline each row gets
            // null and is hidden, leaving the notice to explain the empty table.
            const engine::LeaderboardEntry* entry = ready && i < view.top.size() ? &view.top[i] : nullptr;
            const bool mine = entry && !me.empty() && entry->playerId == me;
            if (mine) m_nHighlighted = static_cast<int>(i);
            if (entry) ++m_nFilled;
            Fill(m_rows[i], entry, mine);
        }
        if (engine::UiText* gap = m_gapText.get()) gap->node()->setActive(false);
    }
    // The online board has no extra line under the table, so one left over from a local view is
    // hidden.
    Fill(m_playerRow, nullptr, false);
    ShowNotice(view.status == Status::Loading   ? kLoadingText
               : view.status == Status::Offline ? kOfflineText
               : view.top.empty()               ? "NO SCORES YET"
                                                : "");
    std::string standing = view.status == Status::Offline   ? "OFFLINE"
                           : view.status == Status::Loading ? ""
                                                            : "NO SCORE YET";
    // Replaces the default line once the rank is known: rank 1234 of 56789 reads "YOU #1,234 of
    // 56,789". A finished board without the player keeps "NO SCORE YET".
    if (ready && view.player) {
        standing = "YOU #"; // appended: see Fill
        standing += Grouped(view.player->rank);
        standing += " of ";
        standing += Grouped(view.total);
    }
    SetText(m_subtitleText, standing, m_subtitleText ? m_subtitleText->color : kText);
    Bring();
}

// Leaves the stored view, rows and counters as they are; the next ShowLeaderboard resets what it
// needs.
void UILeaderboardMenu::Close() {
    click();
    Enable(false);
}

void UILeaderboardMenu::update() {
    UIPage::update();
    // The enabled check keeps the back key from playing the click and closing again when the page
    // is not showing.
    if (engine::Input::getKeyDown(engine::Key::Back) && IsEnabled()) Close();
}

void UILeaderboardMenu::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string& name = button->node()->name();
    if (name == "BackButton" || name == "DarkPanel") Close();
}
