// PhysicsWorld ray casts: nearest box, point, normal, distance, masks and misses.
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsTestScene.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

using namespace engine;
using namespace physics_test;

// Casts rays into small PhysicsWorld setups and compares the hits with answers worked out by hand.
// The table test builds one fixed scene and never steps it, so even its dynamic box stays where it
// was created. The other tests move, destroy or step bodies between casts, which shows that a
// query follows the current state of the world and not the state at creation.
constexpr std::int32_t kMarkedGroup = 4;

struct RayScene {
    PhysicsWorld world;
    BodyId nearBox, farBox, floor, turned;

    RayScene() {
        BodyDesc nearDesc = box(BodyKind::Static, {5, 0, 0}, Vec3(0.5f));
        // Group 4 is a single bit, so a ray mask of ~4 gives 4 & ~4 = 0 and skips this box, while
        // -1 has that bit set and hits it.
        nearDesc.filter = CollisionFilter{.group = kMarkedGroup, .mask = -1};
        nearBox = world.createBody(nearDesc);
        farBox = world.createBody(box(BodyKind::Dynamic, {10, 0, 0}, Vec3(0.5f)));
        floor = world.createBody(box(BodyKind::Static, {0, -5, 0}, {2, 0.5f, 2}));
        BodyDesc turnedDesc = box(BodyKind::Kinematic, {0, 0, -8}, Vec3(0.5f));
        // Turned by 45 degrees, the box points an edge at +z, so a ray along -z meets a slanted
        // face and the expected normal has equal x and z parts.
        turnedDesc.rotation = glm::angleAxis(glm::radians(45.0f), axis::up);
        turned = world.createBody(turnedDesc);
    }
};

// The expected body is a pointer to member because the table is written before the scene and its
// ids exist. For a miss, the point, normal and distance are not read.
struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::int32_t mask;
    BodyId RayScene::*expected; ///< nullptr: a miss
    Vec3 point;
    Vec3 normal;
    float distance;
};

TEST(RayCast, HitsTheNearestBoxWithItsPointAndNormal) {
    const float inf = std::numeric_limits<float>::infinity();
    // The front edge is at -8 + 0.7071 = -7.2929 and the face recedes as fast as it runs sideways,
    // so at x = 0.2 it lies at -7.4929.
    const float turnedFaceZ = -8 + 0.5f * std::sqrt(2.0f) - 0.2f; // the 45-degree face, 0.2 right of centre
    // clang-format off
    const RayCase cases[] = {
        {"nearest of two in line", {0, 0, 0}, {1, 0, 0}, 100, -1, &RayScene::nearBox, {4.5f, 0, 0}, {-1, 0, 0}, 4.5f},
        {"length does not matter", {0, 0, 0}, {3, 0, 0}, 100, -1, &RayScene::nearBox, {4.5f, 0, 0}, {-1, 0, 0}, 4.5f},
        {"unlimited distance", {0, 0, 0}, {1, 0, 0}, inf, -1, &RayScene::nearBox, {4.5f, 0, 0}, {-1, 0, 0}, 4.5f},
        {"mask skips the nearer", {0, 0, 0}, {1, 0, 0}, 100, ~kMarkedGroup, &RayScene::farBox, {9.5f, 0, 0}, {-1, 0, 0}, 9.5f},
        {"starting inside a box skips it", {5, 0, 0}, {1, 0, 0}, 100, -1, &RayScene::farBox, {9.5f, 0, 0}, {-1, 0, 0}, 4.5f},
        {"from behind", {20, 0.2f, 0.1f}, {-1, 0, 0}, 100, -1, &RayScene::farBox, {10.5f, 0.2f, 0.1f}, {1, 0, 0}, 9.5f},
        {"down onto a top face", {1, 10, 1}, {0, -1, 0}, 100, -1, &RayScene::floor, {1, -4.5f, 1}, {0, 1, 0}, 14.5f},
        {"onto a turned face", {0.2f, 0, 0}, {0, 0, -1}, 100, -1, &RayScene::turned, {0.2f, 0, turnedFaceZ}, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}, -turnedFaceZ},
        {"too short", {0, 0, 0}, {1, 0, 0}, 4.4f, -1, nullptr, {}, {}, 0},
        {"pointing away", {0, 0, 0}, {-1, 0, 0}, 100, -1, nullptr, {}, {}, 0},
        {"passing beside", {5, 0.6f, -10}, {0, 0, 1}, 100, -1, nullptr, {}, {}, 0},
        {"mask matches nothing", {0, 0, 0}, {1, 0, 0}, 100, 0, nullptr, {}, {}, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, -1, nullptr, {}, {}, 0},
        {"zero distance", {0, 0, 0}, {1, 0, 0}, 0, -1, nullptr, {}, {}, 0},
        {"NaN origin", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1, 0, 0}, 100, -1, nullptr, {}, {}, 0},
    };
    // clang-format on
    RayScene scene;
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RayHit> hit = scene.world.rayCast(c.origin, c.direction, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // Fatal, because the checks below read through the optional.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->body, scene.*c.expected);
        EXPECT_NEAR(glm::distance(hit->point, c.point), 0.0f, 2e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 2e-3f);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    }
}

