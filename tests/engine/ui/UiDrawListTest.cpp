// What the UI system puts in the frame's draw list: order, placement, alpha, nine-slices, text, Gui.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

/// Runs a function in the immediate-mode pass.
struct GuiProbe : Behaviour<GuiProbe> {
    // May be left empty, in which case the pass does nothing for this behaviour.
    std::function<void()> draw;
    void onGui() override {
        if (draw) draw();
    }
};

// The element's colour doubles as its label: the tests tell quads apart by it in the draw list,
// which carries no names.
UiImage* addImage(uitest::UiHarness& h, SceneNode* parent, const char* name, Vec2 pos, Vec2 size,
                  Rgba colour) {
    SceneNode* n = uitest::makeRect(h.world, name, parent, pos, size);
    auto* img = n->addComponent<UiImage>();
    img->color = colour;
    return img;
}

const Rgba kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST(UiDrawListTest, ImageQuadIsPlacedInScreenPixelsFromTheTopLeft) {
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    addImage(h, canvas, "Box", {100, 200}, {50, 40}, kRed);
    h.frames();
    ASSERT_EQ(h.ui.drawList().size(), 1u);
    const UiQuad& q = h.ui.drawList()[0];
    // The position is the element's centre, measured from the canvas centre (360, 640) with y up,
    // while quads give the top-left corner with y down. So x = 360 + 100 - 25 = 435, and y = 1280
    // - (640 + 200 + 20) = 420.
    EXPECT_EQ(q.rect, (UiRect{360 + 100 - 25, 1280 - (640 + 200 + 20), 50, 40}));
    EXPECT_EQ(q.color, kRed);
    EXPECT_EQ(q.texture, nullptr);
    EXPECT_FLOAT_EQ(q.rotation, 0);
}

TEST(UiDrawListTest, RotatedAndMirroredElementsKeepTheirShape) {
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    UiImage* turned = addImage(h, canvas, "Turned", {0, 0}, {100, 20}, kRed);
    turned->node()->setLocalEulerAngles({0, 0, 90}); // counter-clockwise, y up
    UiImage* mirrored = addImage(h, canvas, "Mirrored", {0, 0}, {100, 20}, kGreen);
    mirrored->node()->setLocalScale({-1, 1, 1});
    h.frames();
    ASSERT_EQ(h.ui.drawList().size(), 2u);
    const UiQuad& t = h.ui.drawList()[0];
    // acos(0) is a quarter turn in radians. The sign flips because y points up in the scene and
    // down on the screen.
    EXPECT_NEAR(t.rotation, -std::acos(0.0f), 1e-5f) << "a quarter turn anticlockwise on the screen";
    // The rectangle keeps its unrotated 100 by 20 size, and the turn is carried by the rotation
    // field alone.
    EXPECT_NEAR(t.rect.width, 100, 1e-3f);
    EXPECT_NEAR(t.rect.center().x, 360, 1e-3f);
    const UiQuad& m = h.ui.drawList()[1];
    EXPECT_NEAR(m.rotation, 0, 1e-5f);
    // A negative scale must not become a half turn or a negative size, so the flip goes into the
    // texture coordinates and the rotation stays 0.
    EXPECT_FLOAT_EQ(m.uv.width, -1) << "mirroring flips the texture coordinates";
}

