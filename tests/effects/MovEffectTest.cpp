// Scripted movement effects: parts that start by time or trigger, move between the stored
// positions, end by time, arrival or trigger, and report triggers with ids.
#include <gtest/gtest.h>

#include <functional>

#include "effects/EffectHelper.h"
#include "effects/MovEffect.h"
#include "engine/host/App.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace {

using engine::Vec3;
// Runs a MovEffect through a headless App at a step of 1/60 s and checks on which frame its parts
// start, move, fire triggers and end. Rig makes the parts, each an EffectHelper beside a particle
// emitter; a test configures them, then finish() hands them to the effect and plays it. Each frame
// the Driver calls OnUpdate and then the test's own check, so events are recorded as frame numbers
// right after the update that caused them. Times are compared with a tolerance of a frame or so,
// because changes can be seen only at frame ends.
constexpr float kDt = 1.0f / 60.0f;

/// Calls the effect's OnUpdate once per frame, as its owner would, and runs a check after it.
class Driver : public engine::Behaviour<Driver> {
public:
    engine::Ref<MovEffect> effect;
    // Runs after OnUpdate in the same frame, so it sees the state that this update left behind.
    std::function<void()> after;
    // What the latest OnUpdate answered; it keeps its value between frames.
    bool lastResult = false;
    void update() override {
        if (MovEffect* e = effect.get()) lastResult = e->OnUpdate();
        if (after) after();
    }
};

// The world is declared first because the systems and the app hold references to it: members are
// built in this order and destroyed in reverse. Call part() for each part, configure it, then call
// finish() once before running frames.
struct Rig {
    engine::World world;
    engine::HeadlessBackend backend;
    engine::NullRenderer renderer;
    engine::RenderSystem render{world, renderer};
    engine::ParticleSystem particles{world, render};
    engine::App app{world, backend};
    engine::SceneNode* root = nullptr;
    MovEffect* effect = nullptr;
    Driver* driver = nullptr;

    Rig() {
        // Time is shared by the whole process, so what an earlier test left must not reach this
        // one.
        engine::Time::reset();
        app.addSystem(&render);
        app.addSystem(&particles);
        root = world.createNode("Effect");
        root->setActive(false);
    }
    /// A part whose emitter sprays 60 short-lived particles a second while it runs.
    EffectHelper* part(const char* name) {
        engine::SceneNode* n = world.createNode(name, root);
        engine::ParticleSettings s;
        s.looping = true;
        s.rateOverTime = 60;
        // Both ends of the range are equal, so the particles live equally long. At 60 a second for
        // 0.2 s, about 12 are alive at once.
        s.lifetime = {0.2f, 0.2f};
        s.speed = {0, 0};
        n->addComponent<engine::ParticleEmitter>(s, 50);
        auto* p = n->addComponent<EffectHelper>();
        p->m_name = name;
        return p;
    }
    // Plays the effect at once, so the parts should be configured by now. Their order in the list
    // matters: a part can affect a later one within the same frame.
    void finish(std::vector<EffectHelper*> parts) {
        effect = root->addComponent<MovEffect>();
        for (EffectHelper* p : parts)
            effect->m_spellHelpers.emplace_back(p);
        driver = world.createNode("Driver")->addComponent<Driver>();
        driver->effect = effect;
        effect->Play(0);
    }
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }
    /// Frames until `done` holds after the driver's update (at most `limit`); the count, or -1.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        // Counts from 1, so the result is the number of frames run, including the one on which the
        // condition first held.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) return i;
        }
        return -1;
    }
};

TEST(MovEffect, ATimeStartPartStartsOnTheFrameTheClockReachesItsTime) {
    Rig r;
    EffectHelper* p = r.part("late");
    p->m_startTime = 0.5f;
    p->m_endTime = 10;
    r.finish({p});
    // Minus one means not yet seen; the check below records only the first frame on which the part
    // has started.
    float clockAtStart = -1, timerAtStart = -1;
    r.driver->after = [&] {
        if (p->m_started && clockAtStart < 0) {
            clockAtStart = r.effect->m_time;
            timerAtStart = p->m_timer;
        }
    };
    r.frames(40);
    EXPECT_GE(clockAtStart, 0.5f);
    // One frame earlier the clock was still short of 0.5, which makes this the first frame that
    // could start the part.
    EXPECT_LT(clockAtStart - kDt, 0.5f) << "not a frame later";
    EXPECT_FLOAT_EQ(timerAtStart, kDt) << "its timer counts that frame's time";
}

