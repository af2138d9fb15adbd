// Placement: cuts on either side, the perfect margin, misses, regained width and its cap, combos.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/physics/Rigidbody.h"
#include "game/GameTestSupport.h"
#include "support/CaseName.h"

namespace {

using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;
using game_test::TowerWorld;
using SOUND = SoundManager::SOUND;

/// One drop with W = 1, tile height 0.1: ERROR_MARGIN 0.015, STACK_BOUNDS_GAIN 0.075.
struct Drop {
    const char* name;
    // True for a swing along X, false for Z. In each row the width on the other axis comes out
    // unchanged.
    bool onX;
    Vec3 last;    ///< the tile below
    float offset; ///< moving tile minus the tile below, along the swing axis
    // Component x is the width along X and y the width along Z, so a drop along Z changes y.
    Vec2 bounds;  ///< widths before the drop
    int combo;    ///< combo before the drop
    bool placed;  ///< PlaceTile's result
    // On a miss the swing axis holds the width minus the offset's size, which is zero or below:
    // 0.5 - 0.7 = -0.2.
    Vec2 boundsAfter;
    // A cut centres the tile on the overlap, half the offset from the tile below: 0 + 0.3 / 2 =
    // 0.15. A gain shifts it by half the added width: 0.2 - 0.075 / 2 = 0.1625. A miss leaves it
    // at last plus offset.
    float placedAt;             ///< the tile's coordinate on the swing axis afterwards
    // Measured in the tower's local space. With width 1 and offset 0.3 the dropped tile spans -0.2
    // to 0.8 and the tile below ends at 0.5, so the piece runs from 0.5 to 0.8: centre 0.65, size
    // 0.3.
    std::optional<Vec2> rubble; ///< rubble centre and size along the swing axis
    // One more than before on a perfect drop, zero after a cut or a miss.
    int comboAfter;
    SOUND sound;
    bool gainText;
    // Equal to the new combo on a perfect drop, zero otherwise.
    int rings;
};

// One drop per row reads as a table.
// clang-format off
const Drop kDrops[] = {
    // Cuts: the overlap stays, the overhang falls; the other axis keeps its width.
    {"cut on the positive side", true, {0, 0, 0}, 0.3f, {1, 1}, 2, true, {0.7f, 1}, 0.15f, Vec2{0.65f, 0.3f}, 0,
     SoundManager::WRONG, false, 0},
    {"cut on the negative side, along Z", false, {0.2f, 0, 0.1f}, -0.3f, {1, 0.8f}, 0, true, {1, 0.5f}, -0.05f,
     Vec2{-0.45f, 0.3f}, 0, SoundManager::WRONG, false, 0},
    {"just over the margin cuts", true, {0, 0, 0}, 0.0151f, {1, 1}, 1, true, {0.9849f, 1}, 0.00755f,
     Vec2{0.50755f, 0.0151f}, 0, SoundManager::WRONG, false, 0},
    // Perfect drops snap onto the tile below.
    {"exactly the margin is perfect", true, {0, 0, 0}, 0.015f, {1, 1}, 0, true, {1, 1}, 0, std::nullopt, 1,
     SoundManager::RIGHT_STEP01, false, 1},
    {"second perfect drop", false, {0.3f, 0, -0.2f}, -0.01f, {0.6f, 0.6f}, 1, true, {0.6f, 0.6f}, -0.2f, std::nullopt,
     2, SoundManager::RIGHT_STEP02, false, 2},
    {"third perfect drop, still no gain", true, {0.3f, 0, 0}, 0.0f, {0.6f, 0.6f}, 2, true, {0.6f, 0.6f}, 0.3f,
     std::nullopt, 3, SoundManager::RIGHT_STEP03, false, 3},
    // From the fourth on the width grows towards the tower axis, the outer edge flush.
    {"fourth perfect drop regains width", true, {0.2f, 0, 0}, 0.0f, {0.8f, 0.8f}, 3, true, {0.875f, 0.8f}, 0.1625f,
     std::nullopt, 4, SoundManager::EXTRASIZE, true, 4},
    {"growth towards +X from a tile left of the axis", true, {-0.1f, 0, 0}, 0.01f, {0.5f, 0.9f}, 6, true,
     {0.575f, 0.9f}, -0.0625f, std::nullopt, 7, SoundManager::EXTRASIZE, true, 7},
    {"growth on the positive side from the axis itself", false, {0, 0, 0}, 0.0f, {0.9f, 0.5f}, 3, true, {0.9f, 0.575f},
     0.0375f, std::nullopt, 4, SoundManager::EXTRASIZE, true, 4},
    {"growth is capped at full width", true, {-0.1f, 0, 0}, 0.0f, {0.95f, 0.9f}, 5, true, {1, 0.9f}, -0.075f,
     std::nullopt, 6, SoundManager::EXTRASIZE, true, 6},
    {"full width already: no gain, step three sound", false, {0.1f, 0, 0.2f}, 0.0f, {0.7f, 1}, 9, true, {0.7f, 1},
     0.2f, std::nullopt, 10, SoundManager::RIGHT_STEP03, false, 10},
    // Misses: nothing moves, no rubble.
    {"an offset equal to the width is a miss", true, {0, 0, 0}, 1.0f, {1, 1}, 4, false, {0, 1}, 1.0f, std::nullopt, 0,
     SoundManager::WRONG, false, 0},
    {"an offset beyond the width is a miss", false, {0, 0, 0.1f}, -0.7f, {1, 0.5f}, 0, false, {1, -0.2f}, -0.6f,
     std::nullopt, 0, SoundManager::WRONG, false, 0},
};
// clang-format on

class PlaceTileTest : public ::testing::TestWithParam<Drop> {};

// PlaceTile is called directly, with no tap and no frame in between, so the state it judges by is
// set by hand first. The checks shared by all rows come before the branch for a miss; those after
// it hold only for a placed tile.
TEST_P(PlaceTileTest, CutsSnapsOrMisses) {
    const Drop& drop = GetParam();
    TowerWorld t;
    TheStack& s = *t.stack;
    const int axis = drop.onX ? 0 : 2;
    const int cross = drop.onX ? 2 : 0;
    // Four levels of height 0.1 agree with the start height of 0.4 below.
    s.m_nScoreCount = 4;
    s.m_bIsMovingOnX = drop.onX;
    s.m_vLastTilePosition = drop.last;
    s.m_vStackBounds = drop.bounds;
    s.m_nCombo = drop.combo;
    SceneNode* tile = t.moving();
    // The Z width sits in bounds.y but belongs in the scale's third component.
    tile->setLocalScale({drop.bounds.x, 0.1f, drop.bounds.y});
    Vec3 start(0, 0.4f, 0);
    start[axis] = drop.last[axis] + drop.offset;
    // Lined up with the tile below on the other axis, so the row's offset is the only
    // misalignment.
    start[cross] = drop.last[cross];
    tile->setLocalPosition(start);
    // A copy taken before the drop: a cut rewrites the tile's scale, yet the rubble is expected to
    // keep the old width across the swing.
    const Vec3 startScale = tile->localScale();

    ASSERT_EQ(s.PlaceTile(), drop.placed);

    EXPECT_NEAR(s.m_vStackBounds.x, drop.boundsAfter.x, 1e-5f);
    EXPECT_NEAR(s.m_vStackBounds.y, drop.boundsAfter.y, 1e-5f);
    EXPECT_EQ(s.m_nCombo, drop.comboAfter);
    EXPECT_EQ(t.sounds->last(), drop.sound);
    // Fatal on a mismatch, because back() below needs a non-empty list.
    ASSERT_EQ(t.popup->texts.size(), drop.gainText ? 1u : 0u);
    if (drop.gainText) {
        EXPECT_EQ(t.popup->texts.back(), "Gain Size");
    }
    // A ring node may stand for several rings in a row, so a combo of 10 is checked by the sum of
    // rings left, while the number of nodes only has an upper limit.
    EXPECT_EQ(t.ringsShown(), static_cast<std::size_t>(drop.rings));
    EXPECT_LE(t.liveRings(), static_cast<std::size_t>(TheStack::RING_NODES_PER_DROP));

    const Vec3 at = tile->localPosition();
    EXPECT_NEAR(at[axis], drop.placedAt, 1e-5f);
    // A miss returns early: the swing axis has not flipped and the tile keeps its place and scale,
    // so the checks further down would not apply.
    if (!drop.placed) {
        EXPECT_EQ(tile->localScale(), startScale) << "a miss leaves the tile as it was";
        EXPECT_EQ(at, start);
        EXPECT_TRUE(t.rubble().empty());
        EXPECT_EQ(s.m_bIsMovingOnX, drop.onX);
        return;
    }
    EXPECT_NEAR(at.y, 0.4f, 1e-6f);
    EXPECT_NEAR(at[cross], drop.last[cross], 1e-6f);
    EXPECT_NEAR(tile->localScale().x, drop.boundsAfter.x, 1e-5f);
    EXPECT_NEAR(tile->localScale().z, drop.boundsAfter.y, 1e-5f);
    EXPECT_EQ(s.m_bIsMovingOnX, !drop.onX) << "the next tile swings on the other axis";
    EXPECT_NEAR(s.m_fSecondaryPosition, at[axis], 1e-6f) << "along the line through the placed tile";

    const auto rubble = t.rubble();
    // Has to stop the test on a mismatch, since front() on an empty vector is undefined.
    ASSERT_EQ(rubble.size(), drop.rubble ? 1u : 0u);
    if (!drop.rubble) return;
    SceneNode* piece = rubble.front();
    EXPECT_EQ(piece->parent(), nullptr) << "let go of the tower";
    EXPECT_NE(piece->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NEAR(piece->localScale()[axis], drop.rubble->y, 1e-5f);
    EXPECT_NEAR(piece->localScale().y, 0.1f, 1e-6f);
    EXPECT_NEAR(piece->localScale()[cross], startScale[cross], 1e-6f);
    // The piece differs from the dropped tile's start only along the swing axis; height and cross
    // coordinate carry over.
    Vec3 centre = start;
    centre[axis] = drop.rubble->x;
    // The rubble is a root node with a world position, so the expected centre must be taken from
    // tower space to world space before the two are compared.
    const Vec3 expected = t.tower->transformPoint(centre);
    EXPECT_NEAR(glm::distance(piece->position(), expected), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drops, PlaceTileTest, ::testing::ValuesIn(kDrops), test::CaseName());

// Starts from a combo of 5, where a perfect drop would regain width at once, to show that one cut
// takes that away until the fourth perfect drop.
TEST(PlaceTile, ACutResetsTheComboSoTheNextPerfectDropStartsOver) {
    TowerWorld t;
    TheStack& s = *t.stack;
    s.m_nCombo = 5;
    s.m_vStackBounds = {0.8f, 0.8f};
    t.offsetMovingTile(0.1f);
    ASSERT_TRUE(s.PlaceTile());
    EXPECT_EQ(s.m_nCombo, 0);

    // Three perfect drops only snap again; the fourth regains width.
    const SOUND sounds[] = {SoundManager::RIGHT_STEP01, SoundManager::RIGHT_STEP02,
                            SoundManager::RIGHT_STEP03, SoundManager::EXTRASIZE};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The moving tile is still the one just placed, as PlaceTile does not select the next.
        // Making its position the reference lets the same node serve as the following drop with
        // zero offset.
        s.m_vLastTilePosition = t.moving()->localPosition();
        t.offsetMovingTile(0);
        ASSERT_TRUE(s.PlaceTile());
        EXPECT_EQ(t.sounds->last(), sounds[i]);
    }
    // The swing axis flips after each placement: the cut falls on X (0.8 - 0.1 = 0.7), the perfect
    // drops on Z, X, Z and X. The fourth is therefore on X and gives 0.7 + 0.075 = 0.775.
    EXPECT_NEAR(s.m_vStackBounds.x, 0.775f, 1e-5f) << "regained on X";
    EXPECT_NEAR(s.m_vStackBounds.y, 0.8f, 1e-5f) << "Z was never cut nor regained";
}

// Nothing has been placed yet, so the origin plays the part of the tile below. At -0.25 the tile
// spans -0.75 to 0.25, of which -0.5 to 0.25 overlaps: width 0.75, centre -0.125.
TEST(PlaceTile, TheFirstDropOfARunIsJudgedAgainstTheOrigin) {
    TowerWorld t;
    TheStack& s = *t.stack;
    EXPECT_EQ(s.m_vLastTilePosition, Vec3(0));
    EXPECT_TRUE(s.m_bIsMovingOnX);
    EXPECT_EQ(t.moving()->localPosition().z, 0) << "the first tile swings along X with Z = 0";
    t.moving()->setLocalPosition({-0.25f, 0, 0});
    ASSERT_TRUE(s.PlaceTile());
    EXPECT_NEAR(s.m_vStackBounds.x, 0.75f, 1e-6f);
    EXPECT_NEAR(t.moving()->localPosition().x, -0.125f, 1e-6f);
    ASSERT_EQ(t.rubble().size(), 1u);
    // Converted back from world to tower space. The piece covers -0.75 to -0.5, hence the centre
    // at -0.625.
    EXPECT_NEAR(t.tower->inverseTransformPoint(t.rubble()[0]->position()).x, -0.625f, 1e-5f);
}

} // namespace
