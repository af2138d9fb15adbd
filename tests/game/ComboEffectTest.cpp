// Combo rings: placed under the tile, delayed one after another, spreading and fading, then gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/GameTestSupport.h"

namespace {

using engine::Vec3;
using game_test::TowerWorld;

// Follows combo rings from the drop that creates them to the removal of their nodes. The first
// cases check placement, delays and the life of a single ring. The parameterized case then runs a
// simple one-timer-per-ring model beside the real nodes, which may each stand for several rings,
// and compares what can be seen. The last case piles up drops to test the limit on live nodes.
TEST(ComboEffect, RingsSitUnderTheTileAndStartHalfASecondApart) {
    TowerWorld t;
    TheStack& s = *t.stack;
    // A perfect drop raises the combo from 2 to 3, which gives three rings; the zero offset below
    // makes the drop perfect.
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
        // The tile is 0.1 thick, so 0.05 below its centre is its underside.
        EXPECT_NEAR(glm::distance(ring->node()->position(), t.moving()->position() - Vec3(0, 0.05f, 0)), 0,
                    1e-5f);
        EXPECT_NEAR(ring->m_vStartScaler.x, 0.9f * 0.12222222f, 1e-6f);
        EXPECT_NEAR(ring->m_vStartScaler.z, 0.9f * 0.12222222f, 1e-6f);
        EXPECT_EQ(ring->m_color, s.m_lastColor);
        EXPECT_EQ(ring->node()->parent(), nullptr) << "beside the template, not on the tower";
    }
    // The search promises no order. Ring k starts at -0.1 - 0.45 * k, so the sorted timers are
    // -1.0, -0.55 and -0.1.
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
    // The wait is the fixed 0.1 s plus the 0.2 s given here, so the spread starts at frame 18.
    effect->SetUp({0.2f, 0.4f, 0.6f, 1.0f}, 0.2f);
    auto* renderer = ring->getComponent<engine::MeshRenderer>();
    // Turns false once the node is destroyed; the plain pointer must not be used after that.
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
    // 88 frames are 1.47 s; less the wait of 0.3 s, the ring is past its one second.
    t.app.run(40);
    EXPECT_FALSE(alive) << "gone after its second";
}

/// One ring as the rule has it: waiting, then a second of spread and fade, then gone.
struct RuleRing {
    // Seconds since the spread began: negative while waiting, then 0 to 1 while spreading.
    float timer;
    bool gone = false;
};

/// The looks (opacity, spread) that can be told apart, each once, sorted.
std::vector<std::pair<float, float>> distinct(std::vector<std::pair<float, float>> looks) {
    // Sorting brings near-equal looks together, so comparing with the last one kept is enough.
    // Waiting rings all look like (1, 1) and merge into one entry.
    std::sort(looks.begin(), looks.end());
    std::vector<std::pair<float, float>> out;
    for (const auto& l : looks)
        if (out.empty() || std::abs(out.back().first - l.first) > 1e-3f ||
            std::abs(out.back().second - l.second) > 1e-3f)
            out.push_back(l);
    return out;
}

class LongComboRings : public testing::TestWithParam<int> {};

