// The leaderboard screen: the top scores of the board, the player's best picked out.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/games/LeaderboardView.h"
#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class RectTransform;
class UiImage;
class UiText;
} // namespace engine

/// One line of the table, authored in the template.
struct UILeaderboardRow {
    engine::Ref<engine::RectTransform> m_root;
    engine::Ref<engine::UiImage> m_face;
    engine::Ref<engine::UiText> m_rankText;
    engine::Ref<engine::UiText> m_nameText;
    engine::Ref<engine::UiText> m_scoreText;
};

/// Opened by the games service over whatever page is showing, outside the menu stack, so the page
/// below (the lose page) keeps its state and is there again when this one closes. Modal; closes
/// with "BackButton", a tap on the backdrop or the back key. The table lists the view's top
/// entries best first; the player's row is drawn in gold. On this machine's board a player below
/// the table gets the extra line under it with their rank. On the shared online board the title
/// says where the player stands among everyone ("YOU #1,234 of 56,789"), a player below the top
/// sees the first rows, a gap and the rows around their own, and the page says so while the board
/// is on its way and when it cannot be had.
class UILeaderboardMenu : public engine::Behaviour<UILeaderboardMenu, UIPage> {
public:
    static inline engine::Ref<UILeaderboardMenu> instance;

    std::vector<UILeaderboardRow> m_rows;
    UILeaderboardRow m_playerRow;            ///< the player, when not among m_rows
    engine::Ref<engine::UiText> m_gapText;   ///< between the table and the player's line
    engine::Ref<engine::UiText> m_emptyText; ///< shown while the board has no scores, is loading or offline
    engine::Ref<engine::UiText> m_subtitleText; ///< "YOUR RANK  #3"

    void awake() override;
    void update() override;
    void OnButtonClicked(engine::Button* button) override;

    /// Fills the table and brings the page to the front.
    void ShowLeaderboard(const engine::LeaderboardView& view);
    void Close();

    /// The row drawn as the player's (index into m_rows), or -1; m_rows.size() for the extra line.
    int HighlightedRow() const { return m_nHighlighted; }
    /// "1,234": thousands set apart, as the online board counts its players.
    static std::string Grouped(std::int64_t n);
    static constexpr const char* kLoadingText = "LOADING...";
    static constexpr const char* kOfflineText = "Offline \u2014 your best will be sent when you are back";
    /// Rows with an entry, in screen order.
    int FilledRows() const { return m_nFilled; }
    const engine::LeaderboardView& View() const { return m_view; }
    int TimesShown() const { return m_nShown; }

private:
    static void Fill(UILeaderboardRow& row, const engine::LeaderboardEntry* entry, bool highlighted);
    /// The rows of the shared board for a player below its top: the first ones, the gap in the
    /// place of one row, the rows around the player's.
    void FillAround(const engine::LeaderboardView& view);
    void ShowNotice(const std::string& text);
    void ShowOnline(const engine::LeaderboardView& view);
    /// Counts the showing and brings the page to the front unless it is there already.
    void Bring();

    engine::LeaderboardView m_view;
    int m_nHighlighted = -1;
    int m_nFilled = 0;
    int m_nShown = 0;
    float m_fGapY = 0; ///< where the template put the gap label (under the table)
    bool m_bGapPlaced = false;
};
