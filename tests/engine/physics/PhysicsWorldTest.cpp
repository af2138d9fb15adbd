// PhysicsWorld: falling, resting, kinematic motion, fixed stepping, body changes and stale ids.
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsTestScene.h"
#include "engine/runtime/Log.h"

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace engine;
using namespace physics_test;

// Exercises a bare PhysicsWorld, with no nodes or app around it. Each test creates bodies from
// descriptions, keeps the BodyId that comes back, advances time with step() or runFor(), and reads
// poses and velocities through the id. step() cuts frame time into fixed steps of one kFrame and
// carries a remainder over, so a call may run no step at all. Kinematic targets are set before the
// step that is to reach them. Calls with a stale id or on an unsuitable kind of body are refused
// through their return value.
TEST(PhysicsWorld, DynamicBoxFallsFromRestUnderGravity) {
    PhysicsWorld world;
    const BodyId body = world.createBody(box(BodyKind::Dynamic, {1, 20, -2}));
    runFor(world, 1.0f);

    const Vec3 position = positionOf(world, body);
    EXPECT_NEAR(20.0f - position.y, 0.5f * 9.81f, 0.15f); // 1/2 g t^2 after one second
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.z, -2.0f);
    EXPECT_NEAR(world.linearVelocity(body)->y, -9.81f, 0.05f);
    EXPECT_NEAR(glm::angle(world.pose(body)->rotation), 0.0f, 1e-4f);
}

// The box has half a unit below its centre, so it rests at y = 0.5 on the ground plane.
TEST(PhysicsWorld, BoxComesToRestOnStaticGroundAndFallsAsleep) {
    PhysicsWorld world;
    addGround(world);
    const BodyId body = world.createBody(box(BodyKind::Dynamic, {0, 3, 0}));
    runFor(world, 2.0f);

    EXPECT_NEAR(positionOf(world, body).y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(*world.linearVelocity(body)), 0.05f);
    // The fall of 2.5 takes about 0.7 s, so at this point the box has rested for only some 1.3 s,
    // too short for sleep.
    EXPECT_FALSE(world.isSleeping(body));

    runFor(world, 3.0f); // resting for over two seconds lets Bullet put it to sleep
    EXPECT_TRUE(world.isSleeping(body));
    EXPECT_NEAR(positionOf(world, body).y, 0.5f, 0.02f);
}

TEST(PhysicsWorld, NewGravityReachesSleepingBodies) {
    PhysicsWorld world;
    addGround(world);
    const BodyId body = world.createBody(box(BodyKind::Dynamic, {0, 0.5f, 0}));
    runFor(world, 4.0f);
    // The test means nothing unless the body really sleeps here. Bullet does not move a sleeping
    // body, so the new gravity has to wake it.
    ASSERT_TRUE(world.isSleeping(body));

    world.setGravity({0, 9.81f, 0});
    runFor(world, 1.0f);
    // One second of upward pull lifts it by about 4.9 from 0.5.
    EXPECT_GT(positionOf(world, body).y, 4.0f);
    EXPECT_EQ(world.gravity(), Vec3(0, 9.81f, 0));
}

// Both boxes are one unit wide and their centres start 2 apart, so the pusher travels one unit
// before it touches and then pushes for the remaining two.
TEST(PhysicsWorld, KinematicBoxPushesDynamicBoxAhead) {
    PhysicsWorld world;
    addGround(world);
    const BodyId pushed = world.createBody(box(BodyKind::Dynamic, {2, 0.5f, 0}));
    // Its centre is 0.05 higher than the resting box's, so its underside runs clear of the ground.
    const BodyId pusher = world.createBody(box(BodyKind::Kinematic, {0, 0.55f, 0}));
    runFor(world, 0.5f);

    const float speed = 1.0f;
    for (int frame = 1; frame <= framesIn(3.0f); ++frame) {
        // The target is worked out from the frame number instead of being added up, so rounding
        // does not build up: frame 180 gives 3.
        world.setKinematicTarget(pusher, {speed * kFrame * frame, 0.55f, 0}, Quat(1, 0, 0, 0));
        world.step(kFrame);
    }
    const float pusherX = positionOf(world, pusher).x;
    EXPECT_NEAR(pusherX, 3.0f, 1e-4f);
    // Pushed, not passed through: it stays a box width ahead of the pusher's centre.
    EXPECT_GT(positionOf(world, pushed).x, pusherX + 0.95f);
    EXPECT_NEAR(positionOf(world, pushed).z, 0.0f, 0.1f);
}

