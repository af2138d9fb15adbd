// Particle emitters and the particle system: emission by bursts and rate, the pool's limit, the
// play / stop / clear lifecycle, colour and size over life, and one draw per emitter per view.
#include <gtest/gtest.h>

#include "engine/host/App.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace {

using engine::ParticleEmitter;
using engine::ParticleSettings;
using engine::Rgba;
using engine::Vec3;

// Runs particle emitters through a whole app without a window: a headless backend, a renderer that
// only keeps statistics, and the render and particle systems on one world. Each test that needs
// frames builds its own Scene, adds emitters through emitter(), starts them with play() and
// advances time with frames(), where 60 frames make a second. Results are read from the emitter's
// pool, from collect() or from the renderer's statistics. The world is declared first because the
// members after it are constructed with a reference to it.
struct Scene {
    engine::World world;
    engine::HeadlessBackend backend;
    engine::NullRenderer renderer;
    engine::RenderSystem render{world, renderer};
    engine::ParticleSystem particles{world, render};
    engine::App app{world, backend};

    Scene() {
        // Time is static state shared by the tests in this program, so every scene starts its
        // clock anew.
        engine::Time::reset();
        app.addSystem(&render);
        app.addSystem(&particles);
        // The billboard statistics need a view to draw in, and the batch test reaches this camera
        // through Camera::main().
        engine::SceneNode* cam = world.createNode("cam");
        cam->setTag("MainCamera");
        cam->addComponent<engine::Camera>();
    }
    ParticleEmitter* emitter(ParticleSettings s, int max = 100, const char* name = "fx") {
        return world.createNode(name)->addComponent<ParticleEmitter>(std::move(s), max);
    }
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }
};

// One burst at the start of a pass of 0.2 s, which is 12 frames. Both ends of the lifetime range
// are equal, so the whole burst dies together and the counts are exact.
ParticleSettings burstOf(int count, float lifetime = 0.5f) {
    ParticleSettings s;
    s.bursts = {{0.0f, count}};
    s.lifetime = {lifetime, lifetime};
    s.duration = 0.2f;
    return s;
}

// play() emits nothing by itself; the burst waits for the next frame. Moving the node in between
// shows that the position is read at emission, and zero speed keeps the particles there.
TEST(ParticleEmitter, ABurstComesOutAtTheNextStepWhereTheNodeIsThen) {
    Scene sc;
    ParticleSettings s = burstOf(10);
    s.speed = {0, 0};
    ParticleEmitter* e = sc.emitter(s);
    e->play();
    EXPECT_EQ(e->particleCount(), 0);
    e->node()->setPosition({3, 4, 5});
    sc.frames(1);
    ASSERT_EQ(e->particleCount(), 10);
    for (const auto& p : e->particles())
        EXPECT_EQ(p.position, Vec3(3, 4, 5));
}

// With a lifetime of 100 s nothing dies here, so only the limit holds the count down: 70 frames
// would give about 70 particles, but the pool stops at 25.
TEST(ParticleEmitter, TheRateEmitsAlongThePassAndTheLimitCapsTheCount) {
    Scene sc;
    ParticleSettings s;
    s.rateOverTime = 60;
    s.duration = 10;
    s.lifetime = {100, 100};
    ParticleEmitter* e = sc.emitter(s, 25);
    e->play();
    sc.frames(10);
    EXPECT_NEAR(e->particleCount(), 10, 1) << "one per frame at 60 per second";
    sc.frames(60);
    EXPECT_EQ(e->particleCount(), 25) << "the pool's limit";
    e->setMaxParticles(7);
    EXPECT_EQ(e->particleCount(), 7) << "above a lowered limit they die at once";
}

