// The safe area: the screen minus its insets, and an element that follows it as the screen changes.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/SafeAreaFitter.h"

using namespace engine;

namespace {

// Tests the usable screen area twice: first as plain arithmetic on size and insets, then through
// an element that has to track it. The table rows set the global Screen state and compare the
// resulting area, and the last test runs frames and reads world corners after each change. Because
// Screen is shared by all tests in the process, the fixture puts its values back after every row.
struct Insets {
    const char* name;
    ScreenInsets insets;
    ScreenArea expected;
};

class ScreenSafeArea : public ::testing::TestWithParam<Insets> {
protected:
    void TearDown() override {
        // Without this reset, the 1000 x 2000 screen and a row's insets would still be in force
        // for whichever test runs next.
        Screen::setSize(720, 1280);
        Screen::setSafeAreaInsets({});
    }
};

TEST_P(ScreenSafeArea, IsTheScreenMinusItsInsets) {
    Screen::setSize(1000, 2000);
    Screen::setSafeAreaInsets(GetParam().insets);
    const ScreenArea a = Screen::safeArea();
    const ScreenArea e = GetParam().expected;
    EXPECT_FLOAT_EQ(a.x, e.x);
    EXPECT_FLOAT_EQ(a.y, e.y);
    EXPECT_FLOAT_EQ(a.width, e.width);
    EXPECT_FLOAT_EQ(a.height, e.height);
}

// Insets are given as left, top, right, bottom, and y counts up from the bottom. A top of 120 and
// a bottom of 60 thus give y = 60 and height 2000 - 180 = 1820. Insets of 600 + 600 on a width of
// 1000 must give zero width at x = 500, not a negative width.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenSafeArea,
    ::testing::Values(Insets{"None", {}, {0, 0, 1000, 2000}},
                      Insets{"NotchAndHomeIndicator", {0, 120, 0, 60}, {0, 60, 1000, 1820}},
                      Insets{"Sides", {90, 0, 30, 0}, {90, 0, 880, 2000}},
                      Insets{"NegativeCountsAsNone", {-50, -1, 0, 0}, {0, 0, 1000, 2000}},
                      Insets{
                          "MoreThanTheScreenLeavesNothingAtTheMiddle", {600, 0, 600, 0}, {500, 0, 0, 2000}}),
    [](const ::testing::TestParamInfo<Insets>& info) { return std::string(info.param.name); });

TEST(SafeAreaFitter, CoversTheSafeAreaAndFollowsTheScreenAndItsInsets) {
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    SceneNode* safe = uitest::makeRect(h.world, "SafeArea", canvas, {0, 0}, {10, 10});
    safe->addComponent<SafeAreaFitter>();
    SceneNode* corner = uitest::makeRect(h.world, "Corner", safe, {0, 0}, {100, 50});
    auto* cornerRt = corner->getComponent<RectTransform>();
    cornerRt->setAnchors({0, 1}, {0, 1});
    cornerRt->setPivot({0, 1});
    cornerRt->setAnchoredPosition({0, 0});
    // Index 1 is the top-left corner. It is read afresh on each call because every step below
    // moves it.
    const auto topLeft = [&] {
        const auto c = cornerRt->worldCorners();
        return Vec2(c[1].x, c[1].y);
    };
    h.frames();
    EXPECT_EQ(topLeft(), Vec2(0, 1280)) << "no insets: the screen's corner";

    // Expected corner: x is the left inset of 30, and y is 1280 - 100 = 1180.
    Screen::setSafeAreaInsets({30, 100, 0, 40});
    h.frames();
    EXPECT_EQ(topLeft(), Vec2(30, 1180)) << "the next frame: clear of the notch";

    // Only the size changes here and the insets stay in force, so the top is now 720 - 100 = 620.
    Screen::setSize(1280, 720);
    h.frames();
    EXPECT_EQ(topLeft(), Vec2(30, 620)) << "and of a resized window";
    // The opposite corners show that the element is resized as well as moved: the bottom inset
    // lifts it to 40, and with no right inset it reaches the full 1280.
    const auto c = safe->getComponent<RectTransform>()->worldCorners();
    EXPECT_EQ(Vec2(c[0].x, c[0].y), Vec2(30, 40));
    EXPECT_EQ(Vec2(c[2].x, c[2].y), Vec2(1280, 620));
}

} // namespace
