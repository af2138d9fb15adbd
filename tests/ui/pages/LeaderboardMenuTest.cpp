// The leaderboard page: the table in order, the player's row picked out, the ways back, and the
// lose page left as it was underneath.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PagesTestKit.h"
#include "engine/runtime/Input.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSoftwareRaster.h"
#include "scenes/SceneBackdrop.h"
#include "ui/pages/LeaderboardPageRelay.h"
#include "ui/pages/UILeaderboardMenu.h"

using namespace pagestest;

namespace {

// Shows made-up boards on the leaderboard page and checks the rows, the highlight, the ways of
// closing it and what stays of the lose page underneath. The builders give a row the score 100
// minus its rank, so expected texts can be worked out by hand. A view goes through the relay to
// the page, and 40 frames run before the checks. One test uses the relay with no page at all, and
// the last renders the UI to a picture and samples its pixels.
engine::LeaderboardEntry entry(int rank, const std::string& id, std::int64_t score) {
    return {rank, id, id == "me" ? "You" : "Player " + id, score};
}

/// `count` entries, best first; the player at `playerRank` (0: no score yet).
engine::LeaderboardView board(int count, int playerRank) {
    // board(5, 3) gives the ids 1, 2, me, 4, 5 with scores 99 down to 95, and sets the player to
    // rank 3 with 97. With playerRank 0 no row is "me" and the player field stays unset, which the
    // page shows as having no score yet.
    engine::LeaderboardView v;
    v.leaderboardId = "top";
    for (int i = 1; i <= count; ++i)
        v.top.push_back(entry(i, i == playerRank ? "me" : std::to_string(i), 100 - i));
    if (playerRank > 0) v.player = entry(playerRank, "me", 100 - playerRank);
    return v;
}

class LeaderboardMenuTest : public PagesTest {
protected:
    UILeaderboardMenu* leaderboard() { return page<UILeaderboardMenu>(); }
    void show(const engine::LeaderboardView& view) {
        relay.showLeaderboard(view);
        h.frames(40);
    }
    static std::string rowText(const UILeaderboardRow& row) {
        return text(row.m_rankText) + " " + text(row.m_nameText) + " " + text(row.m_scoreText);
    }
    // A null reference counts as hidden, so a row without a root fails a check for visibility and
    // doesn't crash the test.
    static bool active(const engine::Ref<engine::RectTransform>& rt) {
        return rt && rt->node()->activeSelf();
    }
    static engine::Rgba face(const UILeaderboardRow& row) { return row.m_face->color; }

    LeaderboardPageRelay relay;
};

TEST_F(LeaderboardMenuTest, TheTopScoresAreListedBestFirstWithThePlayersRowInGold) {
    show(board(5, 3));
    UILeaderboardMenu* page = leaderboard();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsEnabled());
    ASSERT_GE(page->m_rows.size(), 5u);
    EXPECT_EQ(page->FilledRows(), 5);
    EXPECT_EQ(rowText(page->m_rows[0]), "#1 PLAYER 1 99");
    EXPECT_EQ(rowText(page->m_rows[1]), "#2 PLAYER 2 98");
    EXPECT_EQ(rowText(page->m_rows[2]), "#3 YOU 97");
    EXPECT_EQ(rowText(page->m_rows[4]), "#5 PLAYER 5 95");
    EXPECT_FALSE(active(page->m_rows[5].m_root)) << "no entry, no row";
    // The highlight is a zero-based index into m_rows, so rank 3 is row 2.
    EXPECT_EQ(page->HighlightedRow(), 2);
    EXPECT_GT(face(page->m_rows[2]).r, 0.9f);
    EXPECT_GT(face(page->m_rows[2]).g, 0.6f) << "gold";
    EXPECT_LT(face(page->m_rows[1]).r, 0.5f) << "the others stay navy";
    EXPECT_FALSE(active(page->m_playerRow.m_root)) << "the player is in the table";
    EXPECT_EQ(text(page->m_subtitleText), "YOUR RANK  #3");
    EXPECT_FALSE(page->m_emptyText->node()->activeSelf());
}

TEST_F(LeaderboardMenuTest, APlayerBelowTheTableGetsTheirOwnLineUnderIt) {
    // Rank 0 keeps "me" out of the ten rows; the player is then set by hand at rank 14, so the
    // page has to find them outside the table.
    engine::LeaderboardView v = board(10, 0);
    v.player = entry(14, "me", 12);
    show(v);
    UILeaderboardMenu* page = leaderboard();
    EXPECT_EQ(page->FilledRows(), 10);
    // An index equal to the number of rows, one past the last, stands for the separate player
    // line. With no player at all the index is -1.
    EXPECT_EQ(page->HighlightedRow(), static_cast<int>(page->m_rows.size()));
    ASSERT_TRUE(active(page->m_playerRow.m_root));
    EXPECT_EQ(rowText(page->m_playerRow), "#14 YOU 12");
    EXPECT_GT(face(page->m_playerRow).r, 0.9f);
    EXPECT_TRUE(page->m_gapText->node()->activeSelf());
    EXPECT_EQ(text(page->m_subtitleText), "YOUR RANK  #14");
}

TEST_F(LeaderboardMenuTest, AnEmptyBoardSaysSo) {
    show(board(0, 0));
    UILeaderboardMenu* page = leaderboard();
    EXPECT_EQ(page->FilledRows(), 0);
    EXPECT_EQ(page->HighlightedRow(), -1);
    EXPECT_TRUE(page->m_emptyText->node()->activeSelf());
    EXPECT_EQ(text(page->m_subtitleText), "NO SCORE YET");
}

