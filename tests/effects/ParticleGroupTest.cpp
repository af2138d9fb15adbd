// Particle groups played and stopped as one, switching themselves off; and the particle budget.
#include <gtest/gtest.h>

#include "effects/CombineEffect.h"
#include "effects/PEOptimization.h"
#include "engine/host/App.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace {

// Test bench that drives particles without a window or GPU. The members are built in the order
// written and destroyed in reverse, so the world has to stay first: both systems and the app hold
// on to it. Tests build nodes through it and then advance time with frames().
struct Rig {
    engine::World world;
    engine::HeadlessBackend backend;
    engine::NullRenderer renderer;
    engine::RenderSystem render{world, renderer};
    engine::ParticleSystem particles{world, render};
    engine::App app{world, backend};

    Rig() {
        // Time is shared through static calls, so it is reset here to keep one test's frames out
        // of the next.
        engine::Time::reset();
        app.addSystem(&render);
        app.addSystem(&particles);
    }
    // Adds a node whose emitter throws five particles at time zero, emits for 0.1 s and gives them
    // a fixed life of 0.3 s. The equal lifetime bounds make the moment of the last death
    // predictable, which the lingering test relies on.
    engine::ParticleEmitter* emitter(engine::SceneNode* parent, const char* name, int max) {
        engine::ParticleSettings s;
        s.bursts = {{0, 5}};
        s.duration = 0.1f;
        s.lifetime = {0.3f, 0.3f};
        return world.createNode(name, parent)->addComponent<engine::ParticleEmitter>(s, max);
    }
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }
};

// authored is the particle limit before the budget component arrives, kept is the limit expected
// afterwards.
struct BudgetCase {
    int authored;
    int kept;
};

class ParticleBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(ParticleBudget, KeepsEightyFivePercentRoundedDown) {
    Rig r;
    engine::SceneNode* fx = r.world.createNode("fx");
    engine::ParticleEmitter* e = r.emitter(fx, "e", GetParam().authored);
    // The node is active, so adding the component reduces the limit at once; no frame is run
    // before the check.
    fx->addComponent<PEOptimization>();
    EXPECT_EQ(e->maxParticles(), GetParam().kept);
}

// The fraction is dropped, not rounded: 7 × 0.85 = 5.95 gives 5, and 1 × 0.85 = 0.85 gives 0, so a
// limit of one particle becomes none. The lambda turns each case into a readable suffix such as
// Max1000.
INSTANTIATE_TEST_SUITE_P(Counts, ParticleBudget,
                         ::testing::Values(BudgetCase{1000, 850}, BudgetCase{100, 85}, BudgetCase{7, 5},
                                           BudgetCase{1, 0}),
                         [](const auto& info) { return "Max" + std::to_string(info.param.authored); });

TEST(ParticleBudget, EveryEmitterOfTheSubtreeIsReducedOnceAndOnlyOnce) {
    Rig r;
    engine::SceneNode* fx = r.world.createNode("fx");
    fx->setActive(false); // the component wakes with the subtree
    engine::ParticleEmitter* own = r.emitter(fx, "own", 100);
    // Detached before the component wakes, so this emitter must keep its 100 although it was
    // created below fx.
    own->node()->setParent(nullptr);
    fx->addComponent<engine::ParticleEmitter>(engine::ParticleSettings{}, 200);
    engine::ParticleEmitter* kids[3];
    for (int i = 0; i < 3; ++i)
        kids[i] = r.emitter(fx, "child", 100);
    // Sits two levels down, which shows that the reduction goes deeper than direct children: 40 ×
    // 0.85 = 34.
    engine::ParticleEmitter* grandchild = r.emitter(kids[1]->node(), "grandchild", 40);
    auto* budget = fx->addComponent<PEOptimization>();
    fx->setActive(true);
    EXPECT_EQ(fx->getComponent<engine::ParticleEmitter>()->maxParticles(), 170);
    for (engine::ParticleEmitter* k : kids)
        EXPECT_EQ(k->maxParticles(), 85);
    EXPECT_EQ(grandchild->maxParticles(), 34);
    EXPECT_EQ(own->maxParticles(), 100) << "outside the subtree";
    // Waking by hand stands for a second activation. Without the flag the limit would drop again,
    // from 85 to 72.
    budget->awake();
    EXPECT_EQ(kids[0]->maxParticles(), 85) << "the flag stays set: no second reduction";
    EXPECT_TRUE(budget->m_awaked);
}

