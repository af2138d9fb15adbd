// Hit areas of one canvas: touch radii, inner borders, priorities, the global switch, filters.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "../engine/ui/UiTestKit.h"
#include "engine/ui/UiImage.h"
#include "input/RadiusRaycaster.h"
#include "input/RadiusTouchUI.h"
#include "support/CaseName.h"

using namespace engine;

namespace {

/// One canvas with a radius raycaster and no arbiter, so the raycaster answers queries itself.
struct HitScene {
    HitScene() {
        canvas = uitest::makeCanvas(h.world, "Canvas");
        caster = canvas->addComponent<RadiusRaycaster>();
    }
    // The result is a plain graphic. Without touch settings it is found only inside its rectangle,
    // unless the case turns on the global radius switch.
    UiImage* add(const char* name, Vec2 pos, Vec2 size) {
        auto* img = uitest::makeRect(h.world, name, canvas, pos, size)->addComponent<UiImage>();
        return img;
    }
    // Returns the settings so that a case can change radii or borders before the first frame.
    RadiusTouchUI* touch(UiImage* img, RadiusTouchUI::Priority p = RadiusTouchUI::Priority::Normal) {
        auto* t = img->node()->addComponent<RadiusTouchUI>();
        t->m_priority = p;
        return t;
    }
    /// The graphic the candidate search prefers at a point relative to the screen centre.
    std::string hit(Vec2 fromCentre) {
        std::vector<Graphic*> results;
        // The search is called directly, without the screen and facing checks of a full query. The
        // null camera fits an overlay canvas, where positions are screen pixels.
        RadiusRaycaster::Raycast(canvas->getComponent<Canvas>(), nullptr, Vec2(360, 640) + fromCentre,
                                 results, caster);
        EXPECT_LE(results.size(), 1u);
        return results.empty() ? "none" : results.front()->node()->name();
    }
    // Owns the world, and through it the canvas and the raycaster that the two pointers below
    // refer to.
    uitest::UiHarness h;
    SceneNode* canvas;
    RadiusRaycaster* caster;
};

// One row of the table: a scene, a pointer and the graphic that must win. In the gap rows the
// inner areas end at -20 and 20. A pointer at -10 is 10 from A and 30 from B, both within the
// default radius of 35, so A wins. At 12 the distances are 32 and 8, and B wins.
struct HitCase {
    const char* name;
    // Runs before the first frame, so its settings are in place when the graphics are drawn.
    std::function<void(HitScene&)> build;
    // Relative to the screen centre, like the positions given to add().
    Vec2 pointer;
    const char* expected;
};

using P = RadiusTouchUI::Priority;

// clang-format off
const HitCase kCases[] = {
    {"gap between default touch areas: the nearer inner area wins",
     [](HitScene& s) { s.touch(s.add("A", {-60, 0}, {80, 80})); s.touch(s.add("B", {60, 0}, {80, 80})); }, {-10, 0}, "A"},
    {"same gap, nearer to the other one",
     [](HitScene& s) { s.touch(s.add("A", {-60, 0}, {80, 80})); s.touch(s.add("B", {60, 0}, {80, 80})); }, {12, 0}, "B"},
    {"beyond both touch radii",
     [](HitScene& s) { s.touch(s.add("A", {-60, 0}, {80, 80})); }, {-60, 80}, "none"},
    {"inside two overlapping buttons: the greater depth wins",
     [](HitScene& s) { s.touch(s.add("A", {0, 0}, {100, 100})); s.touch(s.add("B", {20, 0}, {100, 100})); }, {10, 0}, "B"},
    {"high priority beats a graphic that contains the pointer",
     [](HitScene& s) { s.touch(s.add("A", {0, 0}, {100, 100})); s.touch(s.add("B", {120, 0}, {100, 100}), P::High); }, {40, 0}, "B"},
    {"low priority loses even with the pointer inside it",
     [](HitScene& s) { s.touch(s.add("A", {0, 0}, {100, 100}), P::Low); s.touch(s.add("B", {120, 0}, {100, 100})); }, {40, 0}, "B"},
    {"switch off, only the high one has touch settings: it wins",
     [](HitScene& s) { s.add("A", {0, 0}, {100, 100}); s.touch(s.add("B", {120, 0}, {100, 100}), P::High); }, {40, 0}, "B"},
    {"switch off, a normal touch graphic not containing the pointer loses to a plain one that does",
     [](HitScene& s) { s.add("A", {0, 0}, {100, 100}); s.touch(s.add("B", {120, 0}, {100, 100})); }, {40, 0}, "A"},
    {"switch off: a plain graphic is found only inside its rectangle",
     [](HitScene& s) { s.add("A", {0, 0}, {100, 100}); }, {55, 0}, "none"},
    {"switch off: inside the plain rectangle",
     [](HitScene& s) { s.add("A", {0, 0}, {100, 100}); }, {45, 0}, "A"},
    {"switch on: 10 units around a plain graphic",
     [](HitScene& s) { s.caster->m_globalRadiusOverload = true; s.add("A", {0, 0}, {100, 100}); }, {59, 0}, "A"},
    {"switch on: 11 units out is outside",
     [](HitScene& s) { s.caster->m_globalRadiusOverload = true; s.add("A", {0, 0}, {100, 100}); }, {61, 0}, "none"},
    {"switch on: the vertical radius too",
     [](HitScene& s) { s.caster->m_globalRadiusOverload = true; s.caster->m_globalRadiusOverloadY = 30; s.add("A", {0, 0}, {100, 100}); },
     {0, 78}, "A"},
    {"touch settings without their own radii use the global ones",
     [](HitScene& s) { s.touch(s.add("A", {0, 0}, {100, 100}))->m_overloadGlobalTouchRadius = false; }, {58, 0}, "A"},
    {"own radius per side: a wide right radius",
     [](HitScene& s) { s.touch(s.add("A", {0, 0}, {100, 100}))->m_touchRadiusRight = 100; }, {140, 0}, "A"},
    {"own radius per side: the left one is still 35",
     [](HitScene& s) { s.touch(s.add("A", {0, 0}, {100, 100}))->m_touchRadiusRight = 100; }, {-90, 0}, "none"},
    {"both inside, no inner borders: the greater depth wins",
     [](HitScene& s) { s.touch(s.add("B", {70, 0}, {100, 100})); s.touch(s.add("A", {0, 0}, {100, 100})); }, {40, 0}, "A"},
    {"a negative inner border shrinks the inner area: the other one contains the pointer",
     [](HitScene& s) {
         // B is added first and therefore lies below A. The pointer at 40 is inside both
         // rectangles, B's 20 to 120 and A's -50 to 50, and without the borders A would win by
         // depth.
         s.touch(s.add("B", {70, 0}, {100, 100}));
         RadiusTouchUI* t = s.touch(s.add("A", {0, 0}, {100, 100}));
         t->m_useInnerBorderOffset = true;
         // Twenty units off each side leave A an inner area of -30 to 30. The pointer at 40 is now
         // 10 outside it while B still contains it, and being inside counts before depth.
         t->m_innerBorderOffsetLeft = t->m_innerBorderOffsetRight = t->m_innerBorderOffsetTop = t->m_innerBorderOffsetBottom = -20;
     },
     {40, 0}, "B"},
    {"a positive inner border widens the touch area as well",
     [](HitScene& s) {
         RadiusTouchUI* t = s.touch(s.add("A", {0, 0}, {100, 100}));
         t->m_useInnerBorderOffset = true;
         // The inner area now ends at 50 + 40 = 90, and the default radius of 35 is added from
         // there, up to 125. Without the border the touch area would end at 85 and miss the
         // pointer at 120.
         t->m_innerBorderOffsetTop = 40;
     },
     {0, 120}, "A"},
    {"not a raycast target: never a candidate",
     [](HitScene& s) { s.touch(s.add("A", {0, 0}, {100, 100}))->node()->getComponent<UiImage>()->raycastTarget = false; }, {0, 0}, "none"},
};
// clang-format on

class RadiusHitCases : public ::testing::TestWithParam<HitCase> {};

// The rows with radii sit close to a limit. The global radius of 10 takes a half width of 50 to
// 60, so 59 hits and 61 misses. A vertical radius of 30 reaches 80 and takes in 78. A right radius
// of 100 reaches 150, while the left side still ends at -85, short of the pointer at -90.
TEST_P(RadiusHitCases, PreferredGraphic) {
    const HitCase& c = GetParam();
    HitScene s;
    c.build(s);
    s.h.frames(); // drawn once: the graphics have their depths
    EXPECT_EQ(s.hit(c.pointer), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, RadiusHitCases, ::testing::ValuesIn(kCases), test::CaseName());

TEST(RadiusRaycasterTest, UndrawnGraphicIsNoCandidate) {
    HitScene s;
    s.touch(s.add("A", {0, 0}, {100, 100}));
    // Asked before any frame has run: the rectangle contains the pointer, yet the graphic is
    // skipped until drawing gives it a depth.
    EXPECT_EQ(s.hit({0, 0}), "none") << "depth -1 before it was first drawn";
    s.h.frames();
    EXPECT_EQ(s.hit({0, 0}), "A");
}

TEST(RadiusRaycasterTest, EqualDistancesPickOneOfTheTwoInEitherOrder) {
    HitScene s;
    s.touch(s.add("A", {-60, 0}, {80, 80}));
    s.touch(s.add("B", {60, 0}, {80, 80}));
    s.h.frames();
    // The pointer is 20 units from both inner areas. The test leaves the choice open and only
    // rules out that a tie gives no hit.
    const std::string winner = s.hit({0, 0});
    EXPECT_TRUE(winner == "A" || winner == "B");
}

TEST(RadiusRaycasterTest, FullQueryAppendsOneHitAndRespectsScreenAndFacing) {
    HitScene s;
    // A and B cover the same rectangle, so B can win only because it is added later and drawn on
    // top.
    UiImage* a = s.add("A", {0, 0}, {200, 200});
    s.add("B", {0, 0}, {200, 200});
    s.h.frames();
    PointerEventData e;
    std::vector<RaycastResult> out;
    e.position = {360, 640};
    s.caster->RaycastManual(e, out);
    ASSERT_EQ(out.size(), 1u) << "only one hit per raycaster and query";
    EXPECT_EQ(out[0].node->name(), "B");
    EXPECT_EQ(out[0].module, s.caster);
    EXPECT_FLOAT_EQ(out[0].distance, 0);

    out.clear();
    e.position = {-5, 640};
    s.caster->RaycastManual(e, out);
    EXPECT_TRUE(out.empty()) << "off the screen";

    // B is removed so that A is the only graphic left and the facing check alone decides the
    // result.
    s.h.world.destroyImmediate(s.canvas->findChild("B"));
    // Half a turn about Y leaves the same area covered, 260 to 460 across the screen, but shows
    // the back of the graphic.
    a->node()->setLocalEulerAngles({0, 180, 0});
    s.h.frames();
    e.position = {400, 640}; // the plane is the same; the graphic now faces away
    s.caster->RaycastManual(e, out);
    EXPECT_TRUE(out.empty()) << "a graphic facing away gives no hit";
    // The same query hits once the flag is off, which proves that the facing and not the position
    // caused the miss.
    s.caster->ignoreReversedGraphics = false;
    s.caster->RaycastManual(e, out);
    EXPECT_EQ(out.size(), 1u);
}

TEST(RadiusRaycasterTest, OverlayPrioritiesAndScreenRectangle) {
    HitScene s;
    s.canvas->getComponent<Canvas>()->sortingOrder = 7;
    UiImage* a = s.add("A", {100, 200}, {50, 40});
    s.h.frames();
    // The sorting order is subtracted from the largest int, so a canvas with a higher order gets a
    // smaller number, here 2147483640.
    EXPECT_EQ(s.caster->sortOrderPriority(), 2147483647 - 7);
    EXPECT_EQ(s.caster->renderOrderPriority(), 2147483647 - 0);
    EXPECT_EQ(s.caster->eventCamera(), nullptr);
    // The centre lies at (360 + 100, 640 + 200) = (460, 840) with Y upwards. Flipped, Y is 1280 -
    // 840 = 440. Taking off half the size gives the corner (435, 420).
    const UiRect r = RadiusRaycaster::RectTransformToScreenSpace(a->rectTransform());
    EXPECT_EQ(r, (UiRect{460 - 25, 1280 - 840 - 20, 50, 40})) << "top-left origin";
}

TEST(RadiusTouchUITest, FindCanvasStartsAtTheParent) {
    uitest::UiHarness h;
    SceneNode* outer = uitest::makeCanvas(h.world, "Outer");
    SceneNode* inner = uitest::makeCanvas(h.world, "Inner", 0, outer);
    SceneNode* leaf = uitest::makeRect(h.world, "Leaf", inner, {0, 0}, {1, 1});
    // The search goes upwards from the parent and takes the nearest canvas, so the leaf finds
    // Inner and not Outer.
    EXPECT_EQ(RadiusTouchUI::FindCanvas(leaf), inner->getComponent<Canvas>());
    EXPECT_EQ(RadiusTouchUI::FindCanvas(inner), outer->getComponent<Canvas>()) << "not its own canvas";
    // The outermost canvas has no canvas above it, so the result is null and callers have to
    // expect that.
    EXPECT_EQ(RadiusTouchUI::FindCanvas(outer), nullptr);
}

} // namespace
