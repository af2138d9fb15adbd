// The small UI components: slide helpers, list and marker sizing, resize notices, glow, nine-slice override.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GameUiKit.h"
#include "engine/math/CriticalDamp.h"
#include "engine/math/Euler.h"
#include "engine/ui/UiImage.h"
#include "ui/GlowEffect.h"
#include "ui/OnScreenResize.h"
#include "ui/UIListAutoResize.h"
#include "ui/UIMovHelper2.h"
#include "ui/UIResize.h"
#include "ui/UIScalable.h"
#include "ui/UISnapItem.h"

using namespace engine;

namespace {

class UiComponentsTest : public ::testing::Test {
protected:
    // Without a parent the node becomes a root of the world. The position is local, so a marker's
    // position is an offset from the element it belongs to.
    SceneNode* element(const char* name, Vec3 position, SceneNode* parent = nullptr) {
        SceneNode* n = h.world.createNode(name, parent);
        n->setLocalPosition(position);
        return n;
    }
    gametest::GameUiHarness h;
};

TEST_F(UiComponentsTest, SlideHelperHiddenPositionComesFromTheMarkerAndTheMask) {
    SceneNode* n = element("Bar", {100, 50, 0});
    element("markerOut", {300, 0, 0}, n);
    auto* helper = n->addComponent<UIMovHelper>();
    // The marker's offset is added to the element's own position: 100 + 300 = 400, with y
    // unchanged at 50.
    EXPECT_EQ(helper->m_vOrgHidePosition, Vec3(400, 50, 0));
    EXPECT_EQ(helper->GetOrgHidePosition(), Vec3(400, 50, 0));
    // The mask multiplies the hidden position itself, not the offset from the shown one: 400 * -1
    // = -400, while y stays 50 * 1.
    helper->Dir({-1, 1, 1});
    EXPECT_EQ(helper->GetOrgHidePosition(), Vec3(-400, 50, 0));

    SceneNode* plain = element("Plain", {7, 8, 0});
    auto* still = plain->addComponent<UIMovHelper>();
    still->Show(false);
    h.frames(30);
    EXPECT_EQ(plain->localPosition(), Vec3(7, 8, 0)) << "without a marker it does not move";
}

TEST_F(UiComponentsTest, SlideInAfterResetAndSmoothReversal) {
    SceneNode* n = element("Bar", {100, 50, 0});
    element("markerOut", {300, 0, 0}, n);
    auto* helper = n->addComponent<UIMovHelper>();
    // Reset comes before Show so that the slide starts from the hidden position with factor 0,
    // where the reference calculation below starts too.
    helper->Reset();
    helper->Show(true);
    EXPECT_EQ(n->localPosition(), Vec3(400, 50, 0));
    float factor = 0, velocity = 0;
    for (int i = 0; i < 20; ++i) {
        h.frames();
        factor = criticalDamp(factor, 1, velocity, 0.25f, std::numeric_limits<float>::infinity(), 1.0f / 60);
        // The factor blends from hidden to shown: 0 gives 100 + 300 = 400, 0.5 gives 250 and 1
        // gives 100. The slide uses a smoothing time of 0.25 s, longer than the 0.15 s of the page
        // fade.
        ASSERT_NEAR(n->localPosition().x, 100 + 300 * (1 - factor), 1e-3f);
    }
    // Reverse in mid-slide: the element keeps moving the way it went for a moment, with no jump.
    const float before = n->localPosition().x;
    helper->Show(false);
    h.frames();
    // After 20 frames the bar is near x = 176 and moves some 7 units per frame. A limit of 15
    // allows that motion but not a jump to the hidden position, more than 200 units away.
    EXPECT_LT(std::fabs(n->localPosition().x - before), 15.0f);
    h.frames(120);
    EXPECT_NEAR(n->localPosition().x, 400, 1.0f);
    EXPECT_FALSE(helper->IsShowing());
}

TEST_F(UiComponentsTest, ClonedHelperKeepsItsCapturedPositions) {
    SceneNode* n = element("Bar", {100, 50, 0});
    element("markerOut", {300, 0, 0}, n);
    auto* helper = n->addComponent<UIMovHelper>();
    // Moved after the helper has captured its positions. A copy that captured again would take (5,
    // 5) as its shown position and fail the comparison.
    n->setLocalPosition({5, 5, 0});
    SceneNode* copy = h.world.instantiate(*n);
    auto* copied = copy->getComponent<UIMovHelper>();
    EXPECT_TRUE(copied->m_bSetUp);
    EXPECT_EQ(copied->m_vOrgPosition, helper->m_vOrgPosition) << "set up already: not captured again";
}

TEST_F(UiComponentsTest, SlideHelperWithoutMaskUsesThePlainHiddenPosition) {
    SceneNode* n = element("Bar", {100, 50, 0});
    element("markerOut", {0, -200, 0}, n);
    auto* helper = n->addComponent<UIMovHelper2>();
    helper->Reset();
    // The marker is 200 below, so the hidden y is 50 - 200 = -150, and Reset moves the element
    // there at once.
    EXPECT_EQ(n->localPosition(), Vec3(100, -150, 0));
    helper->Show(true);
    h.frames(90);
    EXPECT_NEAR(n->localPosition().y, 50, 1.0f);
}

// Input sizes and the list width they should give: the holder's width less one item plus the
// extra, but not under 450.
struct ListCase {
    float holderWidth, itemSize, extra, expected;
};

TEST_F(UiComponentsTest, ListWidthFollowsItsHolderWithAMinimum) {
    // Row by row: 300 - 100 + 20 = 220 is raised to 450; 600 - 100 + 20 = 520 stands; 450 sits
    // exactly on the minimum; 2000 - 500 - 100 = 1400 shows that the extra may be negative.
    const ListCase cases[] = {
        {300, 100, 20, 450}, {600, 100, 20, 520}, {450, 0, 0, 450}, {2000, 500, -100, 1400}};
    UiBuilder b(h.world, nullptr);
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    for (const ListCase& c : cases) {
        SceneNode* holder = b.Rect(canvas, "Holder", {0, 0}, {c.holderWidth, 100});
        // The width of 10 is there to be overwritten. The height of 77 must survive, as only the
        // width follows the holder.
        SceneNode* list = b.Rect(canvas, "List", {0, 0}, {10, 77});
        auto* resize = list->addComponent<UIListAutoResize>();
        resize->m_holderList = RectTransform::of(holder);
        resize->m_fItemSize = c.itemSize;
        resize->m_fExtra = c.extra;
        h.frames();
        EXPECT_FLOAT_EQ(RectTransform::of(list)->size().x, c.expected) << c.holderWidth;
        EXPECT_FLOAT_EQ(RectTransform::of(list)->size().y, 77);
    }
}

TEST_F(UiComponentsTest, ResizerMeasuresMarkersInCanvasUnits) {
    Screen::setSize(1080, 1920);
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    // With a scale of 1.5 the markers, 300 units apart, are 450 pixels apart on screen. The bar
    // must come out at 300, so the distance has to be divided by the scale again.
    canvas->getComponent<Canvas>()->setScaleFactor(1.5f);
    UiBuilder b(h.world, nullptr);
    SceneNode* begin = b.Rect(canvas, "Begin", {-100, 0}, {1, 1});
    SceneNode* end = b.Rect(canvas, "End", {200, 40}, {1, 1});
    SceneNode* bar = b.Rect(canvas, "Bar", {0, 0}, {10, 30});
    auto* resize = bar->addComponent<UIResize>();
    resize->m_canvas = canvas->getComponent<Canvas>();
    resize->m_beginMarker = begin;
    resize->m_endMarker = end;
    h.frames(2); // the canvas is laid out after the first frame's updates
    EXPECT_NEAR(RectTransform::of(bar)->size().x, 300, 1e-3f);
    EXPECT_NEAR(RectTransform::of(bar)->size().y, 30, 1e-3f);
    // Switches the measured axis: the markers' heights differ by 40 - 0, and that becomes the
    // bar's height.
    resize->m_bYAxis = true;
    h.frames();
    EXPECT_NEAR(RectTransform::of(bar)->size().y, 40, 1e-3f);
    resize->m_canvas = nullptr;
    // Sets a size that the markers would not give, so any further resizing would show.
    RectTransform::of(bar)->setSizeDelta({1, 1});
    h.frames();
    EXPECT_EQ(RectTransform::of(bar)->size(), Vec2(1, 1)) << "without a canvas it does nothing";
}

// Counts the notices and then passes them on, so the base class still does its own handling.
struct ResizeProbe : Behaviour<ResizeProbe, OnScreenResize> {
    int resizes = 0;
    void OnResize() override {
        ++resizes;
        OnScreenResize::OnResize();
    }
};

TEST_F(UiComponentsTest, ScreenResizeIsNoticedOnceAndResetForcesANotice) {
    auto* probe = h.world.createNode("Probe")->addComponent<ResizeProbe>();
    h.frames(3);
    // The first frame counts as a change because no size has been seen before; the two frames
    // after it add nothing.
    EXPECT_EQ(probe->resizes, 1);
    Screen::setSize(1080, 1920);
    h.frames(2);
    EXPECT_EQ(probe->resizes, 2);
    probe->Reset();
    h.frames();
    EXPECT_EQ(probe->resizes, 3) << "the screen did not change, but Reset forgot it";
}

TEST_F(UiComponentsTest, GlowBreathesAndSpins) {
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    UiBuilder b(h.world, nullptr);
    UiImage* image = b.Image(canvas, "Glow", {0, 0}, {100, 100}, {1, 0.8f, 0.2f, 1});
    // A starting scale of 2 shows that the glow multiplies the authored scale instead of replacing
    // it: a sample of 0.9 gives 1.8.
    image->node()->setLocalScale(Vec3(2));
    image->node()->addComponent<GlowEffect>();
    // Expected values at one moment. The samples fit a wave with a period of two seconds, alpha
    // 0.8 ± 0.2 and scale 0.9 ± 0.1, with its peak at 0.5 s and its low at 1.5 s. The angle turns
    // back by 45 degrees per second, so 0.5 s gives -22.5, written as 360 - 22.5.
    struct Sample {
        int frame;
        float t, alpha, scale, angle;
    };
    // Frame n runs at t = (n - 1) / 60.
    const Sample samples[] = {
        {1, 0, 0.8f, 0.9f, 0}, {31, 0.5f, 1.0f, 1.0f, 360 - 22.5f}, {91, 1.5f, 0.6f, 0.8f, 360 - 67.5f}};
    int frame = 0;
    for (const Sample& s : samples) {
        // Sample frames are absolute, so only the difference is run: 1, then 30, then 60 frames.
        h.frames(s.frame - frame);
        frame = s.frame;
        ASSERT_NEAR(Time::time(), s.t, 1e-4f);
        EXPECT_NEAR(image->color.a, s.alpha, 1e-3f) << s.t;
        EXPECT_NEAR(image->color.r, 1, 1e-6f) << "colour unchanged";
        EXPECT_NEAR(image->color.g, 0.8f, 1e-6f);
        EXPECT_NEAR(image->node()->localScale().x, 2 * s.scale, 1e-3f) << s.t;
        const float z = image->node()->eulerAngles().z;
        // Both angles are brought into the range from 0 to 360, so -22.5 and 337.5 compare as
        // equal.
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), std::fmod(s.angle, 360.0f), 0.05f) << s.t;
    }
    auto* lonely = h.world.createNode("NoImage")->addComponent<GlowEffect>();
    h.frames();
    EXPECT_EQ(lonely->node()->localScale(), Vec3(1)) << "without an image it does nothing";
}

