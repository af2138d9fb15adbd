// Tower motion: the ring order, spawning, the swing, game speed, sinking, the holder and taps.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameTestSupport.h"

namespace {

using engine::Vec3;
using game_test::TowerWorld;

// Drives a TheStack inside a TowerWorld frame by frame and checks how the tower, its holder and
// the swinging tile move. A tap is queued first and takes effect in the tick that follows, so the
// tests that place tiles pair each tap with one tick. Those tests also freeze the swing, which
// leaves the tile where the test put it. The rate tests run 60 frames, one second at the step
// below, and compare the change with a speed per second.
constexpr float kDt = 1.0f / 60.0f;

TEST(TowerMotion, SetUpTakesWidthAndHeightFromTheLastTile) {
    TowerWorld t(5, 0.8f, 0.15f);
    const TheStack& s = *t.stack;
    EXPECT_EQ(s.theStack.size(), 5u);
    // The ring starts at the last child, index 4 of five, which is also the tile that set-up
    // measures.
    EXPECT_EQ(s.m_nStackIndex, 4);
    EXPECT_EQ(s.m_nScoreCount, 0);
    EXPECT_FLOAT_EQ(s.BOUNDS_SIZE, 0.8f);
    EXPECT_FLOAT_EQ(s.STACK_MOVING_SPEED, 0.8f);
    EXPECT_FLOAT_EQ(s.ERROR_MARGIN, 0.8f * 0.015f);
    EXPECT_FLOAT_EQ(s.STACK_BOUNDS_GAIN, 0.8f * 0.075f);
    EXPECT_EQ(s.COMBO_START_GAIN, 3);
    EXPECT_FLOAT_EQ(s.m_fStackHeigh, 0.15f);
    EXPECT_EQ(s.m_vStackBounds, engine::Vec2(0.8f, 0.8f));
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(t.tower->child(i)->getComponent<Stack>(), nullptr);
    // Comparing the whole list also proves that set-up plays nothing besides the loop.
    EXPECT_EQ(t.music->calls, std::vector<std::string>{"play-loop"});
    EXPECT_EQ(TheStack::instance.get(), t.stack);
}

TEST(TowerMotion, TheHolderStartsOneRingLowAndRisesBackAtATenthPerFrame) {
    TowerWorld t(6, 1.0f, 0.1f);
    // Set-up put it 0.6 low; the frame's approach then covered a tenth of at most 1.0.
    EXPECT_NEAR(t.holder->position().y, -0.6f + 0.06f, 1e-5f);
    // From about -0.54 the next frame must cover a tenth of what is left, 0.054, so the step
    // shrinks as the holder nears its target.
    const float before = t.holder->position().y;
    t.app.tick();
    EXPECT_NEAR(t.holder->position().y - before, -before * 0.1f, 1e-5f);
    // Each frame leaves nine tenths of the gap. After 200 more frames the rest is far below the
    // tolerance.
    t.app.run(200);
    EXPECT_NEAR(t.holder->position().y, 0, 1e-4f);
}

TEST(TowerMotion, TheRingRunsDownFromTheLastChildAndWraps) {
    TowerWorld t(4);
    t.freezeSwing();
    t.stack->m_bStarted = true;
    // The starting index is recorded first, so six taps give seven entries. With four tiles the
    // ring wraps from 0 back to 3.
    std::vector<int> order{t.stack->m_nStackIndex};
    for (int i = 0; i < 6; ++i) {
        t.tap();
        t.app.tick();
        order.push_back(t.stack->m_nStackIndex);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0, 3, 2, 1}));
    EXPECT_EQ(t.stack->m_nScoreCount, 6);
    EXPECT_FALSE(t.stack->m_bDead);
}