// Emitting and playing are separate states: stop() ends the first at once, the second lasts while
// particles live. The lifetime is 30 frames and 32 are run in all, so the burst is gone by the
// end.
TEST(ParticleEmitter, AfterTheLastParticleOfAStoppedEmitterDiesItIsNoLongerPlaying) {
    Scene sc;
    ParticleEmitter* e = sc.emitter(burstOf(5, 0.5f));
    e->play();
    sc.frames(2);
    EXPECT_TRUE(e->isPlaying());
    e->stop();
    EXPECT_FALSE(e->isEmitting());
    EXPECT_TRUE(e->isPlaying()) << "its particles still live";
    EXPECT_TRUE(e->isAlive());
    sc.frames(30);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_FALSE(e->isAlive());
}

// Bursts of the looping emitter fall at 0, 0.2 and 0.4 s, so 3 times 3 gives 9. The lifetime of 10
// s keeps the earlier ones in the count.
TEST(ParticleEmitter, APassWithoutLoopingEndsByItselfALoopingOneBurstsAgain) {
    Scene sc;
    ParticleEmitter* once = sc.emitter(burstOf(3, 10), 100, "once");
    ParticleSettings looping = burstOf(3, 10);
    looping.looping = true;
    ParticleEmitter* again = sc.emitter(looping, 100, "again");
    once->play();
    again->play();
    sc.frames(30); // 0.5 s: two and a half passes of 0.2 s
    EXPECT_FALSE(once->isEmitting());
    EXPECT_EQ(once->particleCount(), 3);
    EXPECT_TRUE(again->isEmitting());
    EXPECT_EQ(again->particleCount(), 9);
}

TEST(ParticleEmitter, PlayWhileEmittingDoesNothingClearEmptiesThePool) {
    Scene sc;
    ParticleSettings s = burstOf(4, 10);
    // A pass this long is still open at the second play(); a restart would burst again and give 8.
    s.duration = 5;
    ParticleEmitter* e = sc.emitter(s);
    e->play();
    sc.frames(1);
    e->play();
    sc.frames(1);
    EXPECT_EQ(e->particleCount(), 4) << "the pass did not restart";
    e->clear();
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_TRUE(e->isPlaying()) << "still emitting";
    // With the pool already empty, stopping leaves nothing to wait for, so playing ends in the
    // same call.
    e->stop();
    EXPECT_FALSE(e->isPlaying());
}

TEST(ParticleEmitter, ParticlesFallFadeAndShrinkOverTheirLife) {
    Scene sc;
    ParticleSettings s = burstOf(1, 1.0f);
    s.speed = {0, 0};
    s.size = {0.4f, 0.4f};
    s.sizeOverLife = {1.0f, 0.0f};
    s.gravity = {0, -10, 0};
    s.colorOverLife = engine::ParticleGradient(Rgba(1, 0, 0, 1), Rgba(0, 0, 1, 0));
    ParticleEmitter* e = sc.emitter(s);
    e->tint = Rgba(1, 1, 1, 0.5f);
    e->play();
    sc.frames(31); // born, then half a second
    ASSERT_EQ(e->particleCount(), 1);
    // Half a second at 10 downwards is 0.5 * 10 * 0.25 = 1.25 below the start.
    EXPECT_LT(e->particles()[0].position.y, -1.0f);
    std::vector<engine::Billboard> out;
    e->collect(out);
    ASSERT_EQ(out.size(), 1u);
    // Halfway through its life the scale is 0.5, and 0.5 * 0.4 = 0.2.
    EXPECT_NEAR(out[0].size, 0.2f, 0.01f);
    EXPECT_NEAR(out[0].color.r, 127, 3);
    EXPECT_NEAR(out[0].color.b, 127, 3);
    EXPECT_NEAR(out[0].color.a, 63, 3) << "half the gradient's alpha times the tint's";
}