TEST(UiDrawListTest, CanvasesDrawBySortingOrderAndGraphicsInHierarchyOrder) {
    uitest::UiHarness h;
    SceneNode* front = uitest::makeCanvas(h.world, "Front", 5);
    SceneNode* back = uitest::makeCanvas(h.world, "Back", 2);
    UiImage* a = addImage(h, front, "A", {0, 0}, {10, 10}, kRed);
    SceneNode* group = uitest::makeRect(h.world, "Group", front, {0, 0}, {10, 10});
    UiImage* b = addImage(h, group, "B", {0, 0}, {10, 10}, kGreen);
    UiImage* hidden = addImage(h, front, "Hidden", {0, 0}, {10, 10}, Rgba(1));
    hidden->node()->setActive(false);
    UiImage* c = addImage(h, back, "C", {0, 0}, {10, 10}, kBlue);
    h.frames();

    const auto& quads = h.ui.drawList().quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, kBlue) << "the canvas with the lower sorting order draws first";
    EXPECT_EQ(quads[1].color, kRed);
    EXPECT_EQ(quads[2].color, kGreen);
    // Depth counts the drawn graphics within one canvas. The group has no graphic and takes no
    // number, so b follows a directly; the inactive image gets -1, and c starts again at 0 in its
    // own canvas.
    EXPECT_EQ(a->depth(), 0);
    EXPECT_EQ(b->depth(), 1);
    EXPECT_EQ(hidden->depth(), -1);
    EXPECT_EQ(c->depth(), 0);
    // The render order is the canvas's rank after sorting, so orders 2 and 5 become 0 and 1.
    EXPECT_EQ(back->getComponent<Canvas>()->renderOrder(), 0);
    EXPECT_EQ(front->getComponent<Canvas>()->renderOrder(), 1);

    // Now 1 sorts before the other canvas's 2, which puts the red image first from the next frame
    // on.
    front->getComponent<Canvas>()->sortingOrder = 1;
    h.frames();
    EXPECT_EQ(h.ui.drawList()[0].color, kRed);
}

TEST(UiDrawListTest, NestedCanvasGroupsMultiplyTheirAlpha) {
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    canvas->addComponent<CanvasGroup>()->alpha = 0.5f;
    SceneNode* panel = uitest::makeRect(h.world, "Panel", canvas, {0, 0}, {100, 100});
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    addImage(h, panel, "Inner", {0, 0}, {10, 10}, Rgba(1, 1, 1, 0.8f));
    SceneNode* own = uitest::makeRect(h.world, "Own", canvas, {0, 0}, {100, 100});
    auto* ownGroup = own->addComponent<CanvasGroup>();
    ownGroup->alpha = 0.25f;
    // Cuts the chain at this group, so the canvas's 0.5 is not applied and the result is 0.25
    // rather than 0.125.
    ownGroup->ignoreParentGroups = true;
    addImage(h, own, "Apart", {0, 0}, {10, 10}, Rgba(1));
    UiImage* invisible = addImage(h, canvas, "Invisible", {0, 0}, {10, 10}, Rgba(1));
    invisible->node()->addComponent<CanvasGroup>()->alpha = 0;
    h.frames();
    ASSERT_EQ(h.ui.drawList().size(), 2u) << "a fully transparent graphic emits nothing";
    // The alphas of both groups and the image's own multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_NEAR(h.ui.drawList()[0].color.a, 0.5f * 0.5f * 0.8f, 1e-6f);
    EXPECT_NEAR(h.ui.drawList()[1].color.a, 0.25f, 1e-6f);
    EXPECT_NE(invisible->depth(), -1) << "still drawn (and hittable) at alpha 0";
}

