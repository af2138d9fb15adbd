// Canvas scaling to a portrait reference resolution on phones and desktop windows, and the layout it gives.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestKit.h"
#include "engine/ui/CanvasScaler.h"
#include "support/CaseName.h"

using namespace engine;

namespace {

// One row of the table: a screen size in pixels, the scaler settings and the pixels per canvas
// unit they must give. The reference is 720 x 1280, so 1080 x 2400 gives ratios of 1.5 by width
// and 1.875 by height. A match of 0 takes the first, 1 the second, and 0.5 their geometric mean,
// about 1.677. Expand takes the smaller ratio and Shrink the larger.
struct ScaleCase {
    const char* name;
    Vec2 screen;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
};

using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;

// clang-format off
const ScaleCase kCases[] = {
    {"reference phone", {720, 1280}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1},
    {"1080p phone by width", {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1.5f},
    {"1080p phone by height", {1080, 1920}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, 1.5f},
    {"tall phone by width", {1080, 2400}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1.5f},
    {"tall phone by height", {1080, 2400}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, 1.875f},
    {"tall phone halfway (log blend)", {1080, 2400}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f,
     std::sqrt(1.5f * 1.875f)},
    {"landscape window by width", {1280, 720}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1280.0f / 720},
    {"landscape window by height", {1280, 720}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, 720.0f / 1280},
    {"landscape window halfway is neutral", {1280, 720}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 1},
    {"landscape window expand", {1280, 720}, Mode::ScaleWithScreenSize, Match::Expand, 0, 720.0f / 1280},
    {"landscape window shrink", {1280, 720}, Mode::ScaleWithScreenSize, Match::Shrink, 0, 1280.0f / 720},
    {"small portrait window", {450, 800}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 0.625f},
    {"constant pixel size", {1080, 1920}, Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, 2},
};
// clang-format on

class CanvasScalerCases : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScalerCases, ScaleFactor) {
    const ScaleCase& c = GetParam();
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    // Set for every row, though only the constant pixel size row expects 2; the others show that
    // scaling with the screen ignores it.
    scaler.scaleFactor = 2;
    scaler.screenMatchMode = c.match;
    scaler.matchWidthOrHeight = c.matchWidthOrHeight;
    EXPECT_NEAR(scaler.evaluate(c.screen), c.expected, 1e-4f) << c.name;
}

// Row names hold spaces and brackets, which gtest does not accept in test names, so a name
// generator is passed along.
INSTANTIATE_TEST_SUITE_P(Table, CanvasScalerCases, ::testing::ValuesIn(kCases), test::CaseName());

TEST(CanvasLayoutTest, ScreenCanvasCoversTheScreenInReferenceUnits) {
    uitest::UiHarness h;
    // Both screen sizes in this test have the reference's 9:16 shape, so the width and height
    // ratios agree and the result does not hang on the scaler's default match setting.
    Screen::setSize(1080, 1920);
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    canvas->addComponent<CanvasScaler>();
    SceneNode* corner = h.world.createNode("TopLeft", canvas);
    auto* rt = corner->addComponent<RectTransform>();
    // Both anchors and the pivot sit at the top-left, so with no offset the element's own top-left
    // corner lands on the canvas corner, whatever size the canvas has.
    rt->setAnchors({0, 1}, {0, 1});
    rt->setPivot({0, 1});
    rt->setSizeDelta({100, 100});
    h.ui.layout();

    // The canvas measures itself in units, not pixels: 1080 / 1.5 = 720 and 1920 / 1.5 = 1280.
    EXPECT_EQ(RectTransform::of(canvas)->size(), Vec2(720, 1280));
    EXPECT_FLOAT_EQ(canvas->getComponent<Canvas>()->scaleFactor(), 1.5f);
    // Index 1 is the top-left corner and index 3 the bottom-right. With y up, the lower edge is at
    // 1920 - 150 = 1770.
    const auto corners = rt->worldCorners();
    EXPECT_NEAR(corners[1].x, 0, 1e-3f);    // top-left corner at the screen's top-left...
    EXPECT_NEAR(corners[1].y, 1920, 1e-3f); // ...in pixels with y up
    EXPECT_NEAR(corners[3].x, 150, 1e-3f);  // 100 units are 150 pixels
    EXPECT_NEAR(corners[3].y, 1770, 1e-3f);

    // A window resize re-lays the canvas out, and the corner element keeps its anchored spot.
    Screen::setSize(450, 800);
    // The new size takes effect through this layout pass. The scale becomes 450 / 720 = 0.625, so
    // the same 100 units now cover 62.5 pixels.
    h.ui.layout();
    const auto after = rt->worldCorners();
    EXPECT_NEAR(after[1].x, 0, 1e-3f);
    EXPECT_NEAR(after[1].y, 800, 1e-3f);
    EXPECT_NEAR(after[3].x, 100 * 0.625f, 1e-3f);
}

} // namespace