TEST(ParticleEmitter, TheSameSeedMakesTheSameParticlesAndTheGameSequenceIsUntouched) {
    Scene sc;
    ParticleSettings s = burstOf(6, 2);
    // A real range, so that the velocities depend on the random draws and equal ones mean equal
    // sequences.
    s.speed = {1, 3};
    ParticleEmitter* a = sc.emitter(s, 100, "a");
    ParticleEmitter* b = sc.emitter(s, 100, "b");
    a->seed = b->seed = 1234;
    // The first value after this seed is noted, then the seed is set again. If the emitters drew
    // from the shared sequence, the value read after the frames would differ.
    engine::Random::seed(8);
    const float next = engine::Random::value();
    engine::Random::seed(8);
    a->play();
    b->play();
    sc.frames(3);
    EXPECT_EQ(engine::Random::value(), next) << "the game's sequence is where it was";
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[static_cast<std::size_t>(i)].velocity,
                  b->particles()[static_cast<std::size_t>(i)].velocity);
}

// The copy takes the settings and the limit but none of the five live particles, and it has to be
// played on its own.
TEST(ParticleEmitter, ACloneCopiesTheSettingsAndStartsEmpty) {
    Scene sc;
    ParticleEmitter* e = sc.emitter(burstOf(5, 10), 33);
    e->play();
    sc.frames(1);
    engine::SceneNode* copy = sc.world.instantiate(*e->node());
    auto* c = copy->getComponent<ParticleEmitter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->maxParticles(), 33);
    EXPECT_EQ(c->particleCount(), 0);
    EXPECT_FALSE(c->isPlaying());
}

// Four keys fill the gradient; the refused one at 0.2 takes no place. A key may share the time of
// the one before it, and past the last key its colour holds.
TEST(ParticleEmitterGradient, KeysInOrderOnlyAndLinearBetween) {
    engine::ParticleGradient g;
    g.clear();
    EXPECT_TRUE(g.add(0.0f, Rgba(0)));
    EXPECT_TRUE(g.add(0.5f, Rgba(1)));
    EXPECT_FALSE(g.add(0.2f, Rgba(1))) << "out of order";
    EXPECT_TRUE(g.add(1.0f, Rgba(0)));
    EXPECT_TRUE(g.add(1.0f, Rgba(0)));
    EXPECT_FALSE(g.add(1.0f, Rgba(0))) << "full";
    EXPECT_NEAR(g.evaluate(0.25f).r, 0.5f, 1e-5f);
    EXPECT_NEAR(g.evaluate(0.75f).r, 0.5f, 1e-5f);
    EXPECT_NEAR(g.evaluate(2.0f).r, 0.0f, 1e-5f);
}

TEST(ParticleSystem, EachEmitterWithParticlesIsOneBatchInEachViewOfItsLayer) {
    Scene sc;
    ParticleEmitter* a = sc.emitter(burstOf(5, 10), 100, "a");
    ParticleEmitter* b = sc.emitter(burstOf(3, 10), 100, "b");
    sc.emitter(burstOf(3, 10), 100, "idle");
    a->play();
    b->play();
    sc.frames(2);
    EXPECT_EQ(sc.renderer.stats().billboardDraws, 2u) << "the idle emitter draws nothing";
    EXPECT_EQ(sc.renderer.stats().billboards, 8u);
    EXPECT_EQ(sc.particles.particleCount(), 8);

    b->node()->setLayer(8);
    // Clears only the bit of layer 8, so a's layer stays visible.
    engine::Camera::main()->cullingMask &= ~engine::Camera::layerBit(8);
    sc.frames(1);
    EXPECT_EQ(sc.renderer.stats().billboardDraws, 1u) << "b's layer is shown by no camera";
    EXPECT_EQ(sc.renderer.stats().skippedDraws, 0u);
}

// The lifetime is 6 frames, so 30 counted frames would have killed both particles. The count is
// read before another frame can age them.
TEST(ParticleSystem, AnInactiveEmitterNeitherMovesNorAges) {
    Scene sc;
    ParticleEmitter* e = sc.emitter(burstOf(2, 0.1f));
    e->play();
    sc.frames(1);
    e->node()->setActive(false);
    sc.frames(30);
    e->node()->setActive(true);
    EXPECT_EQ(e->particleCount(), 2);
}

} // namespace