struct SpeedCase {
    const char* name;
    engine::Vec2 factor;
    float seconds;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class MovEffectSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(MovEffectSpeed, AMovingPartArrivesWhenItsProgressReachesOne) {
    Rig r;
    EffectHelper* p = r.part("mover");
    p->m_endType = EffectHelper::END::Move;
    p->m_vMovementFactor = GetParam().factor;
    r.finish({p});
    // Set after Play but before the first frame, so the whole move uses these positions.
    r.effect->SetFromToPos(Vec3(0), Vec3(4, 0, 0));
    const int frames = r.framesUntil([&] { return !p->m_running; });
    // The factor is a speed and its gain per second. With {2, 0} progress is 2t and reaches 1 at
    // 0.5 s, or 30 frames. With {1, 2} it is about t + t * t, which reaches 1 near 0.618 s. The
    // tolerance is slightly more than one frame.
    EXPECT_NEAR(frames * kDt, GetParam().seconds, 0.02f);
    // The part ends on the destination itself, even if the last step would have carried progress
    // past 1.
    EXPECT_FLOAT_EQ(p->node()->position().x, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Factors, MovEffectSpeed,
                         ::testing::Values(SpeedCase{"TwiceAsFast", {2, 0}, 0.5f},
                                           SpeedCase{"Accelerating", {1, 2}, 0.62f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MovEffect, AMoveEndPartStopsItsEmitterOnArrivalAndFinishesWhenItsLastParticleIsGone) {
    Rig r;
    EffectHelper* p = r.part("mover");
    p->m_endType = EffectHelper::END::Move;
    p->m_vMovementFactor = {2, 0};
    r.finish({p});
    engine::ParticleEmitter* e = p->node()->getComponent<engine::ParticleEmitter>();
    bool stoppedOnArrival = false;
    r.driver->after = [&] {
        if (p->m_movementTimer >= 1 && !stoppedOnArrival) stoppedOnArrival = !e->isEmitting();
    };
    // Arrival clears m_running, but the particles already in the air keep the effect unfinished.
    const int arrival = r.framesUntil([&] { return !p->m_running; });
    EXPECT_TRUE(stoppedOnArrival);
    EXPECT_GT(e->particleCount(), 0);
    EXPECT_FALSE(r.effect->IsFinished());
    const int finished = r.framesUntil([&] { return r.effect->IsFinished(); });
    // A lifetime of 0.2 s is 12 frames. One is taken off the count, so 13 frames match exactly,
    // and 2.5 frames of slack remain.
    EXPECT_NEAR((finished - 1) * kDt, 0.2f, 2.5f * kDt) << "the particles' lifetime after arrival";
    EXPECT_GT(arrival, 0);
    EXPECT_EQ(e->particleCount(), 0);
}

TEST(MovEffect, ATriggeredPartStartsItsDelayAfterTheTriggerFired) {
    Rig r;
    EffectHelper* first = r.part("first");
    first->m_endTime = 0.1f;
    EffectTrigger t;
    t.m_nTriggerType = TRIGGER::End;
    // A trigger finds its target by name, so this must equal the name given to part() below.
    t.m_effectName = "second";
    first->m_triggers.push_back(t);
    EffectHelper* second = r.part("second");
    second->m_startType = EffectHelper::START::Trigger;
    // For a part started by a trigger this is the wait after the trigger, not a time on the
    // effect's clock.
    second->m_stateTime = 0.3f;
    r.finish({first, second});
    int fired = -1, started = -1, frame = 0;
    r.driver->after = [&] {
        ++frame;
        if (fired < 0 && !first->m_running && first->m_started) fired = frame;
        if (started < 0 && second->m_started) started = frame;
    };
    r.frames(60);
    ASSERT_GT(fired, 0);
    ASSERT_GT(started, 0);
    // 0.3 s is 18 frames; the slack accepts 17 to 19.
    EXPECT_NEAR((started - fired) * kDt, 0.3f, 1.5f * kDt);
}

/// Triggers whose moment the part never reached while it ran fire as it ends: a Time trigger past
/// its end time, a Move trigger past its arrival.
TEST(MovEffect, TimeAndMoveTriggersNotReachedWhileRunningFireWhenThePartEnds) {
    Rig r;
    EffectHelper* first = r.part("first");
    first->m_endTime = 0.25f;
    first->m_movementFactor = 0.5f; // half way when it ends
    auto trigger = [&](TRIGGER type, float val, const char* target) {
        EffectTrigger t;
        t.m_nTriggerType = type;
        t.m_val = val;
        t.m_effectName = target;
        first->m_triggers.push_back(t);
    };
    // Five seconds lies far beyond the part's end at 0.25 s, and the 2.0 below lies beyond full
    // progress, which is 1. Neither moment can come while the part runs.
    trigger(TRIGGER::Time, 5.0f, "late");
    trigger(TRIGGER::Move, 2.0f, "far");
    std::vector<EffectHelper*> parts{first};
    for (const char* name : {"late", "far"}) {
        EffectHelper* p = r.part(name);
        p->m_startType = EffectHelper::START::Trigger;
        p->m_endTime = 10;
        parts.push_back(p);
    }
    r.finish(parts);
    EffectHelper* late = parts[1];
    EffectHelper* far = parts[2];
    int ended = -1, lateAt = -1, farAt = -1, frame = 0;
    r.driver->after = [&] {
        ++frame;
        // Both flags are needed: a part that has not started yet is not running either.
        if (ended < 0 && first->m_started && !first->m_running) ended = frame;
        if (lateAt < 0 && late->m_started) lateAt = frame;
        if (farAt < 0 && far->m_started) farAt = frame;
    };
    r.frames(40);
    ASSERT_GT(ended, 0);
    // Equality is possible because the targets come after the first part in the list, so they
    // still get their update in that frame.
    EXPECT_EQ(lateAt, ended) << "the Time trigger past the end";
    EXPECT_EQ(farAt, ended) << "the Move trigger past the arrival";
}

TEST(MovEffect, ATriggerWithAnIdIsReportedOnceEvenWithoutATarget) {
    Rig r;
    EffectHelper* p = r.part("p");
    // Longer than the 60 frames run here, so the part's end plays no role and the trigger fires by
    // its time.
    p->m_endTime = 2;
    EffectTrigger t;
    t.m_nTriggerType = TRIGGER::Time;
    t.m_val = 0.2f;
    t.m_effectID = 7;
    t.m_effectName = "nobody";
    p->m_triggers.push_back(t);
    r.finish({p});
    r.frames(30);
    // With false the call only looks; with true it also takes the report. Hence the answers true,
    // true, false: the look leaves it in place, the first taking removes it, and the second finds
    // nothing.
    EXPECT_TRUE(r.effect->IsTriggerActivated(7, false));
    EXPECT_TRUE(r.effect->IsTriggerActivated(7, true));
    EXPECT_FALSE(r.effect->IsTriggerActivated(7, true));
    r.frames(30);
    EXPECT_FALSE(r.effect->IsTriggerActivated(7, false)) << "it fired once";
    EXPECT_FALSE(r.effect->IsTriggerActivated(3, false));
}

TEST(MovEffect, AStopTriggerOnTheEndOfOnePartEndsAnotherInThatFrame) {
    Rig r;
    EffectHelper* a = r.part("a");
    a->m_endTime = 0.25f;
    EffectTrigger stop;
    stop.m_nTriggerType = TRIGGER::End;
    // Makes the trigger end its target instead of starting it.
    stop.m_stopEffect = true;
    stop.m_effectName = "b";
    a->m_triggers.push_back(stop);
    EffectHelper* b = r.part("b");
    b->m_endType = EffectHelper::END::Trigger;
    // The order matters: with b before a, b would already have had its update when a ends.
    r.finish({a, b});
    int aEnded = -1, bEnded = -1, frame = 0;
    r.driver->after = [&] {
        ++frame;
        if (aEnded < 0 && a->m_started && !a->m_running) aEnded = frame;
        if (bEnded < 0 && b->m_started && !b->m_running) bEnded = frame;
    };
    r.frames(40);
    ASSERT_GT(aEnded, 0);
    EXPECT_EQ(bEnded, aEnded) << "b updates after a in the same frame";
}

TEST(MovEffect, SwappedEndsTravelFromTheDestinationBackToTheOrigin) {
    Rig r;
    EffectHelper* p = r.part("back");
    p->m_endType = EffectHelper::END::Move;
    p->m_from = loc::ToPos;
    p->m_to = loc::FromPos;
    r.finish({p});
    r.effect->SetFromToPos(Vec3(1, 0, 0), Vec3(9, 0, 0));
    r.frames(2);
    // Two frames have moved it a little; the bound allows half a unit out of the 8 to travel.
    EXPECT_GT(p->node()->position().x, 8.5f) << "it starts at the stored destination";
    r.framesUntil([&] { return !p->m_running; });
    EXPECT_FLOAT_EQ(p->node()->position().x, 1.0f);
}

TEST(MovEffect, AFinishedOrPausedEffectAnswersTrueAndChangesNothing) {
    Rig r;
    EffectHelper* p = r.part("p");
    p->m_endTime = 0.05f;
    r.finish({p});
    // Two frames are 0.033 s, short of the end at 0.05 s, so the pause catches the part while it
    // runs.
    r.frames(2);
    r.effect->Pause();
    EXPECT_FALSE(r.effect->IsPlaying());
    const float clock = r.effect->m_time;
    r.frames(5);
    EXPECT_TRUE(r.driver->lastResult);
    EXPECT_FLOAT_EQ(r.effect->m_time, clock);
    r.effect->Resume();
    r.framesUntil([&] { return r.effect->IsFinished(); });
    // framesUntil stops on the frame that finished the effect, so lastResult is that frame's
    // answer. Only the next call reports true.
    EXPECT_FALSE(r.driver->lastResult) << "the finishing frame still answers false";
    r.frames(1);
    EXPECT_TRUE(r.driver->lastResult);
}

TEST(MovEffect, PlayWaitsOutItsDelayAndStopPutsEverythingAway) {
    Rig r;
    EffectHelper* p = r.part("p");
    p->m_endTime = 5;
    r.finish({p});
    // Replaces the immediate start made in finish(). The delay is 15 frames: the first 10 fall
    // short of it and the next 10 pass it.
    r.effect->Play(0.25f);
    r.frames(10);
    EXPECT_FALSE(p->m_started);
    // The effect's clock does not count the delay.
    EXPECT_FLOAT_EQ(r.effect->m_time, 0.0f);
    r.frames(10);
    EXPECT_TRUE(p->m_started);
    r.effect->Stop();
    EXPECT_TRUE(r.effect->IsFinished());
    EXPECT_FALSE(r.root->activeSelf());
    EXPECT_FALSE(p->m_started);
    // Stop removes live particles at once, whereas a part that ends by itself lets them live out
    // their time.
    EXPECT_EQ(p->node()->getComponent<engine::ParticleEmitter>()->particleCount(), 0);
    EXPECT_EQ(r.effect->GetEffectHelperByIndex(1), nullptr);
    EXPECT_EQ(r.effect->GetEffectHelperByIndex(0), p);
    EXPECT_EQ(r.effect->GetEffectHelperByName("p"), p);
}

TEST(MovEffect, MarkersComeFromTheEffectsChildrenAndAreHidden) {
    Rig r;
    engine::SceneNode* start = r.world.createNode("StartPos", r.root);
    r.world.createNode("EndPos", r.root);
    EffectHelper* p = r.part("p");
    r.finish({p});
    // The test never sets m_startMarker; the effect's setup has to find the node among the root's
    // children.
    EXPECT_EQ(p->m_startMarker.get(), start);
    EXPECT_FALSE(start->activeSelf()) << "the part hides its markers";
}

} // namespace