TEST(RayCast, FollowsBodiesThatMovedOrWentAway) {
    RayScene scene;
    ASSERT_TRUE(scene.world.setPose(scene.nearBox, {3, 0, 0}, Quat(1, 0, 0, 0)));
    // Centre 3 minus half size 0.5 puts the near face at 2.5.
    EXPECT_NEAR(scene.world.rayCast({0, 0, 0}, {1, 0, 0}, 100)->distance, 2.5f, 2e-3f);

    ASSERT_TRUE(scene.world.destroyBody(scene.nearBox));
    const std::optional<RayHit> hit = scene.world.rayCast({0, 0, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, scene.farBox);
}

TEST(RayCast, FindsBodiesWhereTheyWereMoved) {
    PhysicsWorld world;
    const BodyId ground = addGround(world);
    const BodyId sleeper = world.createBody(box(BodyKind::Dynamic, {0, 0.5f, 0}));
    const BodyId wall = world.createBody(box(BodyKind::Static, {-5, 0.5f, 0}));
    const BodyId tile = world.createBody(box(BodyKind::Kinematic, {5, 0.5f, 0}));
    runFor(world, 4.0f);
    // The body must really be asleep here, or the teleport below would not cover moving a resting
    // body.
    ASSERT_TRUE(world.isSleeping(sleeper));

    // Teleports are seen at once; a kinematic move once it has been stepped.
    world.setPose(sleeper, {0, 0.5f, 10}, Quat(1, 0, 0, 0));
    world.setPose(wall, {-5, 0.5f, 10}, Quat(1, 0, 0, 0));
    world.setKinematicTarget(tile, {5, 0.5f, 10}, Quat(1, 0, 0, 0));
    // The ray runs from y = 5 down to y = -5. On a miss value() throws, which fails the test.
    const auto bodyBelow = [&](float x, float z) {
        return world.rayCast({x, 5, z}, {0, -1, 0}, 10).value().body;
    };
    // The first pass queries before any step and the second after one, so the teleported bodies
    // must be found both times. The kinematic tile is left out until the loop has stepped the
    // world twice.
    for (int stepped = 0; stepped < 2; ++stepped) {
        SCOPED_TRACE(stepped ? "after a step" : "before stepping");
        EXPECT_EQ(bodyBelow(0, 10), sleeper);
        EXPECT_EQ(bodyBelow(-5, 10), wall);
        EXPECT_EQ(bodyBelow(0, 0), ground);
        EXPECT_EQ(bodyBelow(-5, 0), ground);
        world.step(kFrame);
    }
    EXPECT_EQ(bodyBelow(5, 10), tile);
    EXPECT_NE(bodyBelow(5, 0), tile);
}

TEST(RayCast, HitsTriggers) {
    PhysicsWorld world;
    BodyDesc zone = box(BodyKind::Static, {0, 0, 5});
    // A trigger is reported like any other body, so a caller that wants solid hits has to filter
    // for itself.
    zone.isTrigger = true;
    const BodyId trigger = world.createBody(zone);
    const std::optional<RayHit> hit = world.rayCast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, trigger);
}

} // namespace