TEST(UiDrawListTest, NineSliceKeepsCornersAndStretchesTheRest) {
    uitest::UiHarness h;
    UiTexture* tex = h.ui.textures().add("Sprites/frame", UiTexture::solid(30, 30, {255, 255, 255, 255}));
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    UiImage* img = addImage(h, canvas, "Frame", {0, 0}, {100, 60}, Rgba(1));
    // Borders of 10 split the 30 by 30 texture into three bands of 10 texels each way, which gives
    // the nine pieces.
    img->sprite = UiSprite::create(tex, {}, Vec4(10));
    img->type = UiImage::Type::Sliced;
    h.frames();
    const auto& q = h.ui.drawList().quads();
    ASSERT_EQ(q.size(), 9u);
    // Rows bottom to top on the screen come out in order bottom-left .. top-right.
    const UiRect bottomLeft = q[0].rect, centre = q[4].rect, topRight = q[8].rect;
    // The 100 by 60 frame is centred on (360, 640), so it spans x 310 to 410 and y 610 to 670. The
    // bottom-left corner piece therefore starts at (310, 670 - 10). The centre keeps what the
    // borders leave, 100 - 20 by 60 - 20.
    EXPECT_EQ(bottomLeft, (UiRect{310, 660, 10, 10}));
    EXPECT_EQ(centre, (UiRect{320, 620, 80, 40}));
    EXPECT_EQ(topRight, (UiRect{400, 610, 10, 10}));
    EXPECT_NEAR(q[0].uv.x, 0, 1e-6f);
    // Texture v runs downwards from the top, so the bottom band of a 30-texel image starts at
    // 20/30.
    EXPECT_NEAR(q[0].uv.y, 20.0f / 30, 1e-6f);
    EXPECT_NEAR(q[0].uv.width, 10.0f / 30, 1e-6f);
    EXPECT_NEAR(q[4].uv.x, 10.0f / 30, 1e-6f);
    EXPECT_NEAR(q[4].uv.height, 10.0f / 30, 1e-6f);

    img->fillCenter = false;
    h.frames();
    // Without the centre, the eight border pieces remain.
    EXPECT_EQ(h.ui.drawList().size(), 8u);

    // Too small for its borders: the corners shrink together and nothing overlaps.
    RectTransform::of(img->node())->setSizeDelta({10, 60});
    img->fillCenter = true;
    h.frames();
    float area = 0;
    for (const UiQuad& piece : h.ui.drawList().quads()) {
        // The two borders need 20 but only 10 is there, so each shrinks by half to 5 and nothing
        // is left between them.
        EXPECT_NEAR(piece.rect.width, 5, 1e-4f) << "both side columns halve, the middle one vanishes";
        area += piece.rect.width * piece.rect.height;
    }
    // Two columns by three rows. The middle column has no width and emits no quads, although the
    // centre is switched on again.
    EXPECT_EQ(h.ui.drawList().size(), 6u);
    // Together with the count, the total shows that the pieces cover the 10 by 60 element with
    // neither gap nor overlap.
    EXPECT_NEAR(area, 10 * 60, 1e-3f);
}

TEST(UiDrawListTest, RawImageShowsItsTextureRegion) {
    uitest::UiHarness h;
    UiTexture* tex = h.ui.textures().add("pic", UiTexture::solid(8, 8, {10, 20, 30, 255}));
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    SceneNode* n = uitest::makeRect(h.world, "Pic", canvas, {0, 0}, {64, 64});
    auto* raw = n->addComponent<UiRawImage>();
    raw->texture = tex;
    raw->uvRect = {0.5f, 0, 0.5f, 1};
    h.frames();
    ASSERT_EQ(h.ui.drawList().size(), 1u);
    EXPECT_EQ(h.ui.drawList()[0].texture, tex);
    // The region reaches the quad unchanged: the right half of the texture over its full height.
    EXPECT_EQ(h.ui.drawList()[0].uv, (UiRect{0.5f, 0, 0.5f, 1}));
}

