// The physics system on real scenes: kinematic boxes follow nodes, rigidbodies fall, catchers hear it.
#include <gtest/gtest.h>

#include "engine/host/App.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "support/Probe.h"

namespace {

// Puts box colliders on scene nodes and lets the physics system move them frame by frame inside an
// app. A collider alone follows its node and pushes others, while one with a Rigidbody is
// simulated and moves its node. Tests build boxes through PhysicsScene, run frames, then read node
// positions, ray casts or what a behaviour heard in onCollisionEnter. This behaviour notes the
// name of whatever arrives and then destroys it, in that order, since the name is read from the
// node.
class Catcher : public engine::Behaviour<Catcher> {
public:
    std::vector<std::string> caught;
    void onCollisionEnter(const engine::Collision& c) override {
        caught.push_back(c.other ? c.other->name() : "?");
        node()->world()->destroy(c.other.get());
    }
};

// A world with physics as the only system added to the app. The world comes first because the
// members after it are constructed with it, and the clock is reset because Time is shared between
// tests.
struct PhysicsScene {
    engine::World world;
    engine::HeadlessBackend backend;
    engine::PhysicsSystem physics{world};
    engine::App app{world, backend};
    PhysicsScene() {
        engine::Time::reset();
        app.addSystem(&physics);
    }
    // The node's scale sizes the collider, so `size` is in full edge lengths, not the half extents
    // PhysicsWorld takes. A box 0.2 high has its top 0.1 above its centre.
    engine::SceneNode* box(const char* name, engine::Vec3 at, engine::Vec3 size) {
        engine::SceneNode* n = world.createNode(name);
        n->setLocalPosition(at);
        n->setLocalScale(size);
        n->addComponent<engine::BoxCollider>();
        return n;
    }
};

} // namespace

TEST(PhysicsSystem, ARigidbodyFallsUnderGravityFromRest) {
    PhysicsScene s;
    engine::SceneNode* rubble = s.box("rubble", {0, 10, 0}, {0.5f, 0.1f, 0.5f});
    rubble->addComponent<engine::Rigidbody>();
    s.app.run(60);
    // 0.5 g t^2 over one second, with a step of slack for the fixed-step start.
    EXPECT_NEAR(rubble->position().y, 10 - 0.5f * 9.81f, 0.25f);
    EXPECT_NEAR(rubble->position().x, 0, 1e-4f);
}

// The crate rests at 0.1 + 0.25 = 0.35: half the floor's height plus half its own. The floor then
// rises 1/60 in each of 60 frames, one unit in all, which gives 1.35.
TEST(PhysicsSystem, ColliderWithoutRigidbodyFollowsItsNodeAndPushesBodies) {
    PhysicsScene s;
    engine::SceneNode* floor = s.box("floor", {0, 0, 0}, {4, 0.2f, 4});
    engine::SceneNode* crate = s.box("crate", {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f});
    crate->addComponent<engine::Rigidbody>();
    s.app.run(30);
    EXPECT_NEAR(crate->position().y, 0.35f, 0.05f) << "rests on the floor";
    for (int i = 0; i < 60; ++i) {
        floor->translate({0, 1.0f / 60, 0});
        s.app.tick();
    }
    EXPECT_NEAR(crate->position().y, 1.35f, 0.1f) << "carried up by the moving floor";
}

// Without a Rigidbody the tile stays where its node is. Afterwards half a second of falling takes
// it down about 1.2, from 5 to below 4.
TEST(PhysicsSystem, AddingARigidbodyLaterLetsAFollowerFall) {
    PhysicsScene s;
    engine::SceneNode* tile = s.box("tile", {0, 5, 0}, {1, 0.1f, 1});
    s.app.run(10);
    EXPECT_FLOAT_EQ(tile->position().y, 5);
    tile->addComponent<engine::Rigidbody>();
    s.app.run(30);
    EXPECT_LT(tile->position().y, 4.0f);
}

TEST(PhysicsSystem, CatcherHearsEachArrivalOnceAndMayDestroyIt) {
    PhysicsScene s;
    engine::SceneNode* catcherNode = s.box("catcher", {0, -5, 0}, {20, 1, 20});
    auto* catcher = catcherNode->addComponent<Catcher>();
    engine::Ref<engine::SceneNode> a = s.box("a", {0, 0, 0}, {0.3f, 0.3f, 0.3f});
    engine::Ref<engine::SceneNode> b = s.box("b", {2, 2, 0}, {0.3f, 0.3f, 0.3f});
    a->addComponent<engine::Rigidbody>();
    b->addComponent<engine::Rigidbody>();
    s.app.run(120);
    EXPECT_EQ(catcher->caught, (std::vector<std::string>{"a", "b"}));
    // The Ref turns false once its node is destroyed, so it can be asked after the node has gone.
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // This list is static; only the catcher's own collider is left in it, so the destroyed boxes
    // have taken theirs out.
    EXPECT_TRUE(engine::BoxCollider::enabledColliders().size() == 1);
}

