// The kept canvas quads: every change that alters what is drawn is seen, a frame without one builds nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

/// Two canvases: a panel holding an image that stretches with it, a label and a raw image, a
/// nested canvas inside the panel, a scroll view, and a second canvas to move things into.
struct Scene {
    uitest::UiHarness h;
    NullRenderer renderer;
    // Built from `h.world` and `renderer`, so both stay declared above it: members are initialised
    // in the order they are declared.
    RenderSystem render{h.world, renderer};
    SceneNode* canvas = nullptr;
    SceneNode* panel = nullptr;
    CanvasGroup* group = nullptr;
    UiImage* image = nullptr;
    UiText* label = nullptr;
    UiRawImage* raw = nullptr;
    SceneNode* nested = nullptr;
    UiImage* nestedImage = nullptr;
    ScrollRect* scroll = nullptr;
    SceneNode* other = nullptr;
    UiTexture* texA = nullptr;
    UiTexture* texB = nullptr;

    Scene() {
        h.app.addSystem(&render);
        render.setUiDrawList(&h.ui.drawList());
        texA = h.ui.textures().add("a", UiTexture::solid(8, 8, {255, 255, 255, 255}));
        texB = h.ui.textures().add("b", UiTexture::solid(16, 8, {255, 0, 0, 255}));
        canvas = uitest::makeCanvas(h.world, "Canvas");
        panel = uitest::makeRect(h.world, "Panel", canvas, {0, 100}, {300, 200});
        group = panel->addComponent<CanvasGroup>();
        // With anchors at both ends of the panel, the size delta is added to the panel's own size:
        // 300 x 200 gives 280 x 180. Resizing the panel therefore resizes this image too, which
        // the resize cases rely on.
        SceneNode* fill = uitest::makeRect(h.world, "Fill", panel, {0, 0}, {-20, -20});
        fill->getComponent<RectTransform>()->setAnchors(Vec2(0), Vec2(1)); // 10 units inside the panel
        image = fill->addComponent<UiImage>();
        image->color = {1, 0, 0, 1};
        label = uitest::makeRect(h.world, "Label", panel, {0, -60}, {280, 40})->addComponent<UiText>();
        label->setText("12");
        raw = uitest::makeRect(h.world, "Raw", canvas, {-200, -300}, {40, 40})->addComponent<UiRawImage>();
        raw->texture = texA;
        nested = uitest::makeCanvas(h.world, "Nested", 0, panel);
        nested->getComponent<RectTransform>()->setAnchors(Vec2(0), Vec2(1));
        nested->getComponent<RectTransform>()->setSizeDelta(Vec2(0));
        SceneNode* nestedFill = uitest::makeRect(h.world, "NestedFill", nested, {0, 0}, {0, 0});
        nestedFill->getComponent<RectTransform>()->setAnchors(Vec2(0), Vec2(1));
        nestedImage = nestedFill->addComponent<UiImage>();
        nestedImage->color = {0, 0, 1, 1};
        SceneNode* view = uitest::makeRect(h.world, "View", canvas, {0, -400}, {200, 100});
        scroll = view->addComponent<ScrollRect>();
        // Four times the view's height of 100, which leaves 300 units to scroll; content no taller
        // than the view would give the scroll cases nothing to move.
        SceneNode* content = uitest::makeRect(h.world, "Content", view, {0, 0}, {200, 400});
        scroll->content = content->getComponent<RectTransform>();
        content->addComponent<UiImage>()->color = {0, 1, 0, 1};
        other = uitest::makeCanvas(h.world, "Other", 1);
        h.frames(3); // settled: layout moves of the first frames are drawn
    }

    // Returns a copy, so a list taken before a change can still be compared after later frames
    // have altered the original.
    std::vector<UiQuad> quads() const { return h.ui.drawList().quads(); }
    // Sums the counts of the three canvases, so a rise says that something was built but not
    // where; tests that care which one read `buildCount()` themselves. The three nodes must keep
    // their Canvas, since the pointers are used unchecked.
    int builds() const {
        int n = 0;
        for (SceneNode* c : {canvas, nested, other})
            n += c->getComponent<Canvas>()->buildCount();
        return n;
    }
};