TEST_F(LeaderboardMenuTest, ShowingANewerBoardReplacesTheOldRows) {
    show(board(6, 6));
    // The second board fills fewer rows than the first, so the row at index 2 still holds an old
    // entry unless the page switches it off.
    show(board(2, 1));
    UILeaderboardMenu* page = leaderboard();
    EXPECT_EQ(page->FilledRows(), 2);
    EXPECT_FALSE(active(page->m_rows[2].m_root));
    EXPECT_EQ(page->HighlightedRow(), 0);
    EXPECT_LT(face(page->m_rows[1]).r, 0.5f) << "the old highlight is gone";
}

struct Closer {
    const char* name;
};

// The parameter picks the way of closing: "BackKey" and "DarkPanel" have their own branches, and
// any other value is taken as the name of a button on the leaderboard page.
class LeaderboardClosers : public LeaderboardMenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LeaderboardClosers, LeaveTheLosePageAsItWas) {
    open<UILoseMenu>();
    UILoseMenu* lose = page<UILoseMenu>();
    // Serves as a marker: if closing the leaderboard enabled the lose page afresh, the flag would
    // be false again at the end.
    lose->m_bRewaredVideoShown = true; // what its when-enabled hook would reset
    show(board(3, 2));
    ASSERT_TRUE(leaderboard()->IsEnabled());
    EXPECT_GT(leaderboard()->GetSortingOrder(), lose->GetSortingOrder()) << "in front";
    const std::string closer = GetParam();
    if (closer == "BackKey") {
        // The key stays down for a frame before it is released, so that the update has a chance to
        // see the press.
        engine::Input::injectKeyDown(engine::Key::Back);
        h.frames();
        engine::Input::injectKeyUp(engine::Key::Back);
    } else if (closer == "DarkPanel") {
        h.click(gametest::GameUiHarness::at({0, 600})); // above the card: the backdrop
    } else {
        tap(leaderboard(), closer);
    }
    // Closing disables the page first and fades it afterwards; the node goes inactive only when
    // the fade has ended, hence the frames before the checks.
    h.frames(40);
    EXPECT_FALSE(leaderboard()->IsEnabled());
    EXPECT_FALSE(leaderboard()->node()->activeSelf()) << "faded out";
    EXPECT_TRUE(lose->IsEnabled());
    EXPECT_TRUE(lose->m_bRewaredVideoShown) << "the lose page was never left";
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UILoseMenu)));
}

// The value becomes part of the test's name, so each one must be unique and hold just letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, LeaderboardClosers, ::testing::Values("BackButton", "DarkPanel", "BackKey"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LeaderboardMenuTest, WhileOpenItTakesTheTouchesMeantForThePageBelow) {
    open<UILoseMenu>();
    show(board(3, 2));
    // The tap looks up the button on the lose page but clicks a screen position, so whatever lies
    // in front there receives it. A replay would disable the lose page at once.
    tap(page<UILoseMenu>(), "RepplayButton"); // under the leaderboard
    h.frames(5);
    EXPECT_TRUE(page<UILoseMenu>()->IsEnabled()) << "no replay";
}

TEST(LeaderboardPageRelayTest, WithoutAPageTheScreenIsDroppedWithAWarning) {
    engine::World world;
    // The capture has to exist before the relay is called, or the warning would be missed.
    engine::LogCapture log;
    LeaderboardPageRelay relay;
    relay.showLeaderboard(board(1, 1));
    EXPECT_TRUE(log.contains("No leaderboard page to show the leaderboard on", engine::LogLevel::Warning));
}

TEST_F(LeaderboardMenuTest, ScreenshotShowsTheTableAndTheGoldRow) {
    SceneBackdrop::AddCanvas(h.world, h.world.activeScene(), "Backdrop");
    show(board(8, 4));
    h.frames(30);
    engine::UiTexture shot(engine::Screen::width(), engine::Screen::height());
    engine::UiSoftwareRaster::render(h.ui.drawList(), shot);
    // The variable chooses where the picture is kept; without it the file goes to the system's
    // temporary folder.
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto path = std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
                      "leaderboard_page.png";
    ASSERT_TRUE(engine::UiSoftwareRaster::savePng(shot, path.string())) << path;

    // Screen y = 640 - page y; rows start at page y 392 and are 66 apart; the fourth is gold.
    const engine::Rgba8 gold = shot.pixel(360 + 120, 640 - (392 - 3 * 66));
    EXPECT_GT(gold.r, 220);
    EXPECT_GT(gold.g, 150);
    EXPECT_LT(gold.b, 120) << "the player's row";
    // The second row is at page y 392 - 66 = 326, so screen y is 640 - 326 = 314. The gold one,
    // two rows further down, is at 640 - 194 = 446.
    const engine::Rgba8 navy = shot.pixel(360 + 120, 640 - (392 - 1 * 66));
    EXPECT_LT(navy.r, 90);
    EXPECT_GT(navy.b, navy.r + 30) << "another player's row";
    const engine::Rgba8 back = shot.pixel(360 + 60, 640 + 470); // beside the arrow
    EXPECT_GT(back.b, back.r + 60) << "the blue back button";
}

} // namespace
