// The real game scene, headless: taps, perfect drops, cuts, rubble under Bullet, misses, sinking, the bot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "autoplay/AutoPlayer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Input.h"
#include "game/ComboEffect.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "scenes/IngameScene.h"
#include "support/GameHostFixture.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHudMenu.h"
#include "ui/pages/UILoseMenu.h"

namespace {

using engine::SceneNode;
using engine::Vec3;

/// The shipped game through its host (Bullet, the null renderer, 1/60 s frames), on the home page
/// over the risen tower.
struct IngameWorld : test_support::GameHostFixture {
    // A constructor cannot use ASSERT, which returns from the function, so a failed start is
    // recorded here and the test body still runs.
    IngameWorld() { EXPECT_TRUE(playUntilHome(240)); }

    SceneNode* tower() const { return stack().node(); }
    // This just queues the touch; the game reacts in the next tick, which is why the callers
    // follow it with one.
    void tap() { engine::Input::injectTap({360, 400}); }
    void startRun() {
        tap();
        tick();
    }
    /// Drops the moving tile `offset` from the tile below along its swing axis.
    void dropAt(float offset) {
        // The order counts: the tile is placed, the tap queued, and a single frame takes it while
        // the tile is still where it was put. An offset of 0.3 therefore cuts exactly 0.3 from a
        // tile of width 1.
        game_test::offsetMovingTile(stack(), offset);
        tap();
        tick();
    }
    std::vector<SceneNode*> rubble() {
        std::vector<SceneNode*> out;
        // Pieces already marked for destruction are left out, so a caught piece stops counting at
        // once. The pointers are raw: use them before the next tick, or hold a Ref.
        for (const auto& root : world().activeScene().roots())
            if (root->name() == "Rubble" && !root->isDestroyPending()) out.push_back(root.get());
        return out;
    }
};

TEST(IngameScene, TheFirstTapStartsTheRunWithoutDroppingATile) {
    IngameWorld g;
    EXPECT_FALSE(g.stack().m_bStarted);
    EXPECT_EQ(g.stack().theStack.size(), static_cast<std::size_t>(IngameScene::RING_TILES));
    EXPECT_NEAR(g.stack().BOUNDS_SIZE, IngameScene::TILE_WIDTH, 1e-6f);
    g.startRun();
    EXPECT_TRUE(g.stack().m_bStarted);
    EXPECT_EQ(g.stack().Score(), 0);
    g.tap();
    g.tick();
    EXPECT_EQ(g.stack().Score(), 1);
}

TEST(IngameScene, PerfectTapsRegainWidthFromTheFourthOn) {
    IngameWorld g;
    g.startRun();
    g.dropAt(0.3f); // cut on X: 1 -> 0.7, combo 0
    ASSERT_NEAR(g.stack().m_vStackBounds.x, 0.7f, 1e-5f);
    // Widths after each perfect drop. The first three only build the combo. The fourth swings on X
    // and gains 0.075, giving 0.775; the fifth swings on Z, already at its full 1.0, so nothing
    // changes; the sixth is on X again and reaches 0.85.
    const float x[] = {0.7f, 0.7f, 0.7f, 0.775f, 0.775f, 0.85f};
    const float z[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        g.dropAt(0);
        EXPECT_EQ(g.stack().m_nCombo, i + 1);
        EXPECT_NEAR(g.stack().m_vStackBounds.x, x[i], 1e-5f);
        // The bounds are a pair of horizontal widths, so their y holds the width along Z, not a
        // height.
        EXPECT_NEAR(g.stack().m_vStackBounds.y, z[i], 1e-5f);
        EXPECT_GE(g.world().findObjectsOfType<ComboEffect>().size(), static_cast<std::size_t>(1));
    }
    // One cut drop and six perfect ones: a cut scores the same single point.
    EXPECT_EQ(g.stack().Score(), 7);
    EXPECT_TRUE(g.rubble().empty() || g.rubble().size() == 1u) << "only the first drop was cut";
}

TEST(IngameScene, ACutMakesRubbleOfTheOverhangThatFallsUnderBulletAndIsCaught) {
    IngameWorld g;
    g.startRun();
    const engine::Mat4 towerPose = g.tower()->localToWorld(); // where the tower stands as the tap lands
    g.dropAt(0.3f);
    const auto pieces = g.rubble();
    ASSERT_EQ(pieces.size(), 1u);
    SceneNode* piece = pieces.front();
    const float h = IngameScene::TILE_HEIGHT;
    EXPECT_NEAR(piece->localScale().x, 0.3f, 1e-5f);
    EXPECT_NEAR(piece->localScale().y, h, 1e-6f);
    EXPECT_NEAR(piece->localScale().z, 1.0f, 1e-6f);
    // Shifted by 0.3, the tile spans -0.2 to 0.8 over one that ends at 0.5. The overhang runs from
    // 0.5 to 0.8: 0.3 wide, with its centre at 0.65. The saved pose turns that into world space,
    // as the tower moves on after the tap.
    const Vec3 expected = Vec3(towerPose * engine::Vec4(0.65f, 0, 0, 1));
    EXPECT_NEAR(glm::distance(piece->position(), expected), 0, 1e-4f);

    // The Ref turns empty when the node is destroyed, where the raw pointer would dangle; the loop
    // below ends on that.
    engine::Ref<SceneNode> watched = piece;
    const float startY = piece->position().y;
    g.run(30);
    ASSERT_TRUE(watched);
    EXPECT_LT(watched->position().y, startY - 0.8f) << "half a second of free fall drops about 1.2";
    int frames = 0;
    // The cap makes a piece that is never caught fail the test instead of hanging it.
    while (watched && frames < 600) {
        g.tick();
        ++frames;
    }
    EXPECT_FALSE(watched) << "the catcher removes it";
    EXPECT_LT(frames, 240);
}

TEST(IngameScene, AMissEndsTheRunAndTheLostTileFallsIntoTheCatcher) {
    IngameWorld g;
    g.startRun();
    g.dropAt(0);
    g.dropAt(0);
    // Taken before the drop, while this is still the moving tile.
    engine::Ref<SceneNode> lost = g.stack().MovingTile();
    // Tiles one wide, set one apart, touch at 0.5 and share nothing, so this is the smallest
    // offset that misses.
    g.dropAt(1.0f); // the whole width: no overlap
    EXPECT_TRUE(g.stack().Dead());
    EXPECT_EQ(g.stack().Score(), 2);
    // A miss cuts nothing: the whole tile gets a body and falls under its own name.
    EXPECT_TRUE(g.rubble().empty());
    ASSERT_TRUE(lost);
    EXPECT_NE(lost->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(g.prefs.getInt("TopScore", 0), 2);
    g.run(300);
    EXPECT_FALSE(lost) << "the lost tile reaches the catcher";
}

TEST(IngameScene, TheSinkCheckIsStrict) {
    IngameWorld g;
    g.startRun();
    g.run(70); // past the first second
    TheStack& s = g.stack();
    // With the holder already at its target there is no slide left to change the tile's height, so
    // the limit can be set against a Y that stays put.
    s.m_pHolder->setLocalPosition(s.m_vDesiredPosition); // at rest: only the spin, which keeps Y
    g.tick();
    const float tileY = s.MovingTile()->position().y;
    s.m_pBehideLimit->setPosition({0, tileY, 0});
    g.run(20);
    EXPECT_FALSE(s.Dead()) << "level with the fail line";
    // The next float above tileY is the smallest possible step. Together with the equal case
    // before it, this pins the comparison to "below", not "below or level".
    s.m_pBehideLimit->setPosition({0, std::nextafter(tileY, 10.0f), 0});
    g.tick();
    EXPECT_TRUE(s.Dead()) << "just below it";
}

TEST(IngameScene, TheBotPlaysARunWithPerfectDropsCutsAndAFinalMiss) {
    IngameWorld g;
    SceneNode* botNode = g.world().createNode("AutoPlayer");
    auto* bot = botNode->addComponent<AutoPlayer>(0.1f, 3);
    g.world().dontDestroyOnLoad(botNode);
    int frames = 0, perfect = 0, combo = 0;
    std::size_t maxRubble = 0;
    float fastestRubble = 0;
    while (!g.stack().Dead() && frames < 20000) {
        g.tick();
        ++frames;
        // The combo goes up by one on a perfect drop and back to 0 on a cut, so each rise from one
        // frame to the next is one perfect drop.
        if (g.stack().m_nCombo > combo) ++perfect;
        combo = g.stack().m_nCombo;
        const auto pieces = g.rubble();
        maxRubble = std::max(maxRubble, pieces.size());
        for (SceneNode* p : pieces)
            if (auto* body = p->getComponent<engine::Rigidbody>())
                fastestRubble = std::max(fastestRubble, glm::length(body->velocity()));
    }
    ASSERT_TRUE(g.stack().Dead());
    EXPECT_GE(g.stack().Score(), 20);
    EXPECT_GE(perfect, 5) << "perfect drops";
    EXPECT_GE(maxRubble, 1u) << "cuts";
    // Separates the two ways a run can end: a miss leaves no overlap on one axis, while sinking
    // past the fail line needs no such thing.
    EXPECT_TRUE(g.stack().m_vStackBounds.x <= 0 || g.stack().m_vStackBounds.y <= 0)
        << "the run ended on a miss";
    // The first tap starts the run and the last one misses, and neither scores.
    EXPECT_GT(bot->TapCount(), g.stack().Score());
    // Nothing in the scene throws rubble about: free fall to the catcher ends near 15 m/s.
    EXPECT_LT(fastestRubble, 25.0f);

    // What is left lies still on the tower's steps; everything else has been caught. (The bot
    // would replay after a while: it has played its run.)
    g.world().destroy(botNode);
    // Five seconds for pieces still in the air to land or reach the catcher before the rest are
    // checked for stillness.
    g.run(300);
    for (SceneNode* piece : g.rubble()) {
        SCOPED_TRACE(piece->position().y);
        EXPECT_LT(glm::length(piece->getComponent<engine::Rigidbody>()->velocity()), 0.05f);
        EXPECT_LT(glm::length(engine::Vec2(piece->position().x, piece->position().z)), 1.5f);
        // The ring's full depth plus half a unit: a piece lower than that would have slipped past
        // the tower without being caught.
        EXPECT_GT(piece->position().y, -IngameScene::RING_TILES * IngameScene::TILE_HEIGHT - 0.5f);
    }
}

TEST(IngameScene, WithNoPageToReplayFromTheBotReloadsTheSceneAndPlaysOn) {
    // A page without a replay button yields null, and that is what sends the bot to its fallback,
    // the scene reload tested below.
    EXPECT_STREQ(AutoPlayer::ReplayButtonFor("UILoseMenu"), "RepplayButton");
    EXPECT_STREQ(AutoPlayer::ReplayButtonFor("UIRateMenu"), "MainMenuButton");
    EXPECT_EQ(AutoPlayer::ReplayButtonFor("UIHudMenu"), nullptr);

    IngameWorld g;
    SceneNode* botNode = g.world().createNode("AutoPlayer");
    auto* bot = botNode->addComponent<AutoPlayer>(0.9f, 5); // sloppy: a short run
    // The bot has to outlive the reload it causes, as its replay count is read afterwards.
    g.world().dontDestroyOnLoad(botNode);
    int frames = 0;
    while (!g.stack().Dead() && frames < 20000) {
        g.tick();
        ++frames;
    }
    ASSERT_TRUE(g.stack().Dead());
    // The lose page opens after the camera's pull-back; then a page the bot has no replay button
    // for comes in front of it.
    int pullBack = 0;
    // Counts the frames since the run ended, because the bot's wait is already running while the
    // camera pulls back.
    while (!g.handler().IsCurrMenu(typeid(UILoseMenu)) && pullBack < 300) {
        g.tick();
        ++pullBack;
    }
    g.handler().GotoMenu(typeid(UIHudMenu), true, false);
    const engine::Ref<TheStack> ended = &g.stack();
    // Taking off pullBack puts this check 10 frames before the fallback is due, counted from the
    // end of the run, however long the page took to open. The 20 frames after it then pass the
    // deadline by 10.
    g.run(AutoPlayer::REPLAY_FALLBACK_FRAMES - 10 - pullBack);
    EXPECT_TRUE(ended) << "it waits about two seconds for a page";
    g.run(20);
    EXPECT_FALSE(ended) << "the scene was replaced";
    // Asserted before g.stack() is used again, since that needs a live instance.
    ASSERT_NE(TheStack::instance.get(), nullptr);
    EXPECT_FALSE(TheStack::instance->Dead()) << "a fresh scene, a fresh run";
    EXPECT_EQ(bot->ReplayCount(), 1);
    g.run(200);
    EXPECT_TRUE(g.stack().m_bStarted) << "and the bot starts it";
    EXPECT_GT(g.stack().Score(), 0);
}

} // namespace
