// Slider and scroll view driven by real pointer input: value mapping, drag, inertia, elastic edges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

using namespace engine;

namespace {

// Drives a slider and a scroll view through injected pointer events, one frame per event, and
// compares the resulting values and positions with hand-worked geometry. WidgetTest supplies the
// canvas and the drag gesture, and ScrollRectTest adds a view with tall content on top. The canvas
// has no scaler and fills a 720 x 1280 screen, so a pixel is a unit and a centred element sits at
// (360, 640).
SceneNode* stretched(World& world, const char* name, SceneNode* parent) {
    SceneNode* n = world.createNode(name, parent);
    auto* rt = n->addComponent<RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    return n;
}

class WidgetTest : public ::testing::Test {
protected:
    // makeCanvas adds no raycaster, so the fixture adds one for the pointer to find the widgets.
    void SetUp() override {
        canvas = uitest::makeCanvas(h.world, "Canvas");
        canvas->addComponent<GraphicRaycaster>();
    }
    // Takes steps + 2 frames: the press, evenly spaced moves and the release. The last move lands
    // exactly on `to`, so the release adds no movement; steps must be above 0 for the pointer to
    // travel.
    void drag(Vec2 from, Vec2 to, int steps) {
        Input::injectPointerDown(from);
        h.frames();
        for (int i = 1; i <= steps; ++i) {
            Input::injectPointerMove(from +
                                     (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            h.frames();
        }
        Input::injectPointerUp(to);
        h.frames();
    }
    uitest::UiHarness h;
    SceneNode* canvas = nullptr;
};

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFill) {
    SceneNode* sn = uitest::makeRect(h.world, "Meter", canvas, {0, 0}, {300, 40});
    sn->addComponent<UiImage>();
    SceneNode* area = stretched(h.world, "Fill Area", sn);
    SceneNode* fill = stretched(h.world, "Fill", area);
    fill->addComponent<UiImage>();
    auto* slider = sn->addComponent<Slider>();
    slider->fillRect = RectTransform::of(fill);
    std::vector<float> changes;
    slider->onValueChanged.addListener([&](float v) { changes.push_back(v); });
    slider->setValue(2);
    EXPECT_FLOAT_EQ(slider->value(), 1) << "clamped to the maximum";
    h.frames();

    // The slider spans x 210 to 510, so 435 gives (435 - 210) / 300 = 0.75, and the fill is 0.75 *
    // 300 = 225 wide.
    h.click({360 + 75, 640}); // three quarters along
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    EXPECT_NEAR(RectTransform::of(fill)->anchorMax().x, 0.75f, 1e-3f);
    EXPECT_NEAR(RectTransform::of(fill)->size().x, 225, 0.5f);

    // The moves pass 360 and 285 and end at 210, the left end, where the value is 0.
    drag({360 + 75, 640}, {360 - 150, 640}, 3);
    EXPECT_NEAR(slider->value(), 0, 1e-3f);
    ASSERT_GE(changes.size(), 3u);

    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->setValue(6.4f);
    EXPECT_FLOAT_EQ(slider->value(), 6);
    slider->interactable = false;
    // One pixel inside the right end: an enabled slider would go to 10 here.
    h.click({360 + 150 - 1, 640});
    EXPECT_FLOAT_EQ(slider->value(), 6) << "a disabled slider ignores the pointer";
}

class ScrollRectTest : public WidgetTest {
protected:
    // The base set-up must run first, as it creates the canvas. Content 1200 tall in a view of 400
    // leaves 800 to scroll; hung from the top edge, it shows its top at y = 0 and its bottom at y
    // = 800.
    void SetUp() override {
        WidgetTest::SetUp();
        SceneNode* view = uitest::makeRect(h.world, "View", canvas, {0, 0}, {400, 400});
        view->addComponent<UiImage>();
        scroll = view->addComponent<ScrollRect>();
        scroll->horizontal = false;
        SceneNode* c = h.world.createNode("Content", view);
        content = c->addComponent<RectTransform>();
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 1200});
        content->setAnchoredPosition({0, 0});
        scroll->content = content;
        h.frames();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesItOn) {
    drag({360, 600}, {360, 700}, 4); // the drag begins once past the 10 px threshold, at 625
    const float afterDrag = content->anchoredPosition().y;
    // The pointer travels 100, but only the part after the drag began counts: 700 - 625 = 75.
    EXPECT_NEAR(afterDrag, 75, 1e-3f);
    EXPECT_GT(scroll->velocity().y, 100);
    h.frames(10);
    const float gliding = content->anchoredPosition().y;
    EXPECT_GT(gliding, afterDrag) << "inertia carries it on";
    h.frames(600);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0) << "and it comes to rest";
    EXPECT_LE(content->anchoredPosition().y, 800 + 1e-3f) << "never past the far end for good";
}

TEST_F(ScrollRectTest, ElasticEdgeResistsAndSpringsBack) {
    // Without inertia, the spring alone moves the content after the release.
    scroll->inertia = false;
    drag({360, 700}, {360, 490}, 3); // pull down past the top edge: the drag begins at 630, 140 from the end
    const float pulled = content->anchoredPosition().y;
    // Negative because the content is pulled below its top position; 400 is the height of the
    // view.
    const float expected = -ScrollRect::rubberDelta(140, 400);
    EXPECT_NEAR(pulled, expected, 0.5f) << "the content follows only part of the way";
    EXPECT_GT(pulled, -140);
    EXPECT_LT(pulled, -10);
    h.frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f) << "back at the edge within a second";
}

TEST_F(ScrollRectTest, ClampedViewStopsAtTheEdge) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    drag({360, 700}, {360, 490}, 3);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    scroll->setNormalizedPosition({0, 0});
    // No frame has run since the call, so setting the position moves the content at once.
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f) << "0 shows the bottom end";
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
}

} // namespace