TEST(UiDrawListTest, GuiDrawsFollowTheCanvasesLowerDepthOnTop) {
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    addImage(h, canvas, "Under", {0, 0}, {10, 10}, kBlue);
    auto* probe = h.world.createNode("Gui")->addComponent<GuiProbe>();
    // The checks sit inside the callback because the colour and depth they read are the ones in
    // force during the pass.
    probe->draw = [] {
        EXPECT_EQ(Gui::color(), Rgba(1)) << "each frame starts white";
        EXPECT_EQ(Gui::depth(), 0);
        Gui::drawTexture({0, 0, 10, 10}, nullptr); // depth 0
        // Depth and colour apply to the draws that follow, so the quad already issued keeps depth
        // 0 and white.
        Gui::setDepth(-1000);
        Gui::setColor({0, 0, 0, 0.5f});
        Gui::drawTexture({0, 0, 720, 1280}, nullptr);
        Gui::setDepth(5);
        Gui::setColor(kGreen);
        Gui::drawTexture({5, 5, 10, 10}, nullptr);
    };
    // Two frames are needed for the check on white to mean something: the first one ends with
    // green and depth 5 set, and the second must not inherit them.
    h.frames(2);
    const UiDrawList& list = h.ui.drawList();
    ASSERT_EQ(list.size(), 4u);
    // The index where the immediate-mode quads begin. The single canvas image sits before it,
    // whatever depths the later draws use.
    EXPECT_EQ(list.guiStart(), 1u);
    EXPECT_EQ(list[0].color, kBlue);
    EXPECT_EQ(list[1].color, kGreen) << "depth 5 is the farthest back";
    EXPECT_EQ(list[2].color, Rgba(1));
    EXPECT_EQ(list[3].rect, (UiRect{0, 0, 720, 1280})) << "depth -1000 draws over everything";
    EXPECT_EQ(list[3].color, Rgba(0, 0, 0, 0.5f));

    // Outside the pass, a draw goes nowhere.
    Gui::drawTexture({0, 0, 1, 1}, nullptr);
    EXPECT_EQ(h.ui.drawList().size(), 4u);
}

// Depth is restored for each behaviour while colour carries over within the pass. The probes rely
// on running in the order they were created, as the second one checks what the first left behind.
TEST(UiDrawListTest, GuiDepthBelongsToTheBehaviourThatSetIt) {
    uitest::UiHarness h;
    auto* front = h.world.createNode("Front")->addComponent<GuiProbe>();
    front->draw = [] {
        Gui::setDepth(-5);
        Gui::setColor(kRed);
        Gui::drawTexture({0, 0, 10, 10}, nullptr);
    };
    auto* plain = h.world.createNode("Plain")->addComponent<GuiProbe>();
    plain->draw = [] {
        EXPECT_EQ(Gui::depth(), 0) << "not the depth the previous behaviour set";
        EXPECT_EQ(Gui::color(), kRed) << "the colour is left set";
        Gui::setColor(kGreen);
        Gui::drawTexture({0, 0, 10, 10}, nullptr);
    };
    h.frames(2);
    ASSERT_EQ(h.ui.drawList().size(), 2u);
    // The order is by depth, not by call: green was drawn second but lies at 0, behind the red at
    // -5.
    EXPECT_EQ(h.ui.drawList()[0].color, kGreen);
    EXPECT_EQ(h.ui.drawList()[1].color, kRed) << "depth -5 over depth 0";
}

TEST(UiDrawListTest, TextRasterisesOnceAndOnlyAgainWhenItsTextOrSizeChanges) {
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    SceneNode* n = uitest::makeRect(h.world, "Label", canvas, {0, 0}, {400, 100});
    auto* text = n->addComponent<UiText>();
    text->setText("Score 12");
    text->setFontSize(40);
    h.frames(3);
    ASSERT_EQ(h.ui.drawList().size(), 1u);
    // The pointer is kept across the later changes: a new raster is written into the same texture
    // object, and its version tells that the contents changed.
    const UiTexture* raster = text->rasterTexture();
    ASSERT_NE(raster, nullptr);
    EXPECT_GT(raster->width(), 80);
    EXPECT_GE(raster->height(), 40);
    // The text and the size were both set before the first frame, so they cost one raster between
    // them, and the next two frames add none.
    EXPECT_EQ(text->rasterCount(), 1);
    const std::uint32_t version = raster->version();
    // Kept to show that rebuilding the list in each frame does not grow its storage.
    const std::size_t capacity = h.ui.drawList().quads().capacity();

    text->color = kRed; // tint only
    // Setting an equal string must not count as a change, and the colour goes to the quad rather
    // than into the raster.
    text->setText("Score 12");
    h.frames(3);
    EXPECT_EQ(text->rasterCount(), 1);
    EXPECT_EQ(raster->version(), version);
    EXPECT_EQ(h.ui.drawList()[0].color, kRed);
    EXPECT_EQ(h.ui.drawList().quads().capacity(), capacity) << "steady frames reuse the list";

    // Copied out first, because the same texture object reports the new width after the next
    // raster.
    const int widthBefore = raster->width();
    text->setText("Score 12345");
    h.frames();
    EXPECT_EQ(text->rasterCount(), 2);
    EXPECT_GT(raster->width(), widthBefore);
    EXPECT_NE(raster->version(), version);

    // Centred in its rectangle.
    const UiQuad& q = h.ui.drawList()[0];
    // A whole pixel of slack is left for the centring of the raster in its rectangle.
    EXPECT_NEAR(q.rect.center().x, 360, 1.0f);
    EXPECT_NEAR(q.rect.center().y, 640, 1.0f);
}

