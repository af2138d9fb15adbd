// The run's rules on their own: the cut/snap/miss decision, combo, coins, size gains, speed.
#include <gtest/gtest.h>

#include "game/RunRules.h"
#include "support/CaseName.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Kind = Placement::Kind;
using Chime = Placement::Chime;

/// Rules for tiles 1 wide and 0.1 high: margin 0.015, regained width 0.075.
RunRules rulesFor(bool onX, Vec3 last, Vec2 bounds, int combo, int score = 4) {
    // Puts the rules straight into the middle of a run, without a world or earlier drops. Fields
    // not set here keep their defaults, among them the first price of 50 that the size gain tests
    // count on.
    RunRules rules;
    rules.FitTileWidth(1.0f);
    rules.m_fStackHeigh = 0.1f;
    rules.m_bIsMovingOnX = onX;
    rules.m_vLastTilePosition = last;
    rules.m_vStackBounds = bounds;
    rules.m_nCombo = combo;
    // A score other than zero lets the drop test notice if Place either counts or clears it.
    rules.m_nScoreCount = score;
    return rules;
}

// One row: the state before a drop, where the tile is let go, and what Place must return and leave
// in the rules. A miss is checked for its widths, combo and counts, but not for a place.
struct DropCase {
    const char* name;
    bool onX;
    Vec3 last;   ///< the tile below
    Vec3 tile;   ///< the moving tile when dropped
    Vec2 bounds; ///< widths before
    int combo;   ///< combo before
    Kind kind;
    // The perfect drops of a combo step through three chimes. Gain takes over when at least three
    // came before and there is width left to regain; at full width a combo of 5 still gives Step3.
    Chime chime;
    // Only the width on the swing axis changes. A cut takes the offset off it, 0.8 - 0.3 = 0.5 in
    // the Z row, and a miss leaves 0 there.
    Vec2 boundsAfter;
    // A cut centres the tile halfway between its own place and the tile below on the swing axis,
    // and takes the other axis from the tile below. A regained 0.075 moves the centre by half of
    // it towards the axis, 0.2 to 0.1625.
    Vec3 placedAt;   ///< the tile's place afterwards (placed drops)
    // The piece lies just outside the kept part. In the first row the kept 0.7 is centred at 0.15
    // and ends at 0.5, so a piece 0.3 wide has its centre at 0.65. Its cross coordinate stays that
    // of the dropped tile, here 0.2.
    Vec3 rubbleAt;   ///< the cut-off piece (cuts)
    Vec3 rubbleSize; ///< zero when nothing is cut off
    // A perfect drop shows as many rings as the combo it reaches and pays one coin more. A cut
    // shows none and pays 1; a miss pays nothing.
    int rings;
    int coins;
    int comboAfter;
};