// The platform's top is at 0.25 and the rider's half height is 0.25, so the rider's centre belongs
// at 0.5.
TEST(PhysicsWorld, KinematicPlatformCarriesBoxRestingOnIt) {
    PhysicsWorld world;
    const BodyId platform = world.createBody(box(BodyKind::Kinematic, {0, 0, 0}, {3, 0.25f, 3}));
    const BodyId rider = world.createBody(box(BodyKind::Dynamic, {0, 0.5f, 0}, Vec3(0.25f)));
    runFor(world, 0.5f);

    // Over 2 s the platform moves one unit but reaches 3 to each side. A rider left behind would
    // still be on top of it, so only the x check shows that it was carried.
    const float speed = 0.5f;
    for (int frame = 1; frame <= framesIn(2.0f); ++frame) {
        world.setKinematicTarget(platform, {speed * kFrame * frame, 0, 0}, Quat(1, 0, 0, 0));
        world.step(kFrame);
    }
    const Vec3 riderAt = positionOf(world, rider);
    EXPECT_NEAR(riderAt.x, positionOf(world, platform).x, 0.1f); // friction takes it along
    EXPECT_NEAR(riderAt.y, 0.5f, 0.02f);                         // still on top, not fallen through
}

// A target is a place to reach by the end of the next frame that steps. When the frame holds
// several steps, the way and the turn are divided among them.
TEST(PhysicsWorld, KinematicMoveIsSpreadOverTheFramesSteps) {
    PhysicsWorld world;
    const BodyId body = world.createBody(box(BodyKind::Kinematic, {0, 0, 0}));
    const Quat quarterTurn = glm::angleAxis(glm::radians(90.0f), axis::up);
    ASSERT_TRUE(world.setKinematicTarget(body, {0.1f, 0, 0}, quarterTurn));
    EXPECT_FLOAT_EQ(positionOf(world, body).x, 0.0f); // nothing moves before the step

    world.step(2 * kFrame); // two internal steps
    EXPECT_EQ(world.stepCount(), 2u);
    const BodyPose pose = *world.pose(body);
    EXPECT_NEAR(pose.position.x, 0.1f, 1e-5f);
    EXPECT_NEAR(glm::angle(pose.rotation), glm::radians(90.0f), 1e-4f);
    // Moving at the same speed in both steps (a jump would show no velocity in the last one).
    EXPECT_NEAR(world.linearVelocity(body)->x, 0.1f / (2 * kFrame), 1e-3f);
    // A quarter turn is about 1.571 radians; over 1/30 s that makes about 47 per second.
    EXPECT_NEAR(world.angularVelocity(body)->y, glm::radians(90.0f) / (2 * kFrame), 1e-2f);

    world.step(kFrame); // no new target: it stays
    EXPECT_NEAR(positionOf(world, body).x, 0.1f, 1e-5f);
    EXPECT_NEAR(glm::length(*world.linearVelocity(body)), 0.0f, 1e-4f);
}