/// A group of an own emitter and two children, as a scene authors it (woken inactive, like a
/// template's clone).
struct Group {
    Rig& r;
    engine::SceneNode* node;
    CombineEffect* group;
    engine::ParticleEmitter* own;
    engine::ParticleEmitter* a;
    engine::ParticleEmitter* b;
    explicit Group(Rig& rig) : r(rig) {
        node = r.world.createNode("group");
        // Switched off while it is assembled, so the group wakes only once all three emitters
        // exist and can be gathered.
        node->setActive(false);
        own = node->addComponent<engine::ParticleEmitter>(engine::ParticleSettings{}, 10);
        // Two particles here against five in the children, with the same duration and lifetime, so
        // the whole group dies out together.
        own->settings.bursts = {{0, 2}};
        own->settings.lifetime = {0.3f, 0.3f};
        own->settings.duration = 0.1f;
        a = r.emitter(node, "a", 10);
        b = r.emitter(node, "b", 10);
        group = node->addComponent<CombineEffect>();
        node->setActive(true);
    }
};

TEST(CombineEffect, StartsStoppedAndSwitchesItselfOffWithNoParticleLeft) {
    Rig r;
    Group g(r);
    EXPECT_TRUE(g.group->IsPlaying()) << "created playing";
    EXPECT_EQ(g.group->m_particles.size(), 3u) << "its own emitter is gathered too";
    EXPECT_EQ(g.group->m_par.get(), g.own);
    // The first frame turns the initial playing state into stopped; the second finds no live
    // particle and deactivates the node.
    r.frames(1);
    EXPECT_FALSE(g.group->IsPlaying()) << "stopped before its first frame";
    r.frames(1);
    EXPECT_FALSE(g.node->activeSelf());
}

TEST(CombineEffect, PlayStartsEveryEmitterAndAStoppedGroupLingersUntilItsParticlesDie) {
    Rig r;
    Group g(r);
    r.frames(2);
    // The node has switched itself off by now, so Play has to reactivate it as well as start the
    // emitters.
    g.group->Play();
    EXPECT_TRUE(g.node->activeSelf());
    EXPECT_TRUE(g.a->isPlaying() && g.b->isPlaying() && g.own->isPlaying());
    r.frames(2);
    EXPECT_EQ(g.a->particleCount(), 5);
    g.group->Stop();
    EXPECT_FALSE(g.group->IsPlaying());
    r.frames(5);
    EXPECT_TRUE(g.node->activeSelf()) << "its particles still live";
    int frames = 0;
    // The cap of 120 frames ends the loop if the group never switches off, so the test fails
    // instead of hanging.
    while (g.node->activeSelf() && frames < 120) {
        r.frames(1);
        ++frames;
    }
    EXPECT_FALSE(g.node->activeSelf());
    EXPECT_FALSE(g.group->IsAnyParticlePlaying());
    // The 7 counts the frames already run since Play, two before Stop and five after. The
    // tolerance accepts 0.29 to 0.41 s, that is 18 to 24 frames in total, around the 18 frames a
    // particle lives.
    EXPECT_NEAR((frames + 7) / 60.0f, 0.3f + 0.05f, 0.06f) << "off in the first frame with none playing";
}

TEST(CombineEffect, PlayWhilePlayingAndStopWhileStoppedDoNothingUnlessForced) {
    Rig r;
    Group g(r);
    r.frames(2);
    g.group->Play();
    r.frames(2);
    // Stopping one emitter directly makes it disagree with the group, so a second Play that did
    // any work would show up as this emitter running again.
    g.a->stop();
    g.group->Play();
    EXPECT_FALSE(g.a->isEmitting()) << "already playing: nothing";
    g.group->Stop();
    r.frames(1);
    // The same trick the other way round: an emitter started behind the group's back reveals
    // whether Stop reaches it. Only three frames have passed since Play, so particles still live
    // and the node is still active.
    g.a->play();
    g.group->Stop(false);
    EXPECT_TRUE(g.a->isEmitting()) << "already stopped: nothing";
    g.group->Stop(true);
    EXPECT_FALSE(g.a->isEmitting()) << "forced: stopped again";
}

TEST(CombineEffect, NothingGatheredMeansNothingPlaying) {
    // Built without a node and never woken, so its list of emitters is empty.
    CombineEffect lone;
    EXPECT_FALSE(lone.IsAnyParticlePlaying());
}

} // namespace
