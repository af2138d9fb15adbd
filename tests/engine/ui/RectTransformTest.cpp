// Rect transform maths: rectangles, corners and anchored positions for anchor, pivot and size cases.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "support/CaseName.h"

using namespace engine;

namespace {

// Checks where a rect ends up when its anchors, pivot, size delta and anchored position are
// combined with the parent's rectangle. Rows of the table feed one parameterised test, which
// builds a child from each row and compares its own rectangle, its node position and the anchored
// position read back. The separate tests below cover what the table cannot: parent scale, a later
// parent resize, direct node moves, sizing by axis and cloning. Each test makes its own World, so
// nothing carries over between them.
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    UiRect expectedRect;     ///< own space, relative to the pivot
    Vec2 expectedLocalPivot; ///< the pivot in the parent's space (parent is 400 x 200, pivot centred)
};

// Parent: 400 x 200 with its pivot in the middle, so its rectangle runs from (-200, -100) to (200, 100).
// clang-format off
const RectCase kCases[] = {
    {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {0, 0}},
    {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {30, -20}, {-50, -25, 100, 50}, {30, -20}},
    {"bottom-left anchor, bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {80, 40}, {10, 5}, {0, 0, 80, 40}, {-190, -95}},
    {"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-10, -5}, {-80, -40, 80, 40}, {190, 95}},
    {"stretch all with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}, {0, 0}},
    {"stretch horizontally at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, -10}, {-200, -60, 400, 60}, {0, 90}},
    {"stretch with pivot at left", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -100, 400, 200}, {-200, 0}},
};
// clang-format on

class RectTransformCases : public ::testing::TestWithParam<RectCase> {};

// Size is the anchor span times the parent size plus sizeDelta, and the rectangle starts at minus
// pivot times size. For "stretch horizontally at the top" the anchors span 400 x 0, so sizeDelta
// {0, 60} gives 400 x 60; pivot {0.5, 1} puts the start at (-200, -60). The anchor point there is
// (0, 100), and the offset of -10 leaves the pivot at (0, 90).
TEST_P(RectTransformCases, RectAndPivotPositionFollowAnchors) {
    const RectCase& c = GetParam();
    World world;
    SceneNode* parent = world.createNode("parent");
    parent->addComponent<RectTransform>()->setSizeDelta({400, 200});
    SceneNode* child = world.createNode("child", parent);
    auto* rt = child->addComponent<RectTransform>();
    rt->setAnchors(c.anchorMin, c.anchorMax);
    rt->setPivot(c.pivot);
    rt->setSizeDelta(c.sizeDelta);
    rt->setAnchoredPosition(c.anchoredPosition);

    EXPECT_EQ(rt->rect(), c.expectedRect) << c.name;
    EXPECT_FLOAT_EQ(child->localPosition().x, c.expectedLocalPivot.x) << c.name;
    EXPECT_FLOAT_EQ(child->localPosition().y, c.expectedLocalPivot.y) << c.name;
    // The anchored position must survive the conversion to a node position and back: the top-right
    // row reads {-10, -5} again although its node sits at (190, 95).
    EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition) << c.name;
}

// GoogleTest accepts only letters, digits and underscores in a generated case name, and the
// table's names contain spaces, commas and hyphens, so a name generator is passed.
INSTANTIATE_TEST_SUITE_P(Table, RectTransformCases, ::testing::ValuesIn(kCases), test::CaseName());

TEST(RectTransformTest, WorldCornersFollowParentScaleAndPosition) {
    World world;
    SceneNode* parent = world.createNode("parent");
    parent->addComponent<RectTransform>()->setSizeDelta({400, 200});
    parent->setLocalPosition({360, 640, 0});
    parent->setLocalScale(Vec3(2));
    SceneNode* child = uitest::makeRect(world, "child", parent, {10, 20}, {100, 50});
    // The parent's scale applies to the child's offset as well as its size. Across x the child's
    // edges are -40 and 60, which become 280 and 480 after doubling and adding 360; across y, -5
    // and 45 become 630 and 730.
    const auto corners = RectTransform::of(child)->worldCorners();
    // Bottom-left, top-left, top-right, bottom-right.
    EXPECT_EQ(corners[0], Vec3(360 + 2 * (10 - 50), 640 + 2 * (20 - 25), 0));
    EXPECT_EQ(corners[1], Vec3(360 + 2 * (10 - 50), 640 + 2 * (20 + 25), 0));
    EXPECT_EQ(corners[2], Vec3(360 + 2 * (10 + 50), 640 + 2 * (20 + 25), 0));
    EXPECT_EQ(corners[3], Vec3(360 + 2 * (10 + 50), 640 + 2 * (20 - 25), 0));
}

TEST(RectTransformTest, AnchoredPositionStaysWhenTheParentResizes) {
    World world;
    SceneNode* parent = world.createNode("parent");
    auto* parentRt = parent->addComponent<RectTransform>();
    parentRt->setSizeDelta({400, 200});
    SceneNode* child = world.createNode("corner", parent);
    auto* rt = child->addComponent<RectTransform>();
    // With anchors and pivot all in the top-right corner, the anchored position is the gap between
    // the two corners: (200, 100) less 10 on both axes gives (190, 90).
    rt->setAnchors({1, 1}, {1, 1});
    rt->setPivot({1, 1});
    rt->setSizeDelta({50, 50});
    rt->setAnchoredPosition({-10, -10});
    EXPECT_EQ(Vec2(child->localPosition()), Vec2(190, 90));

    // Half the new parent size is (400, 300), so the node has to move to (390, 290) without any
    // call on the child.
    parentRt->setSizeDelta({800, 600});
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-10, -10));
    EXPECT_EQ(Vec2(child->localPosition()), Vec2(390, 290)) << "still 10 units in from the top-right corner";
}