TEST(PhysicsWorld, WithNothingSimulatedKinematicBodiesMoveAndABodyAddedLaterMeetsThemInMotion) {
    // While no body is dynamic Bullet's dynamics do not step; the kinematic platform still goes
    // where it is sent, with the velocity of its move, and rays find it there. A box dropped onto
    // it afterwards is carried at the platform's speed, not flung by a jump from a stale pose.
    PhysicsWorld world;
    const BodyId platform = world.createBody(box(BodyKind::Kinematic, {0, 0, 0}, {3, 0.25f, 3}));
    const float speed = 0.5f;
    int frame = 0;
    const auto move = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            world.setKinematicTarget(platform, {speed * kFrame * static_cast<float>(frame + 1), 0, 0},
                                     glm::angleAxis(0.01f * static_cast<float>(frame + 1), axis::up));
            world.step(kFrame);
        }
    };
    move(framesIn(1.0f));
    EXPECT_EQ(world.stepCount(), static_cast<std::uint64_t>(framesIn(1.0f)));
    EXPECT_NEAR(positionOf(world, platform).x, speed * 1.0f, 1e-4f);
    EXPECT_NEAR(world.linearVelocity(platform)->x, speed, 1e-3f);
    EXPECT_NEAR(world.angularVelocity(platform)->y, 0.01f / kFrame, 1e-2f);
    const auto hit = world.rayCast({speed + 2.9f, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit) << "the broadphase followed the platform";
    EXPECT_EQ(hit->body, platform);

    const BodyId rider = world.createBody(box(BodyKind::Dynamic, {speed, 0.5f, 0}, Vec3(0.25f)));
    move(framesIn(1.0f));
    const Vec3 riderAt = positionOf(world, rider);
    EXPECT_NEAR(riderAt.y, 0.5f, 0.02f) << "resting on the platform";
    EXPECT_NEAR(glm::length(*world.linearVelocity(rider)), glm::length(*world.linearVelocity(platform)), 0.1f)
        << "carried along at about the platform's speed";
}

// Two halves of a step add up to one. The target must stay pending through the first call, which
// simulates nothing, and be reached in full in the second.
TEST(PhysicsWorld, KinematicTargetWaitsForAFrameThatSteps) {
    PhysicsWorld world;
    const BodyId body = world.createBody(box(BodyKind::Kinematic, {0, 0, 0}));
    world.setKinematicTarget(body, {1, 0, 0}, Quat(1, 0, 0, 0));
    world.step(kFrame / 2); // too short for a step
    EXPECT_FLOAT_EQ(positionOf(world, body).x, 0.0f);
    world.step(kFrame / 2);
    EXPECT_NEAR(positionOf(world, body).x, 1.0f, 1e-5f);
}

// One row of the table below. The expected count is the total over all repeats, not per pass.
struct SteppingCase {
    const char* name;
    std::vector<float> frames; ///< frame times, repeated `repeat` times
    int repeat;
    std::uint64_t expectedSteps;
};

// The uneven pair adds up to two steps, so 300 repeats give 600. A frame of 0.5 s would need 30
// steps but gets the limit of 4, and three of them give 12.
TEST(PhysicsWorld, FramesAreCutIntoWholeFixedSteps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const SteppingCase cases[] = {
        {"frames of one step", {kFrame}, 600, 600},
        {"frames of half a step", {kFrame / 2}, 120, 60},
        {"frames of two steps", {2 * kFrame}, 30, 60},
        {"uneven frames", {kFrame * 0.7f, kFrame * 1.3f}, 300, 600},
        {"a stall runs at most the sub-step limit", {0.5f}, 3, 12},
        {"zero, negative and non-finite frames run nothing", {0.0f, -kFrame, nan, inf}, 10, 0},
    };
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so no leftover time from one case reaches the next.
        PhysicsWorld world;
        for (int r = 0; r < c.repeat; ++r)
            for (float dt : c.frames)
                world.step(dt);
        EXPECT_EQ(world.stepCount(), c.expectedSteps);
    }
}