TEST_F(UiComponentsTest, ScalableGivesAnOverrideSpriteWithItsBorder) {
    UiTexture* tex = h.ui.textures().add("Sprites/plain", UiTexture::solid(40, 40, {255, 255, 255, 255}));
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    UiBuilder b(h.world, nullptr);
    // The sprite starts with no border, a corner pivot and 50 pixels per unit. The override
    // differs in all three, so none of the checks below can pass on values merely copied over.
    UiImage* image = b.Image(canvas, "Panel", {0, 0}, {200, 100}, Rgba(1),
                             UiSprite::create(tex, {0, 0, 40, 40}, Vec4(0), {0, 0}, 50));
    image->type = UiImage::Type::Sliced;
    auto* scalable = image->node()->addComponent<UIScalable>();
    scalable->m_border = {12, 12, 12, 12};
    h.frames();
    ASSERT_TRUE(image->overrideSprite);
    EXPECT_EQ(image->overrideSprite->border, Vec4(12));
    EXPECT_EQ(image->overrideSprite->pivot, Vec2(0.5f));
    EXPECT_FLOAT_EQ(image->overrideSprite->pixelsPerUnit, 100);
    EXPECT_EQ(image->overrideSprite->texture, tex);
    EXPECT_EQ(image->sprite->border, Vec4(0)) << "the authored sprite is untouched";
    // The panel is the only thing drawn, and a sliced image with a border on four sides is cut
    // into 3 x 3 quads.
    EXPECT_EQ(h.ui.drawList().size(), 9u) << "now drawn as a nine-slice";
}

TEST_F(UiComponentsTest, SnapItemScalesOnlyWhenItsFactorIsNotOne) {
    SceneNode* n = element("Item", {0, 0, 0});
    n->setLocalScale(Vec3(2));
    auto* item = n->addComponent<UISnapItem>();
    EXPECT_EQ(item->m_TM.get(), n);
    item->m_scaleFactor = 0.5f;
    h.frames();
    // The starting scale of 2 times 0.5 gives 1.
    EXPECT_EQ(n->localScale(), Vec3(1));
    item->m_scaleFactor = 1;
    h.frames();
    // Applying the factor to the starting scale would have given 2 * 1 = 2, so the 1 proves that
    // the node was left alone.
    EXPECT_EQ(n->localScale(), Vec3(1)) << "a factor of exactly 1 keeps the last applied scale";
}

} // namespace