struct ChangeCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // letters and digits alone.
    const char* name;
    std::function<void(Scene&)> change;
    std::function<void(Scene&)> prepare = {}; ///< drawn before the change
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class UiRetainedDraw : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(UiRetainedDraw, AChangeIsDrawnInTheVeryNextFrame) {
    Scene s;
    // Turned on before the change is made, so that the mismatch read at the end covers the frames
    // in between.
    s.h.ui.setCheckRetained(true);
    // The preparation gets a frame of its own, so that its effect is already in `before`.
    // GroupDisabled, for one, first draws the group at alpha 0.5: disabling a group that fades
    // nothing would change no quad.
    if (GetParam().prepare) {
        GetParam().prepare(s);
        s.h.frames();
    }
    const std::vector<UiQuad> before = s.quads();
    const int buildsBefore = s.builds();
    GetParam().change(s);
    // One frame and no more: a change that is picked up a frame late fails here.
    s.h.frames();
    EXPECT_NE(s.quads(), before) << "the change shows";
    EXPECT_GT(s.builds(), buildsBefore);
    s.h.frames(3);
    EXPECT_EQ(s.h.ui.retainedMismatch(), "") << "what is kept is what a build from nothing gives";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiRetainedDraw,
    ::testing::Values(
        ChangeCase{"ParentRectResized",
                   [](Scene& s) {
                       // Nothing on the image itself is written: its width goes from 280 to 380
                       // because the panel's goes from 300 to 400.
                       s.panel->getComponent<RectTransform>()->setSizeDelta({400, 200});
                   }},
        ChangeCase{"ParentMoved",
                   [](Scene& s) { s.panel->setLocalPosition(s.panel->localPosition() + Vec3(5, 0, 0)); }},
        ChangeCase{"ParentTurned",
                   [](Scene& s) {
                       s.panel->setLocalEulerAngles({0, 0, 10});
                   }},
        ChangeCase{"ColourWrittenDirectly",
                   [](Scene& s) {
                       // Assigned straight to the member, with no setter call to announce it, so
                       // the change has to be noticed from the value itself.
                       s.image->color = {1, 1, 0, 1};
                   }},
        ChangeCase{"Tinted",
                   [](Scene& s) {
                       s.image->setTint({0.5f, 0.5f, 0.5f, 1});
                   }},
        ChangeCase{"LabelText", [](Scene& s) { s.label->setText("1234"); }},
        ChangeCase{"LabelFontSize", [](Scene& s) { s.label->setFontSize(50); }},
        ChangeCase{"GroupAlpha", [](Scene& s) { s.group->alpha = 0.5f; }},
        ChangeCase{"GroupIgnoresParents", [](Scene& s) { s.group->ignoreParentGroups = true; },
                   [](Scene& s) { s.canvas->addComponent<CanvasGroup>()->alpha = 0.5f; }},
        ChangeCase{"GroupDisabled", [](Scene& s) { s.group->setEnabled(false); },
                   [](Scene& s) { s.group->alpha = 0.5f; }},
        ChangeCase{"GraphicDisabled", [](Scene& s) { s.image->setEnabled(false); }},
        ChangeCase{"NodeDeactivated", [](Scene& s) { s.label->node()->setActive(false); }},
        ChangeCase{"NodeDestroyed", [](Scene& s) { s.h.world.destroy(s.raw->node()); }},
        ChangeCase{"Reparented", [](Scene& s) { s.raw->node()->setParent(s.panel, false); }},
        ChangeCase{"MovedToAnotherCanvas", [](Scene& s) { s.raw->node()->setParent(s.other, false); }},
        ChangeCase{"SiblingOrder", [](Scene& s) { s.image->node()->setAsLastSibling(); }},
        ChangeCase{"ComponentAdded", [](Scene& s) { s.panel->addComponent<UiImage>(); }},
        ChangeCase{"NodeAdded",
                   [](Scene& s) {
                       uitest::makeRect(s.h.world, "New", s.panel, {0, 0}, {5, 5})->addComponent<UiImage>();
                   }},
        ChangeCase{"SpriteSet", [](Scene& s) { s.image->sprite = UiSprite::create(s.texA); }},
        ChangeCase{"RawTextureSwapped", [](Scene& s) { s.raw->texture = s.texB; }},
        ChangeCase{"RawUvRect",
                   [](Scene& s) {
                       // `texA` is one solid colour, so the screen would look the same; the quads
                       // must still differ, in the part of the texture they take: 4 of its 8
                       // columns.
                       s.raw->uvRect = {0, 0, 0.5f, 1};
                   }},
        ChangeCase{"NestedCanvasParentResized",
                   [](Scene& s) {
                       s.panel->getComponent<RectTransform>()->setSizeDelta({300, 300});
                   }},
        ChangeCase{"GroupAboveNestedCanvas", [](Scene& s) { s.group->alpha = 0.25f; }},
        ChangeCase{"MaskAdded", [](Scene& s) { s.scroll->node()->addComponent<RectMask2D>(); }},
        ChangeCase{"MaskDisabled", [](Scene& s) { s.scroll->getComponent<RectMask2D>()->setEnabled(false); },
                   [](Scene& s) { s.scroll->node()->addComponent<RectMask2D>(); }},
        ChangeCase{"MaskedContentScrolled", [](Scene& s) { s.scroll->setNormalizedPosition({0, 1}); },
                   [](Scene& s) { s.scroll->node()->addComponent<RectMask2D>(); }},
        ChangeCase{"Scrolled",
                   [](Scene& s) {
                       // The content is made centred on the view, 150 units from either end of its
                       // 300 of overflow, so going to 1 is a real move. Unlike
                       // MaskedContentScrolled, there is no mask here to cut the quads.
                       s.scroll->setNormalizedPosition({0, 1});
                   }},
        ChangeCase{"CanvasSortingOrder",
                   [](Scene& s) {
                       // `other` draws nothing of its own, so a new order alone would leave the
                       // quad list as it was. The raw image moved into it gives that order
                       // something to show.
                       s.other->getComponent<Canvas>()->sortingOrder = -1;
                       s.raw->node()->setParent(s.other, false);
                   }},
        ChangeCase{"CanvasDisabled", [](Scene& s) { s.nested->getComponent<Canvas>()->setEnabled(false); }},
        ChangeCase{"ScreenResized", [](Scene&) { Screen::setSize(1280, 720); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiRetainedDrawTest, ASteadyFrameBuildsNothingAndConvertsNothing) {
    Scene s;
    s.h.ui.setCheckRetained(true);
    const std::vector<UiQuad> before = s.quads();
    const int builds = s.builds();
    const int conversions = s.render.uiSubmitter().retainedConversions();
    const std::uint32_t rasters = static_cast<std::uint32_t>(s.label->rasterCount());
    // The same values written again are no change.
    s.image->color = s.image->color;
    s.panel->setLocalPosition(s.panel->localPosition());
    s.group->alpha = s.group->alpha;
    s.label->setText("12");
    s.h.frames(10);
    EXPECT_EQ(s.builds(), builds);
    EXPECT_EQ(s.render.uiSubmitter().retainedConversions(), conversions);
    EXPECT_EQ(static_cast<std::uint32_t>(s.label->rasterCount()), rasters);
    EXPECT_EQ(s.quads(), before);
    EXPECT_EQ(s.renderer.stats().quads, before.size()) << "the kept quads are still submitted every frame";
    EXPECT_EQ(s.h.ui.retainedMismatch(), "");
}

TEST(UiRetainedDrawTest, ANestedCanvasFollowsWhatChangesAboveIt) {
    Scene s;
    s.h.ui.setCheckRetained(true);
    const Canvas& nested = *s.nested->getComponent<Canvas>();
    // Reads the nested canvas's own list, so a change in the outer canvas's quads cannot pass for
    // one here. The lambda's deduced return type drops any reference, so each call hands back a
    // copy.
    const auto drawn = [&] { return nested.drawn().quads(); };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps add up on one scene: by the last, the panel is already moved, 250 x 150 and at
    // alpha 0.3. Each changes something above the nested canvas and touches nothing inside it.
    const Step steps[] = {
        {"the panel moved", [&] { s.panel->setLocalPosition(s.panel->localPosition() + Vec3(0, 7, 0)); }},
        {"the panel resized",
         [&] {
             s.panel->getComponent<RectTransform>()->setSizeDelta({250, 150});
         }},
        {"the panel's group faded", [&] { s.group->alpha = 0.3f; }},
        {"a group on the outer canvas faded", [&] { s.canvas->addComponent<CanvasGroup>()->alpha = 0.5f; }},
    };
    for (const Step& step : steps) {
        // Taken anew for each step, so a step is compared with the result of the one before and
        // cannot pass on an earlier change.
        const std::vector<UiQuad> before = drawn();
        step.change();
        s.h.frames();
        EXPECT_NE(drawn(), before) << step.what;
    }
    EXPECT_EQ(s.h.ui.retainedMismatch(), "");
}

TEST(UiRetainedDrawTest, AWorldCanvasFollowsItsCamera) {
    Scene s;
    s.h.ui.setCheckRetained(true);
    UiCamera camera;
    camera.viewProjection = Mat4(0.01f);
    // `Mat4(0.01f)` puts 0.01 on the whole diagonal, w included, and dividing by that w would undo
    // the scale. With w back at 1, a point 25 units out lands at 0.25.
    camera.viewProjection[3][3] = 1;
    auto* world = s.other->getComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    // The canvas is given the camera's address, so the later edit of the matrix reaches it
    // unannounced: no setter of the canvas or of a node is called.
    world->worldCamera = &camera;
    uitest::makeRect(s.h.world, "Sign", s.other, {0, 0}, {50, 50})->addComponent<UiImage>();
    s.h.frames();
    const std::vector<UiQuad> before = world->drawn().quads();
    ASSERT_FALSE(before.empty());
    // Matrices are indexed by column first, so this is the x translation: everything shifts by
    // 0.25 in clip space.
    camera.viewProjection[3][0] = 0.25f; // the camera moved
    s.h.frames();
    EXPECT_NE(world->drawn().quads(), before);
    EXPECT_EQ(s.h.ui.retainedMismatch(), "");
}

TEST(UiRetainedDrawTest, OnlyTheCanvasThatChangedIsBuiltAgain) {
    Scene s;
    Canvas* other = s.other->getComponent<Canvas>();
    Canvas* nested = s.nested->getComponent<Canvas>();
    const int otherBuilds = other->buildCount(), nestedBuilds = nested->buildCount();
    s.raw->color = {0, 0, 0, 1}; // on the outer canvas, outside the panel
    s.h.frames();
    EXPECT_EQ(other->buildCount(), otherBuilds);
    EXPECT_EQ(nested->buildCount(), nestedBuilds) << "a sibling's change is not the nested canvas's";
}

TEST(UiRetainedDrawTest, WhatMovesInsideANestedCanvasBuildsThatCanvasAlone) {
    // Flying coins and the like live in a nested canvas of their own: they move every frame, and
    // the canvas around them stays as it was built.
    Scene s;
    s.h.ui.setCheckRetained(true);
    Canvas* outer = s.canvas->getComponent<Canvas>();
    Canvas* nested = s.nested->getComponent<Canvas>();
    SceneNode* mover = s.nestedImage->node();
    for (int frame = 1; frame <= 5; ++frame) {
        const int outerBuilds = outer->buildCount(), nestedBuilds = nested->buildCount();
        const std::vector<UiQuad> before = nested->drawn().quads();
        // Gives the scales 0.9, 0.8, 0.7, 0.6 and 0.5: each differs from the last and none reaches
        // zero, so every frame has a quad with new corners.
        mover->setLocalScale(Vec3(1.0f - 0.1f * static_cast<float>(frame)));
        s.h.frames();
        EXPECT_EQ(outer->buildCount(), outerBuilds) << "frame " << frame;
        EXPECT_EQ(nested->buildCount(), nestedBuilds + 1) << "frame " << frame;
        EXPECT_NE(nested->drawn().quads(), before) << "frame " << frame;
    }
    // Without its canvas the subtree is the outer canvas's again, and a change there builds it.
    nested->setEnabled(false);
    // This frame absorbs whatever disabling the canvas causes to be built. Without it, that and
    // the scale change would fall in one frame, and the count could not tell which of them led to
    // the build.
    s.h.frames();
    const int outerBuilds = outer->buildCount();
    mover->setLocalScale(Vec3(1));
    s.h.frames();
    EXPECT_EQ(outer->buildCount(), outerBuilds + 1);
    EXPECT_EQ(s.h.ui.retainedMismatch(), "");
}

TEST(UiRetainedDrawTest, OnlyTheQuadsThatChangedAreConvertedForTheRenderer) {
    Scene s;
    const UiQuadSubmitter& submitter = s.render.uiSubmitter();
    const std::uint64_t before = submitter.quadsConverted();
    s.raw->color = {0, 0, 0, 1};
    s.h.frames();
    EXPECT_EQ(submitter.quadsConverted() - before, 1u) << "one quad changed";
    EXPECT_EQ(s.renderer.stats().quads, s.quads().size());
    EXPECT_EQ(s.renderer.stats().skippedDraws, 0u);
}

TEST(UiRetainedDrawTest, TextureEditsAreUploadedWithoutBuildingAgain) {
    Scene s;
    const int builds = s.builds();
    const int conversions = s.render.uiSubmitter().retainedConversions();
    // `texA` is what the raw image shows, so the edit concerns a texture in use. The quads still
    // name the same texture at the same place and only its pixels differ, so neither count may
    // rise.
    s.texA->setPixel(0, 0, {0, 0, 0, 255});
    s.texA->markChanged();
    s.h.frames();
    EXPECT_EQ(s.builds(), builds);
    EXPECT_EQ(s.render.uiSubmitter().retainedConversions(), conversions);
    EXPECT_EQ(s.renderer.stats().skippedDraws, 0u);
}

TEST(UiRetainedDrawTest, ImmediateModeDrawsComeEveryFrameAfterTheKeptQuads) {
    Scene s;
    // Nothing in this test draws in immediate mode, so the whole list is kept quads and its length
    // is also the index where immediate draws would begin.
    const std::size_t kept = s.quads().size();
    s.h.frames();
    EXPECT_EQ(s.h.ui.drawList().guiStart(), kept);
    EXPECT_EQ(s.h.ui.drawList().retainedSize(), kept);
}

} // namespace