// Ten seconds would be 600 steps; the limit allows 4 and the rest is thrown away. If it were kept,
// the next short frame would again run 4 steps instead of one.
TEST(PhysicsWorld, TimeDroppedByAStallIsNotCaughtUpLater) {
    PhysicsWorld world;
    world.step(10.0f);
    EXPECT_EQ(world.stepCount(), 4u);
    world.step(kFrame);
    EXPECT_EQ(world.stepCount(), 5u);
}

// pose() gives the result of the last step, while interpolatedPose() lies between the last two,
// placed by the time carried over. With nothing carried it equals the older step; with half a step
// carried it is their average.
TEST(PhysicsWorld, InterpolatedPoseBlendsTheLastTwoSteps) {
    PhysicsWorld world;
    const BodyId body = world.createBody(box(BodyKind::Dynamic, {0, 10, 0}));
    // Whole frames only, so no time is left over and the two heights read next belong to
    // neighbouring steps.
    runFor(world, 9 * kFrame);
    const float before = positionOf(world, body).y;
    world.step(kFrame);
    const float after = positionOf(world, body).y;
    ASSERT_LT(after, before);
    EXPECT_NEAR(world.interpolatedPose(body)->position.y, before, 1e-5f); // no time carried over

    world.step(kFrame / 2); // half a step carried over, nothing simulated
    EXPECT_FLOAT_EQ(positionOf(world, body).y, after);
    EXPECT_NEAR(world.interpolatedPose(body)->position.y, (before + after) / 2, 1e-5f);
}

// The body is falling and half a step is carried over, so a blend is under way. setPose() has to
// replace both ends of it; otherwise the drawn body would sweep from its old place to the new one.
TEST(PhysicsWorld, TeleportLeavesNothingToBlend) {
    PhysicsWorld world;
    const BodyId body = world.createBody(box(BodyKind::Dynamic, {0, 10, 0}));
    runFor(world, 0.5f);
    world.step(kFrame / 2);
    ASSERT_TRUE(world.setPose(body, {5, 5, 5}, Quat(1, 0, 0, 0)));
    EXPECT_EQ(world.pose(body)->position, Vec3(5, 5, 5));
    EXPECT_EQ(world.interpolatedPose(body)->position, Vec3(5, 5, 5));
}

// The same body passes through all three kinds under one id. Time spent as kinematic must leave no
// speed behind, so its first second as dynamic is a plain fall of about 4.9.
TEST(PhysicsWorld, KinematicTurnedDynamicFallsFromRest) {
    PhysicsWorld world;
    const BodyId body = world.createBody(box(BodyKind::Kinematic, {0, 5, 0}));
    runFor(world, 0.5f);
    EXPECT_FLOAT_EQ(positionOf(world, body).y, 5.0f);
    EXPECT_FALSE(world.setLinearVelocity(body, {1, 0, 0})); // a kinematic body's velocity is its motion

    ASSERT_TRUE(world.setKind(body, BodyKind::Dynamic));
    EXPECT_EQ(world.kind(body), BodyKind::Dynamic);
    runFor(world, 1.0f);
    EXPECT_NEAR(5.0f - positionOf(world, body).y, 0.5f * 9.81f, 0.15f);

    // There is no ground here and the body is in full fall, so only the change of kind can stop
    // it.
    ASSERT_TRUE(world.setKind(body, BodyKind::Static));
    const float stoppedAt = positionOf(world, body).y;
    runFor(world, 0.5f);
    EXPECT_FLOAT_EQ(positionOf(world, body).y, stoppedAt);
}

// Shrinking the half height from 0.5 to 0.25 leaves the box hanging 0.25 above the ground. It has
// to drop and settle on its new lower face, with its centre at 0.25.
TEST(PhysicsWorld, ResizedBoxRestsOnItsNewFaces) {
    PhysicsWorld world;
    addGround(world);
    const BodyId body = world.createBody(box(BodyKind::Dynamic, {0, 0.5f, 0}));
    runFor(world, 0.5f);
    ASSERT_TRUE(world.setBoxHalfExtents(body, {1, 0.25f, 1}));
    EXPECT_EQ(world.boxHalfExtents(body), Vec3(1, 0.25f, 1));
    runFor(world, 1.0f);
    EXPECT_NEAR(positionOf(world, body).y, 0.25f, 0.02f);
}

