// The end of a run and the paid size gain: the lost tile falls, the best is kept, prices rise.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "core/UserStorage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiText.h"
#include "game/GameTestSupport.h"
#include "support/WithNumber.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game_test::TowerWorld;

// Board id spliced into the expected call text of both RunEnd tests, as "submit:" + id + "=5"; the
// recording service's calls are compared as whole strings, so id and score are checked together.
const std::string kBoard = Info::GamesServices::LEADERBOARD_TOP_SCORE;

// Five placed tiles bring the score to 5, then one tile is dropped clear of the tower. The stored
// best of 3 is lower than 5, so the end of the run has to replace it.
TEST(RunEnd, AMissDropsTheTileEndsTheRunAndKeepsTheBest) {
    TowerWorld t;
    t.prefs.setInt("TopScore", 3);
    // Without the swing a drop does not depend on how many frames have passed, so five taps place
    // five tiles.
    t.freezeSwing();
    t.stack->m_bStarted = true;
    for (int i = 0; i < 5; ++i) {
        // An injected tap is seen by the next frame, so each drop needs its own tap and tick.
        t.tap();
        t.app.tick();
    }
    ASSERT_EQ(t.stack->Score(), 5);
    // Taken before the miss, because the later checks follow this very tile, whatever the stack
    // does with its moving tile once the run is over.
    engine::SceneNode* lost = t.moving();
    // The tower is at most 1 wide, so an offset of 1.5 leaves no overlap and the drop is a miss,
    // not a cut.
    t.offsetMovingTile(1.5f);
    t.tap();
    t.app.tick();
    EXPECT_TRUE(t.stack->Dead());
    EXPECT_EQ(t.stack->Score(), 5);
    EXPECT_NE(lost->getComponent<engine::Rigidbody>(), nullptr) << "the tile falls";
    EXPECT_EQ(t.sounds->gameOvers, 1);
    ASSERT_FALSE(t.music->calls.empty());
    EXPECT_EQ(t.music->calls.back(), "stop");
    EXPECT_EQ(t.prefs.getInt("TopScore", 0), 5);
    ASSERT_FALSE(t.games.calls.empty());
    EXPECT_EQ(t.games.calls.back(), "submit:" + kBoard + "=5");

    // Ended: the tile no longer swings, taps do nothing, a second Lose changes nothing.
    const Vec3 at = lost->localPosition();
    // Ten frames give a leftover swing time to show. This world runs no physics, so the new
    // Rigidbody does not move the tile either and its position can be compared exactly.
    t.tap();
    t.app.run(10);
    EXPECT_EQ(lost->localPosition(), at);
    EXPECT_EQ(t.stack->Score(), 5);
    t.stack->Lose();
    EXPECT_EQ(t.sounds->gameOvers, 1);
}

// The run ends with a score of 0 against a best of 9, so a 9 in the prefs and in the submitted
// call can only come from the best, not from the run.
TEST(RunEnd, AScoreBelowTheBestLeavesTheBestAndStillReportsIt) {
    TowerWorld t;
    // Set in the storage object and not in the prefs; the check on TopScore below therefore also
    // shows that losing writes the best out.
    UserStorage::Instance()->m_leaderboards[UserStorage::TOP_SCORE] = 9; // the best read at launch
    t.stack->m_bStarted = true;
    t.stack->Lose();
    EXPECT_EQ(t.prefs.getInt("TopScore", 0), 9);
    ASSERT_FALSE(t.games.calls.empty());
    EXPECT_EQ(t.games.calls.back(), "submit:" + kBoard + "=9");
    EXPECT_EQ(UserStorage::Instance()->m_nRateRemainning, 9) << "one run closer to the rate prompt";
}

/// A tower cut to (0.6, 0.8) with its top tile placed, the HUD's rescue button in the lower left.
struct RescueWorld : TowerWorld {
    // The base constructor has already run the first frame. The two drops tap at (360, 640),
    // outside the button's zone, so they place tiles and leave the score at 2, which the tests
    // below use as their "nothing dropped" value.
    RescueWorld() {
        world.createNode("Hud")->addComponent<game_test::ButtonHud>();
        freezeSwing();
        stack->m_bStarted = true;
        // The overlap is the width less the offset, 1 - 0.4 = 0.6, and its centre lies half the
        // offset from the tile below, at 0.2.
        offsetMovingTile(0.4f); // X: 1 -> 0.6, placed at 0.2
        tap();
        app.tick();
        // The swing changes axis after a placed tile, so the same helper now shifts along Z.
        offsetMovingTile(-0.2f); // Z: 1 -> 0.8, placed at -0.1
        tap();
        app.tick();
    }
    void tapButton() {
        engine::Input::injectTap({50, 50});
        app.tick();
    }
};

