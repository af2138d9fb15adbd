// Combo rings: placed under the tile, delayed one after another, spreading and fading, then gone.
#include <gtest/gtest.h>

#include "game/GameTestSupport.h"

namespace {

using engine::Vec3;
using game_test::TowerWorld;

TEST(ComboEffect, RingsSitUnderTheTileAndStartHalfASecondApart) {
    TowerWorld t;
    TheStack& s = *t.stack;
    s.m_nCombo = 2;
    t.moving()->setLocalScale({0.9f, 0.1f, 0.9f});
    s.m_vStackBounds = {0.9f, 0.9f};
    t.offsetMovingTile(0);
    ASSERT_TRUE(s.PlaceTile());
    const auto rings = t.world.findObjectsOfType<ComboEffect>();
    ASSERT_EQ(rings.size(), 3u);
    std::vector<float> timers;
    for (ComboEffect* ring : rings) {
        timers.push_back(ring->m_fStateTimer);
        EXPECT_NEAR(glm::distance(ring->node()->position(), t.moving()->position() - Vec3(0, 0.05f, 0)), 0,
                    1e-5f);
        EXPECT_NEAR(ring->m_vStartScaler.x, 0.9f * 0.12222222f, 1e-6f);
        EXPECT_NEAR(ring->m_vStartScaler.z, 0.9f * 0.12222222f, 1e-6f);
        EXPECT_EQ(ring->m_color, s.m_lastColor);
        EXPECT_EQ(ring->node()->parent(), nullptr) << "beside the template, not on the tower";
    }
    std::sort(timers.begin(), timers.end());
    EXPECT_NEAR(timers[0], -1.0f, 1e-6f);
    EXPECT_NEAR(timers[1], -0.55f, 1e-6f);
    EXPECT_NEAR(timers[2], -0.1f, 1e-6f);
}

TEST(ComboEffect, WaitsThenSpreadsToTwiceItsSizeWhileFadingAndRemovesItself) {
    TowerWorld t;
    engine::SceneNode* ring = t.world.instantiate(*t.stack->m_prefab->node());
    ring->setActive(true);
    ring->setLocalScale({0.1f, 1.0f, 0.2f});
    auto* effect = ring->getComponent<ComboEffect>();
    effect->SetUp({0.2f, 0.4f, 0.6f, 1.0f}, 0.2f);
    auto* renderer = ring->getComponent<engine::MeshRenderer>();
    engine::Ref<engine::SceneNode> alive = ring;

    t.app.run(18); // 0.3 s: still waiting at full opacity and size
    EXPECT_FLOAT_EQ(renderer->material.color.a, 1.0f);
    EXPECT_NEAR(ring->localScale().x, 0.1f, 1e-6f);
    t.app.run(30); // half a second into the spread
    EXPECT_NEAR(renderer->material.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(ring->localScale().x, 0.15f, 0.002f);
    EXPECT_NEAR(ring->localScale().z, 0.30f, 0.004f);
    EXPECT_FLOAT_EQ(ring->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(renderer->material.color.r, 0.2f);
    t.app.run(40);
    EXPECT_FALSE(alive) << "gone after its second";
}

} // namespace