// Resistance to turning depends on the shape, so resizing must work it out anew. Both bodies get
// the same push at the same distance from their centres and must spin alike.
TEST(PhysicsWorld, ResizedBoxTurnsLikeABoxMadeThatSize) {
    PhysicsWorld world({.gravity = Vec3(0)});
    const Vec3 size(2, 0.1f, 0.3f);
    const BodyId resized = world.createBody(box(BodyKind::Dynamic, {0, 0, 0}));
    const BodyId made = world.createBody(box(BodyKind::Dynamic, {0, 0, 10}, size));
    ASSERT_TRUE(world.setBoxHalfExtents(resized, size));
    world.applyImpulse(resized, {0, 1, 0}, {1, 0, 0});
    // The point is in world coordinates, so it includes this body's z of 10; relative to the
    // centre it is again (1, 0, 0).
    world.applyImpulse(made, {0, 1, 0}, {1, 0, 10});
    const Vec3 spin = *world.angularVelocity(made);
    // Two bodies that did not spin at all would also agree, so a real spin is required first.
    ASSERT_GT(glm::length(spin), 0.1f);
    EXPECT_NEAR(glm::distance(*world.angularVelocity(resized), spin), 0.0f, 1e-4f);
}

// An impulse of 4 on a mass of 2 adds a speed of 2. The velocity changes within the call, before
// any step.
TEST(PhysicsWorld, ImpulseChangesVelocityByImpulseOverMass) {
    PhysicsWorld world({.gravity = Vec3(0)});
    BodyDesc desc = box(BodyKind::Dynamic, {0, 0, 0});
    desc.mass = 2.0f;
    const BodyId body = world.createBody(desc);
    ASSERT_TRUE(world.applyImpulse(body, {4, 0, 0}));
    EXPECT_NEAR(world.linearVelocity(body)->x, 2.0f, 1e-5f);
    // The arm (0.5, 0, 0) crossed with the push (0, 0, 1) gives (0, -0.5, 0), hence the sign.
    ASSERT_TRUE(world.applyImpulse(body, {0, 0, 1}, {0.5f, 0, 0})); // off-centre: spins about -Y
    EXPECT_LT(world.angularVelocity(body)->y, 0.0f);
    runFor(world, 1.0f);
    // The second push was along Z, so the speed along X is still 2 and one second covers 2 units.
    EXPECT_NEAR(positionOf(world, body).x, 2.0f, 0.01f);
}