TEST(TowerMotion, ANewTileStartsOneLevelUpAtTheTowersWidthWithItsColour) {
    TowerWorld t(4, 1.0f, 0.1f);
    t.freezeSwing();
    t.stack->m_bStarted = true;
    // On a tower of width 1 the tile now spans -0.25 to 0.75 and overlaps the tower from -0.25 to
    // 0.5. That leaves a width of 0.75 centred at 0.125, the two numbers checked below.
    t.offsetMovingTile(0.25f);
    t.tap();
    t.app.tick();
    engine::SceneNode* tile = t.moving();
    EXPECT_EQ(tile, t.tower->child(2));
    EXPECT_NEAR(tile->localPosition().y, 0.1f, 1e-6f);
    EXPECT_EQ(tile->localScale(), Vec3(0.75f, 0.1f, 1.0f));
    // The first tile swung on X, and each placed tile switches the axis.
    EXPECT_FALSE(t.stack->m_bIsMovingOnX);
    EXPECT_NEAR(tile->localPosition().x, 0.125f, 1e-6f) << "swings on Z through the placed tile's centre";
    EXPECT_EQ(t.stack->m_vLastTilePosition, t.tower->child(3)->localPosition());
    // The expected colours come from ColorMesh itself, run with the same palette and score 1. The
    // check therefore covers which score colours the tile, not the colour formula.
    TheStack probe;
    probe.m_gameColors = game_test::kPalette;
    probe.m_nScoreCount = 1;
    engine::MeshFilter expected(engine::unitCube());
    probe.ColorMesh(&expected);
    EXPECT_EQ(tile->getComponent<engine::MeshFilter>()->mesh().colors, expected.mesh().colors);
}

TEST(TowerMotion, SpawningAboveTheUpperLimitLowersTheHoldersTarget) {
    TowerWorld t(4, 1.0f, 0.1f);
    t.freezeSwing();
    t.stack->m_bStarted = true;
    t.app.run(200); // the holder has risen to the origin; the upper limit is at 0.05
    t.tap();
    t.app.tick(); // level 1 at 0.1: above the limit
    EXPECT_NEAR(t.stack->m_vDesiredPosition.y, -0.1f, 1e-4f);
    // With the marker at 5 the next level, at about 0.2, stays under the limit, so this spawn must
    // not lower the target by another tile height.
    t.above->setPosition({0, 5, 0});
    t.tap();
    t.app.tick();
    EXPECT_NEAR(t.stack->m_vDesiredPosition.y, -0.1f, 1e-4f) << "below the limit: the target stays";
}

