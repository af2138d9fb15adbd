// PhysicsWorld contact events: begins once per new contact, ends, triggers, filters, changes while
// dispatching.
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsTestScene.h"
#include "engine/runtime/Log.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace engine;
using namespace physics_test;

/// Runs frames and keeps a copy of every event delivered.
struct EventLog {
    std::vector<ContactEvent> begins;
    std::vector<ContactEvent> ends;

    void run(PhysicsWorld& world, float seconds) {
        for (int i = 0, n = framesIn(seconds); i < n; ++i) {
            world.step(kFrame);
            world.forEachContactBegin([&](const ContactEvent& e) { begins.push_back(e); });
            world.forEachContactEnd([&](const ContactEvent& e) { ends.push_back(e); });
        }
    }
    static long countOf(const std::vector<ContactEvent>& events, BodyId x, BodyId y) {
        return std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
            return (e.a == x && e.b == y) || (e.a == y && e.b == x);
        });
    }
};

TEST(ContactEvents, BeginIsReportedOncePerNewContact) {
    PhysicsWorld world;
    const BodyId ground = addGround(world);
    const BodyId body = world.createBody(box(BodyKind::Dynamic, {0, 2.5f, 0}, Vec3(0.5f)));
    EventLog log;
    log.run(world, 3.0f); // lands and rests for over two seconds

    ASSERT_EQ(EventLog::countOf(log.begins, ground, body), 1);
    EXPECT_EQ(EventLog::countOf(log.ends, ground, body), 0);
    EXPECT_EQ(world.touchingPairCount(), 1u);
    const ContactEvent& landing = log.begins.front();
    EXPECT_EQ(landing.a, ground); // the smaller id comes first
    EXPECT_EQ(landing.b, body);
    EXPECT_NEAR(landing.point.y, 0.0f, 0.2f);
    EXPECT_NEAR(landing.normal.y, -1.0f, 1e-3f); // from the box towards the ground
    // The ground minus the box, measured before the impact was resolved: about sqrt(2 g h) upwards.
    EXPECT_NEAR(landing.relativeVelocity.y, 6.3f, 0.4f);

    world.setLinearVelocity(body, {0, 5, 0}); // hop off...
    log.run(world, 0.5f);
    EXPECT_EQ(EventLog::countOf(log.ends, ground, body), 1);
    EXPECT_EQ(world.touchingPairCount(), 0u);
    log.run(world, 2.0f); // ...and land again
    EXPECT_EQ(EventLog::countOf(log.begins, ground, body), 2);
    EXPECT_EQ(EventLog::countOf(log.ends, ground, body), 1);
}

TEST(ContactEvents, EventsLastUntilTheNextStep) {
    PhysicsWorld world;
    addGround(world);
    world.createBody(box(BodyKind::Dynamic, {0, 0.5f, 0}));
    world.step(kFrame);
    ASSERT_EQ(world.contactBegins().size(), 1u);
    EXPECT_EQ(world.contactBegins().size(), 1u); // reading does not consume
    world.step(0.0f);                            // a frame with no time still starts a new frame
    EXPECT_TRUE(world.contactBegins().empty());
}

TEST(ContactEvents, TriggerReportsContactsButLetsBodiesThrough) {
    PhysicsWorld world;
    BodyDesc zone = box(BodyKind::Static, {0, 0, 0}, {2, 0.25f, 2});
    zone.isTrigger = true;
    const BodyId trigger = world.createBody(zone);
    const BodyId body = world.createBody(box(BodyKind::Dynamic, {0, 2, 0}, Vec3(0.25f)));
    EventLog log;
    log.run(world, 1.5f);

    EXPECT_LT(positionOf(world, body).y, -2.0f);
    EXPECT_EQ(EventLog::countOf(log.begins, trigger, body), 1);
    EXPECT_EQ(EventLog::countOf(log.ends, trigger, body), 1);
}

TEST(ContactEvents, KinematicBodyHittingRubbleIsReported) {
    PhysicsWorld world;
    const BodyId ground = addGround(world); // kinematic and static never touch each other
    const BodyId rubble = world.createBody(box(BodyKind::Dynamic, {0, 0.5f, 0}));
    const BodyId tile = world.createBody(box(BodyKind::Kinematic, {-3, 0.6f, 0}));
    EventLog log;
    for (int frame = 1; frame <= framesIn(1.0f); ++frame) {
        world.setKinematicTarget(tile, {-3 + 3.0f * kFrame * frame, 0.6f, 0}, Quat(1, 0, 0, 0));
        log.run(world, kFrame);
    }
    EXPECT_EQ(EventLog::countOf(log.begins, tile, rubble), 1);
    EXPECT_EQ(EventLog::countOf(log.begins, tile, ground), 0);
}