// An id is a slot index and a generation. Destroying a body frees its slot, and the next body
// takes it under a new generation, so an old id can be told from the current one although both
// name the same slot.
TEST(PhysicsWorld, StaleAndEmptyIdsAreIgnored) {
    PhysicsWorld world;
    const BodyId stale = world.createBody(box(BodyKind::Dynamic, {0, 0, 0}, Vec3(0.5f)));
    ASSERT_TRUE(world.destroyBody(stale));
    const BodyId reused = world.createBody(box(BodyKind::Dynamic, {3, 0, 0}));
    EXPECT_EQ(reused.index, stale.index); // the slot is reused...
    EXPECT_NE(reused, stale);             // ...under a new generation

    // No rotation; w comes first in this constructor.
    const Quat none(1, 0, 0, 0);
    // Each call is wrapped to give a bool, with optional results reduced to whether they hold a
    // value, so one loop can check them all. A call added to PhysicsWorld that takes an id needs
    // its own entry here.
    const std::vector<std::pair<const char*, std::function<bool(BodyId)>>> calls = {
        {"destroyBody", [&](BodyId id) { return world.destroyBody(id); }},
        {"isAlive", [&](BodyId id) { return world.isAlive(id); }},
        {"kind", [&](BodyId id) { return world.kind(id).has_value(); }},
        {"setKind", [&](BodyId id) { return world.setKind(id, BodyKind::Static); }},
        {"setKinematicTarget", [&](BodyId id) { return world.setKinematicTarget(id, {}, none); }},
        {"setPose", [&](BodyId id) { return world.setPose(id, {}, none); }},
        {"pose", [&](BodyId id) { return world.pose(id).has_value(); }},
        {"interpolatedPose", [&](BodyId id) { return world.interpolatedPose(id).has_value(); }},
        {"setBoxHalfExtents", [&](BodyId id) { return world.setBoxHalfExtents(id, Vec3(1)); }},
        {"boxHalfExtents", [&](BodyId id) { return world.boxHalfExtents(id).has_value(); }},
        {"setLinearVelocity", [&](BodyId id) { return world.setLinearVelocity(id, {}); }},
        {"linearVelocity", [&](BodyId id) { return world.linearVelocity(id).has_value(); }},
        {"setAngularVelocity", [&](BodyId id) { return world.setAngularVelocity(id, {}); }},
        {"angularVelocity", [&](BodyId id) { return world.angularVelocity(id).has_value(); }},
        {"applyImpulse",
         [&](BodyId id) {
             return world.applyImpulse(id, {1, 0, 0});
         }},
        {"applyImpulse at",
         [&](BodyId id) {
             return world.applyImpulse(id, {1, 0, 0}, {});
         }},
        {"wake", [&](BodyId id) { return world.wake(id); }},
        {"isSleeping", [&](BodyId id) { return world.isSleeping(id); }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_FALSE(call(stale)) << name << " with a stale id";
        EXPECT_FALSE(call(BodyId{})) << name << " with an empty id";
        // Only one slot has been used, so index 99 also tests the bounds check.
        EXPECT_FALSE(call(BodyId{99, 1})) << name << " with an id past the table";
    }
    // If any call had gone by the index alone, destroyBody, setKind or setPose would have hit the
    // body now in that slot.
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(positionOf(world, reused).x, 3.0f); // the new body was not touched through the stale id
    EXPECT_EQ(world.kind(reused), BodyKind::Dynamic);
}

// Each body is alive, so these calls fail for its kind and not for its id. Only dynamic bodies
// take impulses here, and a static one can still be placed with setPose().
TEST(PhysicsWorld, CallsThatNeedAnotherKindAreRefused) {
    PhysicsWorld world;
    const BodyId dynamicBody = world.createBody(box(BodyKind::Dynamic, {0, 0, 0}));
    const BodyId staticBody = world.createBody(box(BodyKind::Static, {5, 0, 0}));
    const Quat none(1, 0, 0, 0);
    EXPECT_FALSE(world.setKinematicTarget(dynamicBody, {1, 0, 0}, none));
    EXPECT_FALSE(world.setKinematicTarget(staticBody, {1, 0, 0}, none));
    EXPECT_FALSE(world.applyImpulse(staticBody, {1, 0, 0}));
    EXPECT_FALSE(world.setAngularVelocity(staticBody, {1, 0, 0}));
    // A static body does not count as sleeping, although it never moves by itself.
    EXPECT_FALSE(world.isSleeping(staticBody));
    EXPECT_TRUE(world.setPose(staticBody, {6, 0, 0}, none));
    EXPECT_EQ(positionOf(world, staticBody), Vec3(6, 0, 0));
}

// A bad description still yields a live body: the faulty value is replaced and a warning says so.
TEST(PhysicsWorld, BadDescriptionsAreLoggedAndReplaced) {
    // `spoil` damages one field of a good description, `warning` is the message it must cause, and
    // `check` looks at the value used instead.
    struct Case {
        const char* name;
        std::function<void(BodyDesc&)> spoil;
        std::string warning;
        std::function<void(PhysicsWorld&, BodyId)> check;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"negative extent",
         [](BodyDesc& d) {
             d.halfExtents = {-1, 0.5f, 0.5f};
         },
         "PhysicsWorld: box half extents must be positive; replaced by the smallest box side",
         [](PhysicsWorld& w, BodyId id) { EXPECT_NEAR(w.boxHalfExtents(id)->x, 0.0005f, 1e-6f); }},
        {"zero mass", [](BodyDesc& d) { d.mass = 0; },
         "PhysicsWorld: a dynamic body needs a positive mass; using 1",
         [](PhysicsWorld& w, BodyId id) {
             // The mass cannot be read directly here, so it is measured: an impulse of 1 that
             // gives a speed of 1 means a mass of 1.
             w.applyImpulse(id, {1, 0, 0});
             EXPECT_NEAR(w.linearVelocity(id)->x, 1.0f, 1e-5f);
         }},
        {"NaN position",
         [nan](BodyDesc& d) {
             d.position = {nan, 0, 0};
         },
         "PhysicsWorld: body position must be finite; using the origin",
         [](PhysicsWorld& w, BodyId id) { EXPECT_EQ(w.pose(id)->position.x, 0.0f); }},
        {"zero rotation", [](BodyDesc& d) { d.rotation = Quat(0, 0, 0, 0); },
         "PhysicsWorld: body rotation must be a finite, non-zero quaternion; using none",
         [](PhysicsWorld& w, BodyId id) { EXPECT_NEAR(w.pose(id)->rotation.w, 1.0f, 1e-6f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the body, so that the warnings from createBody() are caught, and made anew
        // for each case, so that an earlier message cannot satisfy a later check.
        LogCapture log;
        PhysicsWorld world({.gravity = Vec3(0)});
        BodyDesc desc = box(BodyKind::Dynamic, {0, 0, 0});
        c.spoil(desc);
        const BodyId id = world.createBody(desc);
        ASSERT_TRUE(world.isAlive(id));
        EXPECT_TRUE(log.contains(c.warning, LogLevel::Warning));
        // Read before the step below, so the values are those createBody() put in place.
        c.check(world, id);
        world.step(kFrame); // and the world still steps
    }
}

// A quaternion of length 2 still describes a clear rotation, unlike the zero one above, so it is
// scaled to length 1 without a warning.
TEST(PhysicsWorld, UnnormalisedRotationIsNormalisedSilently) {
    LogCapture log;
    PhysicsWorld world;
    const BodyId id = world.createBody([] {
        BodyDesc d = box(BodyKind::Static, {});
        d.rotation = Quat(2, 0, 0, 0);
        return d;
    }());
    EXPECT_NEAR(glm::length(world.pose(id)->rotation), 1.0f, 1e-6f);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

// At 60 units per second the centre goes from 2.5 to about 1.5, 0.5 and -0.5. The sliver overlaps
// the floor, 0.04 thick, at none of these places, so testing only the end of each step would miss
// it.
TEST(PhysicsWorld, FastThinSliverDoesNotTunnelThroughThinFloor) {
    PhysicsWorld world;
    const BodyId floor = world.createBody(box(BodyKind::Static, {0, -0.02f, 0}, {5, 0.02f, 5}));
    // A metre per step, far more than the floor is thick; the steps straddle the floor.
    const BodyId sliver = world.createBody(box(BodyKind::Dynamic, {0, 2.5f, 0}, {0.3f, 0.05f, 0.01f}));
    world.setLinearVelocity(sliver, {0, -60, 0});
    runFor(world, 1.0f);
    // The floor's centre is at -0.02; a sliver that had passed through would be far below it after
    // a second.
    EXPECT_GT(positionOf(world, sliver).y, -0.02f);
    EXPECT_TRUE(world.isAlive(floor));
}

} // namespace