TEST(Rescue, ABuyDoublesTheTopTowardsTheAxisAndCostsTheRisingPrice) {
    RescueWorld t;
    ASSERT_EQ(t.stack->m_vStackBounds, Vec2(0.6f, 0.8f));
    // Tiles are taken from the last child towards the first, so the tile placed just before the
    // moving one has the next higher index. With six tiles and two drops the index has not
    // wrapped, and adding 1 stays in range.
    engine::SceneNode* top = t.tower->child(t.stack->m_nStackIndex + 1);
    ASSERT_EQ(top->localPosition(), Vec3(0.2f, 0.1f, -0.1f));
    t.prefs.setInt(PrefKeys::COINS, 50);
    t.tapButton();
    EXPECT_EQ(t.stack->Score(), 2) << "no tile placed";
    EXPECT_EQ(t.stack->m_vStackBounds, Vec2(1.0f, 1.0f));
    // X grows by 0.4 towards -X (the tile sits at +0.2), Z by 0.2 towards +Z.
    EXPECT_NEAR(top->localPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(top->localPosition().z, 0.0f, 1e-6f);
    EXPECT_EQ(top->localScale(), Vec3(1, 0.1f, 1));
    // The waiting tile must widen along with the top, or the next drop would start narrower than
    // the tower.
    EXPECT_EQ(t.moving()->localScale(), Vec3(1, 0.1f, 1));
    // Offsets of later drops are measured from this position, so it has to follow the top tile
    // when widening shifts its centre.
    EXPECT_EQ(t.stack->m_vLastTilePosition, top->localPosition());
    EXPECT_EQ(t.prefs.getInt(PrefKeys::COINS, -1), 0) << "exactly the price leaves nothing";
    EXPECT_EQ(t.stack->m_recusePrice, 100);
    EXPECT_EQ(t.sounds->last(), SoundManager::EXTRASIZE);
    ASSERT_FALSE(t.popup->texts.empty());
    EXPECT_EQ(t.popup->texts.back(), "Gain Size");

    // At full size the button is greyed: its tap buys nothing and drops no tile either.
    t.tapButton();
    EXPECT_EQ(t.stack->Score(), 2);
    EXPECT_EQ(t.stack->m_recusePrice, 100);
}

// One coin below the first price of 50: the tap is answered with a click and a text, while coins,
// widths, price and score stay as they were.
TEST(Rescue, NotEnoughCoinsOnlyTellsSo) {
    RescueWorld t;
    t.prefs.setInt(PrefKeys::COINS, 49);
    t.tapButton();
    EXPECT_EQ(t.stack->Score(), 2);
    EXPECT_EQ(t.stack->m_vStackBounds, Vec2(0.6f, 0.8f));
    ASSERT_FALSE(t.popup->texts.empty());
    EXPECT_EQ(t.popup->texts.back(), "Not enough coins!!!");
    EXPECT_EQ(t.sounds->clicks, 1);
    EXPECT_EQ(t.prefs.getInt(PrefKeys::COINS, -1), 49);
    EXPECT_EQ(t.stack->m_recusePrice, 50);
}

// One row: balance and widths before a single tap on the button, and what must hold after it. The
// widths afterwards are compared only in rows that expect no dropped tile.
struct RescueCase {
    const char* name;
    int coins;
    Vec2 bounds; ///< tower width before the tap (the top tile has it too)
    Vec2 boundsAfter;
    int coinsAfter; ///< a dropped tile pays its coin at once here (no HUD coins to fly)
    int priceAfter;
    const char* popup; ///< "" for none
    int scoreAfter;    ///< 2: no tile placed; 3: the tap dropped a tile
};

class RescueTable : public ::testing::TestWithParam<RescueCase> {};

TEST_P(RescueTable, ATapOnTheButton) {
    const RescueCase& c = GetParam();
    RescueWorld t;
    auto* counter = t.world.createNode("CoinText")->addComponent<engine::UiText>();
    // The fixture sets no coin counter, so one is attached here to check its text after a buy.
    t.stack->m_coinText = counter;
    t.prefs.setInt(PrefKeys::COINS, c.coins);
    // A width is held both here and in the top tile's scale. Both are set from the row so the tap
    // starts from a consistent tower; the y of the bounds is the tile's Z.
    t.stack->m_vStackBounds = c.bounds;
    engine::SceneNode* top = t.tower->child(t.stack->m_nStackIndex + 1);
    top->setLocalScale({c.bounds.x, 0.1f, c.bounds.y});
    // Counted from here, so only clicks caused by the button tap are compared.
    const int clicks = t.sounds->clicks;
    t.tapButton();
    EXPECT_EQ(t.stack->Score(), c.scoreAfter);
    if (c.scoreAfter == 2) {
        EXPECT_NEAR(t.stack->m_vStackBounds.x, c.boundsAfter.x, 1e-6f);
        EXPECT_NEAR(t.stack->m_vStackBounds.y, c.boundsAfter.y, 1e-6f);
    }
    EXPECT_EQ(t.prefs.getInt(PrefKeys::COINS, -1), c.coinsAfter);
    EXPECT_EQ(t.stack->m_recusePrice, c.priceAfter);
    // An empty list stands for the row's "", so this also relies on the two drops of the set-up
    // showing no text.
    EXPECT_EQ(t.popup->texts.empty() ? std::string() : t.popup->texts.back(), c.popup);
    // The price starts at 50 and rises only with a buy, so a higher one marks the rows that
    // bought.
    const bool bought = c.priceAfter > 50;
    if (bought) {
        EXPECT_EQ(counter->text(), test::withNumber("x", c.coinsAfter)) << "the counter at once";
    }
    EXPECT_EQ(t.sounds->clicks - clicks, std::string(c.popup) == "Not enough coins!!!" ? 1 : 0);
}

// Widths double up to 1: 0.3 becomes 0.6, while 0.7 would be 1.4 and stops at 1. The largest int
// balance less 50 is 2147483597. The row names become test names, which googletest limits to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RescueTable,
    ::testing::Values(
        RescueCase{"ExactPriceLeavesNothing", 50, {0.6f, 0.8f}, {1.0f, 1.0f}, 0, 100, "Gain Size", 2},
        RescueCase{"OneShortOnlySaysSo", 49, {0.6f, 0.8f}, {0.6f, 0.8f}, 49, 50, "Not enough coins!!!", 2},
        RescueCase{"FullXNarrowZDoublesZOnly", 80, {1.0f, 0.3f}, {1.0f, 0.6f}, 30, 100, "Gain Size", 2},
        RescueCase{"DoublingIsCappedAtFullSize", 80, {0.7f, 0.9f}, {1.0f, 1.0f}, 30, 100, "Gain Size", 2},
        RescueCase{
            "AtFullSizeTheGreyedButtonSwallowsTheTap", 500, {1.0f, 1.0f}, {1.0f, 1.0f}, 500, 50, "", 2},
        // A damaged or edited file: a negative balance buys nothing and is not made worse.
        RescueCase{"ANegativeStoredBalanceCountsAsNone",
                   -500,
                   {0.6f, 0.8f},
                   {0.6f, 0.8f},
                   -500,
                   50,
                   "Not enough coins!!!",
                   2},
        RescueCase{"ABalanceAtTheTopOfTheRangeBuys",
                   2147483647,
                   {0.6f, 0.8f},
                   {1.0f, 1.0f},
                   2147483597,
                   100,
                   "Gain Size",
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

// Three buys cost 50 + 100 + 150 = 300 of the 1000 coins and leave the next price at 200. Z is
// narrowed again between buys, since a tower at full size sells nothing.
TEST(Rescue, PricesRiseByFiftyAndAFullAxisStaysFull) {
    RescueWorld t;
    t.prefs.setInt(PrefKeys::COINS, 1000);
    t.stack->m_vStackBounds = {1.0f, 0.3f};
    engine::SceneNode* top = t.tower->child(t.stack->m_nStackIndex + 1);
    top->setLocalScale({1.0f, 0.1f, 0.3f});
    const int prices[] = {50, 100, 150};
    // Z after each buy: 0.3 doubles to 0.6, 0.5 to exactly 1, and 0.9 is capped at 1.
    const float widths[] = {0.6f, 1.0f, 1.0f};
    int coins = 1000;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i == 2) { // narrow again on Z only
            t.stack->m_vStackBounds.y = 0.9f;
            top->setLocalScale({1.0f, 0.1f, 0.9f});
        }
        t.tapButton();
        coins -= prices[i];
        EXPECT_EQ(t.prefs.getInt(PrefKeys::COINS, -1), coins);
        EXPECT_FLOAT_EQ(t.stack->m_vStackBounds.x, 1.0f) << "a full axis stays full";
        EXPECT_FLOAT_EQ(t.stack->m_vStackBounds.y, widths[i]);
        // Narrows Z for the second buy, after the first one has been checked. The comma keeps both
        // the bounds and the scale under the one if.
        if (i == 0) t.stack->m_vStackBounds.y = 0.5f, top->setLocalScale({1.0f, 0.1f, 0.5f});
    }
    EXPECT_EQ(t.stack->m_recusePrice, 200);
}

} // namespace
