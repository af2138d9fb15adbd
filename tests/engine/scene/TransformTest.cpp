// Transform hierarchy, Euler conversions and the left-handed, Y-up convention.
#include <gtest/gtest.h>

#include "engine/math/Euler.h"
#include "engine/scene/World.h"

using engine::Vec3;

namespace {

// Checks rotations and poses against hand-worked values in a left-handed, Y-up space. Vectors are
// compared component by component within a tolerance, and rotations by what they do to the axes,
// since different angles or quaternions can describe the same turn. The transform tests then set
// local or world values on small trees and read the other side back, which exercises the cached
// poses and the conversion through the parent. The last tests cover lookup by path, sibling order
// and which nodes may join a tree.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Largest angle in degrees between the images of the three axes under the two rotations.
float angleBetween(const engine::Quat& a, const engine::Quat& b) {
    // Works on the rotated axes because q and -q are the same rotation yet differ as numbers.
    float worst = 0;
    for (const Vec3& axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
        worst = std::max(worst, glm::length(a * axis - b * axis));
    // Two unit vectors at angle t lie 2 sin(t/2) apart, so t is twice the arcsine of half the
    // distance. A distance of 1.4142 gives 2 * asin(0.7071) = 90 degrees. The clamp keeps rounding
    // from pushing the argument past 1, where asin returns NaN.
    return glm::degrees(2.0f * std::asin(std::min(1.0f, worst / 2)));
}

} // namespace

TEST(Euler, RotationsMatchTheLeftHandedConvention) {
    struct Case {
        Vec3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw turns forward to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch turns forward down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll turns right to up
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, // X before Y
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // Z before Y
    };
    // The two mixed cases fix the order as Z, X, Y. For (90, 90, 0), pitch first sends forward
    // down, and yaw leaves down where it is. Yaw first would send forward to the right, where
    // pitch no longer moves it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(engine::quatFromEuler(c.euler) * c.in, c.out);
    }
}

TEST(Euler, RoundTripsThroughQuaternions) {
    const Vec3 angles[] = {{0, 0, 0},     {10, 20, 30}, {350, 5, 270},
                           {45, 180, 90}, {89, 10, 0},  {271, 300, 12}};
    for (const Vec3& e : angles) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const engine::Quat q = engine::quatFromEuler(e);
        const Vec3 back = engine::eulerFromQuat(q);
        // Compares rotations, not angles, because the angles that come back may be another triple
        // for the same turn.
        EXPECT_LT(angleBetween(engine::quatFromEuler(back), q), 0.01f);
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    // At the pole the turn goes to Y and Z reads as 0.
    const Vec3 pole = engine::eulerFromQuat(engine::quatFromEuler({90, 30, 20}));
    EXPECT_NEAR(pole.x, 90, 0.05f);
    EXPECT_NEAR(pole.z, 0, 0.05f);
    EXPECT_LT(angleBetween(engine::quatFromEuler(pole), engine::quatFromEuler({90, 30, 20})), 0.05f);
}

TEST(Transform, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    engine::World world;
    auto* parent = world.createNode("parent");
    auto* child = world.createNode("child", parent);
    parent->setLocalPosition({1, 2, 3});
    parent->setLocalEulerAngles({0, 90, 0});
    child->setLocalPosition({0, 0, 1});
    // The parent's yaw of 90 turns the child's offset (0, 0, 1) into (1, 0, 0), and adding (1, 2,
    // 3) gives (2, 2, 3).
    expectNear(child->position(), {2, 2, 3});
    expectNear(child->forward(), {1, 0, 0});

    parent->setLocalPosition({0, -5, 0}); // the cached world pose follows
    expectNear(child->position(), {1, -5, 0});

    // Leaving the parent keeps the world pose by default, so the local values are rewritten to the
    // old world ones.
    child->setParent(nullptr);
    expectNear(child->position(), {1, -5, 0});
    expectNear(child->forward(), {1, 0, 0});

    auto* other = world.createNode("other");
    other->setLocalScale({2, 2, 2});
    child->setParent(other, true);
    expectNear(child->position(), {1, -5, 0});
    // Under a parent scaled by 2 the local position halves, (1, -5, 0) / 2. The local scale has to
    // halve too for lossyScale to stay 1.
    expectNear(child->localPosition(), {0.5f, -2.5f, 0});
    expectNear(child->lossyScale(), {1, 1, 1});
}

TEST(Transform, PointsAndWorldSetters) {
    engine::World world;
    auto* a = world.createNode("a");
    auto* b = world.createNode("b", a);
    a->setLocalPosition({0, 10, 0});
    a->setLocalScale({2, 1, 1});
    expectNear(a->transformPoint({1, 0, 0}), {2, 10, 0});
    expectNear(a->inverseTransformPoint({2, 10, 0}), {1, 0, 0});
    b->setPosition({4, 10, 0});
    // The world position is taken back through the parent: (4 - 0) / 2 = 2 across, and 10 - 10 = 0
    // up.
    expectNear(b->localPosition(), {2, 0, 0});
    b->setEulerAngles({0, 45, 0});
    expectNear(b->eulerAngles(), {0, 45, 0}, 1e-3f);
}

TEST(Transform, FindByPathAndSiblingOrder) {
    engine::World world;
    auto* root = world.createNode("UI");
    auto* panel = world.createNode("Panel", root);
    auto* button = world.createNode("Button", panel);
    auto* second = world.createNode("Second", root);
    EXPECT_EQ(root->find("Panel/Button"), button);
    EXPECT_EQ(world.findNode("UI/Panel/Button"), button);
    // A bare name is found at any depth, not only among the roots.
    EXPECT_EQ(world.findNode("Button"), button);
    EXPECT_EQ(root->find("Panel/Missing"), nullptr);
    panel->setAsLastSibling();
    EXPECT_EQ(root->child(0), second);
    EXPECT_EQ(root->child(1), panel);
    panel->setParent(button); // a cycle is refused
    EXPECT_EQ(panel->parent(), root);
}

TEST(Transform, ANodeMadeOutsideEveryTreeStaysWithItsMaker) {
    engine::World world;
    auto* root = world.createNode("UI");
    // This node lives on the stack and belongs to the test. Were root to accept it as a child, the
    // world would hold a pointer to an object it does not own.
    engine::SceneNode loose("Loose");
    loose.setParent(root);
    EXPECT_EQ(loose.parent(), nullptr);
    EXPECT_EQ(root->childCount(), 0u);
    loose.setParent(nullptr);
    EXPECT_EQ(loose.scene(), nullptr);
}