TEST(RectTransformTest, MovingTheNodeMovesTheAnchoredPosition) {
    World world;
    SceneNode* parent = world.createNode("parent");
    parent->addComponent<RectTransform>()->setSizeDelta({400, 200});
    SceneNode* child = uitest::makeRect(world, "child", parent, {0, 0}, {10, 10});
    auto* rt = RectTransform::of(child);
    rt->setAnchors({0, 0}, {0, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vec2(0, 0)) << "changing anchors keeps the anchored position...";
    EXPECT_EQ(Vec2(child->localPosition()), Vec2(-200, -100)) << "...so the element moves to the new anchor";
    // Writing the node position directly is a supported way to move an element. The anchor is at
    // (-200, -100), so (-150, -50) reads back as an anchored position of (50, 50).
    child->setLocalPosition({-150, -50, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vec2(50, 50));
}

TEST(RectTransformTest, SizeWithCurrentAnchorsGivesTheRequestedSize) {
    World world;
    SceneNode* parent = world.createNode("parent");
    parent->addComponent<RectTransform>()->setSizeDelta({400, 200});
    SceneNode* child = world.createNode("child", parent);
    auto* rt = child->addComponent<RectTransform>();
    // These anchors span half the parent's width and its full height, 200 x 200. The size delta is
    // the requested size less that span: 300 - 200 = 100 and 50 - 200 = -150.
    rt->setAnchors({0.25f, 0}, {0.75f, 1});
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_EQ(rt->size(), Vec2(300, 50));
    EXPECT_EQ(rt->sizeDelta(), Vec2(100, -150));
}

TEST(RectTransformTest, CloneUnderAnotherParentKeepsItsAnchoredPosition) {
    World world;
    SceneNode* small = world.createNode("small");
    small->addComponent<RectTransform>()->setSizeDelta({100, 100});
    SceneNode* big = world.createNode("big");
    big->addComponent<RectTransform>()->setSizeDelta({1000, 1000});
    SceneNode* item = world.createNode("item", small);
    auto* rt = item->addComponent<RectTransform>();
    rt->setAnchors({1, 1}, {1, 1});
    rt->setAnchoredPosition({-5, -5});
    // The copy must keep its offset from the anchor, not its node position. Under the small parent
    // the item sits at 50 - 5 = 45, while under the big one it belongs at 500 - 5 = 495.
    SceneNode* copy = world.instantiate(*item, big);
    EXPECT_EQ(RectTransform::of(copy)->anchoredPosition(), Vec2(-5, -5));
    EXPECT_EQ(Vec2(copy->localPosition()), Vec2(495, 495));
}

} // namespace