TEST(ContactEvents, FilteredPairsNeitherCollideNorReport) {
    PhysicsWorld world;
    const BodyId ground = addGround(world);
    BodyDesc ghost = box(BodyKind::Dynamic, {0, 2, 0});
    ghost.filter = CollisionFilter{.group = 8, .mask = ~1}; // passes other dynamic bodies
    const BodyId upper = world.createBody(ghost);
    const BodyId lower = world.createBody(box(BodyKind::Dynamic, {0, 0.5f, 0}));
    EventLog log;
    log.run(world, 1.5f);

    EXPECT_EQ(EventLog::countOf(log.begins, upper, lower), 0);
    EXPECT_EQ(EventLog::countOf(log.begins, upper, ground), 1);
    EXPECT_NEAR(positionOf(world, upper).y, 0.5f, 0.05f); // fell through the other box onto the ground
}

TEST(ContactEvents, CatcherCanDestroyWhatHitsItWhileEventsAreDelivered) {
    PhysicsWorld world;
    const BodyId catcher = world.createBody(box(BodyKind::Static, {0, -10, 0}, {20, 0.5f, 20}));
    std::vector<BodyId> rubble;
    for (int i = 0; i < 8; ++i)
        rubble.push_back(world.createBody(box(BodyKind::Dynamic, {i * 1.5f, 0, 0}, {0.5f, 0.2f, 0.3f})));
    // Two pieces landing in the same step on each other and on the catcher: one event for a piece may
    // come after the callback has already destroyed it.
    rubble.push_back(world.createBody(box(BodyKind::Dynamic, {-5, 0, 0})));
    rubble.push_back(world.createBody(box(BodyKind::Dynamic, {-5, 1.0f, 0})));

    int destroyed = 0, created = 0;
    std::vector<ContactEvent> ends;
    for (int frame = 0; frame < framesIn(3.0f); ++frame) {
        world.step(kFrame);
        world.forEachContactBegin([&](const ContactEvent& e) {
            const BodyId other = e.a == catcher ? e.b : e.b == catcher ? e.a : BodyId{};
            if (!other.valid()) return;
            if (world.destroyBody(other)) ++destroyed;
            EXPECT_FALSE(world.pose(other).has_value());
            EXPECT_FALSE(world.setLinearVelocity(other, {1, 0, 0}));
            // Creating inside the callback reuses the freed slot under a new id.
            if (created < 2) {
                const BodyId fresh = world.createBody(box(BodyKind::Static, {100, 100 + 10.0f * created, 0}));
                EXPECT_NE(fresh, other);
                ++created;
            }
        });
        for (const ContactEvent& e : world.contactEnds())
            ends.push_back(e);
    }
    EXPECT_EQ(destroyed, static_cast<int>(rubble.size()));
    EXPECT_EQ(world.bodyCount(), 1u + created);
    for (BodyId id : rubble)
        EXPECT_FALSE(world.isAlive(id));
    EXPECT_TRUE(world.isAlive(catcher));
    EXPECT_EQ(EventLog::countOf(ends, catcher, rubble.front()), 0); // destroyed pairs end silently
    EXPECT_EQ(world.touchingPairCount(), 0u);
}

TEST(ContactEvents, SteppingFromACallbackIsRefused) {
    PhysicsWorld world;
    addGround(world);
    world.createBody(box(BodyKind::Dynamic, {0, 0.5f, 0}));
    world.step(kFrame);
    ASSERT_EQ(world.contactBegins().size(), 1u);
    LogCapture log;
    const std::uint64_t steps = world.stepCount();
    int calls = 0;
    world.forEachContactBegin([&](const ContactEvent&) {
        ++calls;
        world.step(kFrame);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.stepCount(), steps);
    EXPECT_TRUE(log.contains("PhysicsWorld::step called from a contact callback; ignored", LogLevel::Error));
    world.step(kFrame); // fine again once delivery is over
    EXPECT_EQ(world.stepCount(), steps + 1);
}

} // namespace