// Frame by frame, a drop's rings show exactly what one node per ring would show, with a few nodes.
TEST_P(LongComboRings, LookAsOneNodePerRingWouldWithAtMostFourNodes) {
    const int count = GetParam();
    TowerWorld t;
    t.stack->AddComboEffect(t.moving(), count);
    EXPECT_EQ(t.liveRings(), static_cast<std::size_t>(std::min(count, TheStack::RING_NODES_PER_DROP)));
    // Nodes are fewer than rings for a long combo, but together they must still account for each
    // ring.
    EXPECT_EQ(t.ringsShown(), static_cast<std::size_t>(count));

    std::vector<RuleRing> rule;
    for (int k = count - 1; k >= 0; --k)
        rule.push_back({-0.1f - static_cast<float>(k) * 0.45f});
    const float dt = 1.0f / 60.0f;
    const float startX = t.moving()->localScale().x * 0.12222222f;
    int compared = 0;
    // The limit is 30 s; the longest case, 41 rings, needs 0.1 + 40 * 0.45 + 1 = 19.1 s.
    for (int frame = 0; frame < 60 * 30 && (!rule.empty() || t.liveRings() > 0); ++frame) {
        t.app.tick();
        std::vector<std::pair<float, float>> expected;
        bool nearAnEdge = false;
        for (RuleRing& r : rule) {
            nearAnEdge = nearAnEdge || std::abs(r.timer) < 2e-3f || std::abs(r.timer - 1.0f) < 2e-3f;
            if (r.timer >= 1.0f) {
                r.gone = true; // its update found its second over
                continue;
            }
            // The clamp holds a waiting ring at full opacity. At timer 0.25 the opacity is 0.75
            // and the spread 1.25.
            const float alpha = std::clamp(1.0f - r.timer, 0.0f, 1.0f);
            expected.push_back({alpha, 2.0f - alpha});
            // Advanced only after the look is taken; the other order would put the model a frame
            // ahead of the nodes.
            r.timer += dt;
        }
        std::erase_if(rule, [](const RuleRing& r) { return r.gone; });
        std::vector<std::pair<float, float>> shown;
        for (ComboEffect* ring : t.world.findObjectsOfType<ComboEffect>()) {
            // A node marked for removal in this tick can still be found, but its ring has ended.
            if (ring->isDestroyPending() || ring->node()->isDestroyPending()) continue;
            const float alpha = ring->getComponent<engine::MeshRenderer>()->material.color.a;
            shown.push_back({alpha, ring->node()->localScale().x / startX});
        }
        // Only the comparison is skipped: the model's timers have already advanced, so both sides
        // stay in step.
        if (nearAnEdge) continue; // float timers may cross 0 or 1 a frame apart
        const auto want = distinct(expected), got = distinct(shown);
        ASSERT_EQ(got.size(), want.size()) << "frame " << frame;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 2e-3f) << "frame " << frame;
            EXPECT_NEAR(got[i].second, want[i].second, 2e-3f) << "frame " << frame;
        }
        ++compared;
    }
    // Rings start 27 frames apart, so 20 compared frames per ring leave room for the skipped ones.
    EXPECT_GT(compared, count * 20) << "the whole life of the rings was compared";
    EXPECT_EQ(t.liveRings(), 0u) << "every node goes once its last ring has ended";
}

INSTANTIATE_TEST_SUITE_P(Counts, LongComboRings, testing::Values(1, 2, 4, 5, 12, 41),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Rings" + std::to_string(info.param);
                         });

// However long the combo, the ring nodes alive at once stay bounded; the newest drops keep theirs.
TEST(ComboEffect, LiveRingNodesAreCappedOldestFirst) {
    TowerWorld t;
    // Ten drops more than would fill the limit, so the oldest nodes have to give way.
    const std::size_t drops = TheStack::MAX_LIVE_RINGS / TheStack::RING_NODES_PER_DROP + 10;
    for (std::size_t d = 0; d < drops; ++d) {
        // The last of 300 rings waits over 134 s, so these drops are far from finished when the
        // loop ends.
        t.stack->AddComboEffect(t.moving(), 300);
        t.app.tick();
    }
    EXPECT_EQ(t.liveRings(), TheStack::MAX_LIVE_RINGS);
    t.stack->AddComboEffect(t.moving(), 2);
    t.app.tick();
    EXPECT_EQ(t.liveRings(), TheStack::MAX_LIVE_RINGS);
    const ComboEffect* newest = t.stack->m_liveRings.back().get();
    ASSERT_NE(newest, nullptr);
    // Two rings get a node each, so the newest node has a single ring left.
    EXPECT_EQ(newest->RingsLeft(), 1) << "the last drop's own ring";
}

} // namespace