TEST(TowerMotion, GameSpeedSwingRateAndSinkingFollowTheScoreUpToItsCap) {
    // The speed grows by 0.02 per point and stops at 0.5, reached at score 25. The row with 40
    // shows that it stays there.
    const struct {
        int score;
        float speed;
    } cases[] = {{0, 0}, {5, 0.1f}, {10, 0.2f}, {25, 0.5f}, {40, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        TowerWorld t(4, 1.0f, 0.1f);
        t.stack->m_nScoreCount = c.score;
        t.app.tick(); // the speed follows the score at the end of the frame
        EXPECT_FLOAT_EQ(t.stack->m_fGameSpeed, c.speed);
        // Both start values are read after the tick that set the speed, so the whole measured
        // second runs at one speed.
        const float phase = t.stack->m_fTileTransform;
        const float target = t.stack->m_vDesiredPosition.y;
        t.app.run(60);
        // Swing 2.5 rad/s at speed 0, 1.5 times that at the cap; the target sinks 1.5 x speed levels/s.
        EXPECT_NEAR(t.stack->m_fTileTransform - phase, 2.5f * (1 + c.speed), 1e-3f);
        // At the cap this is 1.5 x 0.5 x 0.1, a drop of 0.075 in one second. At score 0 the target
        // must not move.
        EXPECT_NEAR(t.stack->m_vDesiredPosition.y - target, -1.5f * c.speed * 0.1f, 1e-4f);
    }
}

TEST(TowerMotion, TheTileSwingsThroughTheFullWidthOnItsAxis) {
    TowerWorld t(4, 0.9f, 0.1f);
    // This coordinate is held on the axis that does not swing: Z here, and X once the axis is
    // switched below.
    t.stack->m_fSecondaryPosition = 0.2f;
    t.stack->m_fTileTransform = 3.14159265f / 2 - kDt * 2.5f; // the next frame reaches the crest
    t.app.tick();
    EXPECT_NEAR(t.moving()->localPosition().x, 0.9f, 1e-5f);
    EXPECT_NEAR(t.moving()->localPosition().z, 0.2f, 1e-6f);
    t.stack->m_bIsMovingOnX = false;
    // One frame later the phase is at minus a quarter turn, where the sine is -1, so the tile
    // stands at the opposite end, -0.9.
    t.stack->m_fTileTransform = -3.14159265f / 2 - kDt * 2.5f;
    t.app.tick();
    EXPECT_NEAR(t.moving()->localPosition().z, -0.9f, 1e-5f);
    EXPECT_NEAR(t.moving()->localPosition().x, 0.2f, 1e-6f);
}

TEST(TowerMotion, TheHolderSpinsAtThirtyOneAndAQuarterDegreesPerSecond) {
    TowerWorld t;
    const float before = t.holder->eulerAngles().y;
    t.app.run(60);
    EXPECT_NEAR(t.holder->eulerAngles().y - before, 31.25f, 1e-2f);
}

TEST(TowerMotion, TapsDoNothingBeforeTheStartAndDropTilesFromTheFirstFrameAfter) {
    TowerWorld t;
    t.freezeSwing();
    t.tap();
    t.app.tick();
    EXPECT_EQ(t.stack->m_nScoreCount, 0) << "not started";
    t.stack->m_bStarted = true;
    t.tap();
    t.app.tick();
    EXPECT_EQ(t.stack->m_nScoreCount, 1) << "within the first second";
    engine::Input::injectKeyDown(engine::Key::Space);
    t.app.tick();
    // The key is released before the next frame, so that the touch below is the only input that
    // can raise the score.
    engine::Input::injectKeyUp(engine::Key::Space);
    EXPECT_EQ(t.stack->m_nScoreCount, 2) << "the space key taps on desktop";
    engine::Input::injectTouch(0, {100, 100}, engine::TouchPhase::Began);
    t.app.tick();
    // The end of the touch gets a frame of its own. The score is read after both frames, so a
    // release counted as a second tap would show up as 4.
    engine::Input::injectTouch(0, {100, 100}, engine::TouchPhase::Ended);
    t.app.tick();
    EXPECT_EQ(t.stack->m_nScoreCount, 3) << "a touch taps once";
}

TEST(TowerMotion, TheSinkCheckIsStrictAndWaitsForTheFirstSecond) {
    TowerWorld t;
    t.freezeSwing();
    t.holder->setLocalPosition(Vec3(0));
    t.stack->m_vDesiredPosition = Vec3(0); // a holder at rest: only the spin, which keeps Y
    t.stack->m_bStarted = true;
    // 70 frames take the run past its first second, so the sink check is active for everything
    // that follows.
    t.app.run(70);
    const float tileY = t.moving()->position().y;
    t.behide->setPosition({0, tileY, 0});
    t.app.run(30);
    // The comparison is exact on purpose: if the tile had drifted even slightly, the next check
    // would no longer test the case of equal heights.
    EXPECT_EQ(t.moving()->position().y, tileY);
    EXPECT_FALSE(t.stack->m_bDead) << "level with the marker is not below it";
    // The marker moves up by the smallest step a float can make, which is enough to put the tile
    // below it.
    t.behide->setPosition({0, std::nextafter(tileY, 1.0f), 0});
    t.app.tick();
    EXPECT_TRUE(t.stack->m_bDead);

    TowerWorld early;
    early.stack->m_bStarted = true;
    // At 50 the marker is far above the tile, so only the waiting time keeps the run alive. 55
    // frames are less than a second and 65 are more.
    early.behide->setPosition({0, 50, 0});
    early.app.run(55);
    EXPECT_FALSE(early.stack->m_bDead) << "no sink check in the first second";
    early.app.run(10);
    EXPECT_TRUE(early.stack->m_bDead);
}

} // namespace