// The ray runs along +Z through both boxes and must report the one at 5, not the one at 10.
// Straight up there is nothing to hit, which gives null.
TEST(PhysicsSystem, RayCastFindsTheNearestCollider) {
    PhysicsScene s;
    engine::SceneNode* near = s.box("near", {0, 0, 5}, {1, 1, 1});
    s.box("far", {0, 0, 10}, {1, 1, 1});
    s.app.tick();
    engine::BoxCollider* hit = s.physics.rayCast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node(), near);
    EXPECT_EQ(s.physics.rayCast({0, 0, 0}, {0, 1, 0}, 100), nullptr);
}

TEST(PhysicsSystem, ABodyIdLeadsToItsColliderOnlyWhileTheColliderHoldsIt) {
    PhysicsScene s;
    engine::SceneNode* first = s.box("first", {0, 0, 5}, {1, 1, 1});
    s.app.tick();
    auto* collider = first->getComponent<engine::BoxCollider>();
    const engine::BodyId id = collider->body;
    ASSERT_TRUE(id.valid());
    EXPECT_EQ(s.physics.colliderOf(id), collider);

    collider->setEnabled(false); // lets its body go; the next body takes the same slot
    engine::SceneNode* second = s.box("second", {0, 0, 8}, {1, 1, 1});
    s.app.tick();
    const engine::BodyId next = second->getComponent<engine::BoxCollider>()->body;
    // The rest of the test depends on the slot being shared: with equal indices, only the
    // generation in the id tells the old body from the new one.
    ASSERT_EQ(next.index, id.index);
    EXPECT_EQ(s.physics.colliderOf(id), nullptr) << "a stale id reaches no collider";
    EXPECT_EQ(s.physics.colliderOf(next), second->getComponent<engine::BoxCollider>());
    EXPECT_EQ(s.physics.colliderOf(engine::BodyId{}), nullptr);
    // A body made on the world directly has no collider.
    const engine::BodyId bare = s.physics.physicsWorld().createBody(engine::BodyDesc{});
    EXPECT_EQ(s.physics.colliderOf(bare), nullptr);
}

namespace {
// Counts begins only, so a contact that is dropped and found again shows up as a second one.
class CollisionCounter : public engine::Behaviour<CollisionCounter> {
public:
    int begins = 0;
    void onCollisionEnter(const engine::Collision&) override { ++begins; }
};
} // namespace

// The floor sinks 0.2/60 in each of 120 frames, 0.4 in all, while turning by half a degree a
// frame. The crate starts just 0.01 above its resting height, so it has settled before the motion
// begins.
TEST(PhysicsSystem, ABodyRestingOnAMovingFollowerTouchesItOnce) {
    // A spinning, sinking tower under resting rubble: the follower moves every frame, its box stays
    // the same size, and the contact goes on without a new begin each frame.
    PhysicsScene s;
    engine::SceneNode* floor = s.box("floor", {0, 0, 0}, {4, 0.2f, 4});
    engine::SceneNode* crate = s.box("crate", {0, 0.36f, 0}, {0.5f, 0.5f, 0.5f});
    crate->addComponent<engine::Rigidbody>();
    auto* counter = crate->addComponent<CollisionCounter>();
    s.app.run(30);
    ASSERT_EQ(counter->begins, 1);
    for (int i = 0; i < 120; ++i) {
        floor->setEulerAngles({0, static_cast<float>(i) * 0.5f, 0});
        floor->translate({0, -0.2f / 60, 0});
        s.app.tick();
    }
    EXPECT_EQ(counter->begins, 1);
    EXPECT_NEAR(crate->position().y, 0.35f - 0.4f, 0.05f) << "rode down with the floor";
}

// The floor first ends at x = 0.5, short of the crate, which spans 1.25 to 1.75. Widened to 4 it
// reaches x = 2, so the crate lands only if the body takes the new scale.
TEST(PhysicsSystem, AResizedFollowerTakesItsNewSize) {
    PhysicsScene s;
    engine::SceneNode* floor = s.box("floor", {0, 0, 0}, {1, 0.2f, 1});
    engine::SceneNode* crate = s.box("crate", {1.5f, 1.0f, 0}, {0.5f, 0.5f, 0.5f});
    crate->addComponent<engine::Rigidbody>();
    s.app.tick();
    floor->setLocalScale({4, 0.2f, 4}); // now reaches under the crate
    s.app.run(60);
    EXPECT_NEAR(crate->position().y, 0.35f, 0.05f) << "landed on the widened floor";
}