// clang-format off
const DropCase kDropCases[] = {
    {"a cut keeps the overlap and drops the overhang", true, {0, 0, 0}, {0.3f, 0.4f, 0.2f}, {1, 1}, 2,
     Kind::Cut, Chime::Cut, {0.7f, 1}, {0.15f, 0.4f, 0}, {0.65f, 0.4f, 0.2f}, {0.3f, 0.1f, 1}, 0, 1, 0},
    {"a cut along Z on the negative side", false, {0.2f, 0, 0.1f}, {0.2f, 0.4f, -0.2f}, {1, 0.8f}, 0,
     Kind::Cut, Chime::Cut, {1, 0.5f}, {0.2f, 0.4f, -0.05f}, {0.2f, 0.4f, -0.45f}, {1, 0.1f, 0.3f}, 0, 1, 0},
    {"an offset of exactly the margin snaps", true, {0, 0, 0}, {0.015f, 0.4f, 0}, {1, 1}, 0,
     Kind::Snapped, Chime::Step1, {1, 1}, {0, 0.4f, 0}, {0, 0, 0}, {0, 0, 0}, 1, 2, 1},
    {"the second perfect drop", true, {0.3f, 0, 0}, {0.3f, 0.4f, 0}, {0.6f, 0.6f}, 1,
     Kind::Snapped, Chime::Step2, {0.6f, 0.6f}, {0.3f, 0.4f, 0}, {0, 0, 0}, {0, 0, 0}, 2, 3, 2},
    {"the third and later perfect drops at full width", true, {0, 0, 0}, {0, 0.4f, 0}, {1, 1}, 5,
     Kind::Snapped, Chime::Step3, {1, 1}, {0, 0.4f, 0}, {0, 0, 0}, {0, 0, 0}, 6, 7, 6},
    {"a long combo regains width towards the axis", true, {0.2f, 0, 0}, {0.2f, 0.4f, 0}, {0.8f, 0.8f}, 3,
     Kind::Snapped, Chime::Gain, {0.875f, 0.8f}, {0.1625f, 0.4f, 0}, {0, 0, 0}, {0, 0, 0}, 4, 5, 4},
    {"regained width is capped at full", false, {0, 0, 0}, {0, 0.4f, 0}, {1, 0.95f}, 4,
     Kind::Snapped, Chime::Gain, {1, 1}, {0, 0.4f, 0.025f}, {0, 0, 0}, {0, 0, 0}, 5, 6, 5},
    {"an offset of the whole width misses", true, {0, 0, 0}, {0.5f, 0.4f, 0}, {0.5f, 1}, 3,
     Kind::Miss, Chime::Cut, {0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},
};
// clang-format on

class RunRulesDrop : public ::testing::TestWithParam<DropCase> {};

// Compares each axis within a tolerance, since sums of values such as 0.1 and 0.3 are not exact in
// float, and reports the axis that differs.
void expectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_P(RunRulesDrop, DecidesWhatTheDropComesTo) {
    const DropCase& c = GetParam();
    RunRules rules = rulesFor(c.onX, c.last, c.bounds, c.combo);
    // Place returns the outcome and also changes the rules it is called on, so the checks below
    // read both the result and the rules.
    const Placement drop = rules.Place(c.tile);

    EXPECT_EQ(drop.kind, c.kind);
    EXPECT_EQ(drop.chime, c.chime);
    EXPECT_NEAR(rules.m_vStackBounds.x, c.boundsAfter.x, 1e-5f);
    EXPECT_NEAR(rules.m_vStackBounds.y, c.boundsAfter.y, 1e-5f);
    EXPECT_EQ(rules.m_nCombo, c.comboAfter);
    EXPECT_EQ(drop.rings, c.rings);
    EXPECT_EQ(drop.coins, c.coins);
    expectNear(drop.rubbleSize, c.rubbleSize);
    EXPECT_EQ(rules.m_nScoreCount, 4) << "the score is the caller's to count";
    // A miss has no placed tile, so the checks on its position, its resizing and the change of
    // axis do not apply.
    if (!drop.placed()) {
        EXPECT_EQ(rules.m_bIsMovingOnX, c.onX) << "a miss leaves the swing as it was";
        return;
    }
    expectNear(drop.tilePosition, c.placedAt);
    if (c.kind == Kind::Cut) expectNear(drop.rubblePosition, c.rubbleAt);
    // A cut and every drop of a long combo (even one with nothing left to gain) take the new width.
    EXPECT_EQ(drop.resized, c.kind == Kind::Cut || c.combo >= 3);
    // The next tile swings on the other axis through the placed tile's centre.
    EXPECT_EQ(rules.m_bIsMovingOnX, !c.onX);
    // After a drop on X the next tile swings on Z, so the coordinate it holds fixed is the placed
    // tile's X, and the other way round.
    EXPECT_FLOAT_EQ(rules.m_fSecondaryPosition, c.onX ? drop.tilePosition.x : drop.tilePosition.z);
}

INSTANTIATE_TEST_SUITE_P(Drops, RunRulesDrop, ::testing::ValuesIn(kDropCases), test::CaseName());

// Starts with a combo of 5, long enough to regain width, and breaks it with an offset of 0.1 that
// cuts X from 0.8 to 0.7. The four perfect drops then run on Z, X, Z and X, so the fourth meets an
// X that is still below full and can gain.
TEST(RunRules, ACutRestartsTheComboAndItsGain) {
    RunRules rules = rulesFor(true, {0, 0, 0}, {0.8f, 0.8f}, 5);
    EXPECT_EQ(rules.Place({0.1f, 0, 0}).kind, Kind::Cut);
    // Three perfect drops only snap again before the fourth regains width.
    for (Chime want : {Chime::Step1, Chime::Step2, Chime::Step3, Chime::Gain}) {
        const Vec3 tile = rules.m_vLastTilePosition; // dead on the tile below
        const Placement drop = rules.Place(tile);
        // The next round takes its tile's place from this field, so it must hold the tile just
        // placed; a regained width shifts that centre.
        rules.m_vLastTilePosition = drop.tilePosition;
        EXPECT_EQ(drop.chime, want);
    }
}

// One row: the top tile before a size gain, and its place and widths after it. The bounds hold X
// and Z, in that order, and the height of the tile never enters them.
struct RecuseCase {
    const char* name;
    Vec3 top;       ///< the top tile's place
    Vec3 topScale;  ///< and scale
    // The centre moves by half the gained width against the side it sits on: X from 0.3 to 0.6
    // takes 0.1 to -0.05, past the axis. A centre at exactly 0 moves towards the positive side, as
    // in the last row, where Z gains 0.1 and ends at 0.05.
    Vec3 widenedAt; ///< where it sits once widened
    Vec2 bounds;    ///< widths afterwards
};

// clang-format off
const RecuseCase kRecuseCases[] = {
    {"both axes double, growing towards the axis", {0.1f, 0.4f, -0.1f}, {0.3f, 0.1f, 0.4f}, {-0.05f, 0.4f, 0.1f}, {0.6f, 0.8f}},
    {"a full axis stays full, the narrow one doubles", {0, 0.4f, 0.2f}, {1, 0.1f, 0.3f}, {0, 0.4f, 0.05f}, {1, 0.6f}},
    {"doubling past full is capped", {-0.2f, 0.4f, 0}, {0.7f, 0.1f, 0.9f}, {-0.05f, 0.4f, 0.05f}, {1, 1}},
};
// clang-format on

class RunRulesRecuse : public ::testing::TestWithParam<RecuseCase> {};

TEST_P(RunRulesRecuse, WidensTheTopTile) {
    const RecuseCase& c = GetParam();
    RunRules rules = rulesFor(true, c.top, {c.topScale.x, c.topScale.z}, 0);
    ASSERT_TRUE(rules.RecuseWouldWiden() || c.topScale.x >= 1);
    // A balance equal to the first price of 50 is enough; the result is empty when nothing is
    // bought.
    const std::optional<Recuse> bought = rules.BuyRecuse(50, c.top, c.topScale);
    ASSERT_TRUE(bought);
    expectNear(bought->topPosition, c.widenedAt);
    EXPECT_NEAR(rules.m_vStackBounds.x, c.bounds.x, 1e-5f);
    EXPECT_NEAR(rules.m_vStackBounds.y, c.bounds.y, 1e-5f);
    // The next drop is measured against the widened tile, so the stored position must move with
    // it.
    expectNear(rules.m_vLastTilePosition, c.widenedAt);
    EXPECT_FLOAT_EQ(rules.m_fSecondaryPosition, c.widenedAt.z) << "swinging on X: the cross coordinate is Z";
}

INSTANTIATE_TEST_SUITE_P(Recuses, RunRulesRecuse, ::testing::ValuesIn(kRecuseCases), test::CaseName());

// The refused attempt comes first, to show that it neither raises the price nor touches the
// widths; the buys after it must therefore still begin at 50.
TEST(RunRules, EachSizeGainOfARunCostsFiftyMore) {
    RunRules rules = rulesFor(true, {0, 0, 0}, {0.4f, 0.4f}, 0);
    EXPECT_FALSE(rules.BuyRecuse(49, {0, 0, 0}, {0.4f, 0.1f, 0.4f})) << "one short buys nothing";
    EXPECT_EQ(rules.m_recusePrice, 50);
    EXPECT_NEAR(rules.m_vStackBounds.x, 0.4f, 1e-6f);
    for (int price : {50, 100, 150}) {
        // The same 0.2 wide top goes in each time, so the price is the only input that changes
        // between the buys.
        const std::optional<Recuse> bought = rules.BuyRecuse(price, {0, 0, 0}, {0.2f, 0.1f, 0.2f});
        ASSERT_TRUE(bought) << "exactly the price is enough";
        // The result carries the price just paid, while m_recusePrice already holds the next one.
        EXPECT_EQ(bought->price, price);
    }
    EXPECT_EQ(rules.m_recusePrice, 200);
}

// Each point adds 0.02: a score of 10 gives 0.2, and 25 reaches the cap of 0.5. At 400 the same
// slope would give 8, so that value shows the cap holding.
TEST(RunRules, TheGameSpeedGrowsToItsCapAtTwentyFive) {
    EXPECT_FLOAT_EQ(RunRules::GameSpeedAt(0), 0.0f);
    EXPECT_FLOAT_EQ(RunRules::GameSpeedAt(10), 0.2f);
    EXPECT_FLOAT_EQ(RunRules::GameSpeedAt(25), 0.5f);
    EXPECT_FLOAT_EQ(RunRules::GameSpeedAt(400), 0.5f);
}

} // namespace