TEST(UiDrawListTest, TextFollowsTheCanvasScaleForSharpGlyphs) {
    uitest::UiHarness h;
    Screen::setSize(1440, 2560);
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    // At a scale factor of 2, text of size 30 has to be rasterised at 60 pixels. Stretching a
    // raster made at 30 would break the match between texels and pixels checked below.
    canvas->getComponent<Canvas>()->setScaleFactor(2);
    SceneNode* n = uitest::makeRect(h.world, "Label", canvas, {0, 0}, {400, 100});
    auto* text = n->addComponent<UiText>();
    text->setText("Hi");
    text->setFontSize(30);
    h.frames();
    ASSERT_EQ(h.ui.drawList().size(), 1u);
    const UiQuad& q = h.ui.drawList()[0];
    EXPECT_NEAR(q.rect.width, static_cast<float>(text->rasterTexture()->width()), 1e-3f)
        << "one texel per screen pixel";
    EXPECT_GE(text->rasterTexture()->height(), 60);
}

TEST(UiDrawListTest, AnOutlineDrawsTheGlyphsPushedOutUnderTheFillInItsOwnColour) {
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    SceneNode* n = uitest::makeRect(h.world, "Label", canvas, {0, 0}, {400, 100});
    auto* text = n->addComponent<UiText>();
    text->setText("42");
    h.frames();
    ASSERT_EQ(h.ui.drawList().size(), 1u);
    // A copy, not a reference, since the list is refilled by the next frame.
    const UiRect fill = h.ui.drawList()[0].rect;

    text->setOutline(3, kBlue);
    text->color = {1, 1, 1, 0.5f}; // a faded fill leaves the ring as it is
    h.frames();
    ASSERT_EQ(h.ui.drawList().size(), 9u) << "eight shifted copies, then the fill";
    // The loop widens this span over the shifted copies, so both ends start from the fill's own
    // position.
    float left = fill.x, right = fill.x;
    for (std::size_t i = 0; i < 8; ++i) {
        const UiQuad& q = h.ui.drawList()[i];
        EXPECT_EQ(q.color, kBlue);
        EXPECT_EQ(q.texture, h.ui.drawList()[8].texture) << "the same glyphs";
        left = std::min(left, q.rect.x);
        right = std::max(right, q.rect.x);
    }
    // The outermost copies sit exactly the outline's width, 3 pixels, to either side of the fill.
    // The fill itself does not move.
    EXPECT_NEAR(left, fill.x - 3, 0.01f);
    EXPECT_NEAR(right, fill.x + 3, 0.01f);
    EXPECT_EQ(h.ui.drawList()[8].rect, fill);
    EXPECT_EQ(h.ui.drawList()[8].color.a, 0.5f);
    // The ring reuses the glyph texture with another tint and offset, so changing the outline
    // costs quads but no rasterising.
    EXPECT_EQ(text->rasterCount(), 1) << "no new raster for a ring";

    // A width of zero turns the outline off, and only the fill's quad is left.
    text->setOutline(0, kBlue);
    h.frames();
    EXPECT_EQ(h.ui.drawList().size(), 1u);
}

} // namespace
