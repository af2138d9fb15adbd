// The immediate-mode pass's labels and buttons: placed, clipped, cached, clicked like a mouse does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestKit.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSoftwareRaster.h"

namespace {

using engine::UiRect;
using engine::Vec2;

/// Runs `draw` in every onGui pass.
class GuiProbe : public engine::Behaviour<GuiProbe> {
public:
    // Tests swap this between frames to change what is drawn; while it is empty the pass draws
    // nothing.
    std::function<void()> draw;
    void onGui() override {
        if (draw) draw();
    }
};

class GuiTest : public ::testing::Test {
protected:
    GuiProbe* probe() {
        // Created on first use, so a test that never asks for the probe runs with no GUI behaviour
        // in the world.
        if (!m_probe) m_probe = h.world.createNode("Gui")->addComponent<GuiProbe>();
        return m_probe;
    }
    /// The quads of the last frame's pass.
    std::vector<engine::UiQuad> guiQuads() const {
        const auto& all = h.ui.drawList().quads();
        // Canvas quads come first in the list, and guiStart() is the index where the
        // immediate-mode ones begin. The result is a copy, so it stays usable after further frames
        // rebuild the list.
        return {all.begin() + static_cast<long>(h.ui.drawList().guiStart()), all.end()};
    }
    /// Lower-left screen point of a top-left one.
    static Vec2 screenPoint(Vec2 topLeft) { return {topLeft.x, 1280.0f - topLeft.y}; }

    uitest::UiHarness h;
    GuiProbe* m_probe = nullptr;
};

TEST_F(GuiTest, LabelSitsWhereItsAlignmentSaysInItsColour) {
    const UiRect box{100, 200, 400, 300};
    engine::GuiStyle style;
    style.fontSize = 40;
    style.textColor = {0, 0, 0.5f, 1};
    // Without padding the text has to touch the rectangle's edges exactly, which lets the checks
    // below compare coordinates directly.
    style.padding = 0;
    for (engine::TextAnchor anchor : {engine::TextAnchor::UpperLeft, engine::TextAnchor::LowerRight}) {
        style.alignment = anchor;
        // Box and style are captured by reference, so the frames that use this lambda must run
        // while both are in scope.
        probe()->draw = [&] { engine::Gui::label(box, "60 fps", style); };
        h.frames();
        const auto quads = guiQuads();
        ASSERT_EQ(quads.size(), 1u);
        const engine::UiQuad& q = quads[0];
        ASSERT_NE(q.texture, nullptr);
        EXPECT_EQ(q.color, style.textColor);
        EXPECT_GT(q.rect.width, 60.0f);
        EXPECT_GT(q.rect.height, 30.0f);
        if (anchor == engine::TextAnchor::UpperLeft) {
            EXPECT_EQ(q.rect.x, box.x);
            EXPECT_EQ(q.rect.y, box.y);
        } else {
            // The far edges are compared because the text's width depends on the font: the right
            // and bottom edges must both be at 100 + 400 = 500 and 200 + 300 = 500.
            EXPECT_FLOAT_EQ(q.rect.xMax(), box.xMax());
            EXPECT_FLOAT_EQ(q.rect.yMax(), box.yMax());
        }
    }
}

TEST_F(GuiTest, TextLargerThanItsRectangleIsClipped) {
    const UiRect box{10, 10, 50, 20};
    engine::GuiStyle style;
    style.fontSize = 40;
    probe()->draw = [&] { engine::Gui::label(box, "a long line of text", style); };
    h.frames();
    const auto quads = guiQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_GE(quads[0].rect.x, box.x);
    EXPECT_LE(quads[0].rect.xMax(), box.xMax());
    EXPECT_LE(quads[0].rect.yMax(), box.yMax());
    // The texture window shrinks together with the quad, so the text is cut off at the edge rather
    // than squeezed into the box.
    EXPECT_LT(quads[0].uv.width, 1.0f) << "only the part inside is drawn";
}

TEST_F(GuiTest, SteadyFramesReuseTheRasterisedTextAndUnusedTextsAgeOut) {
    int seconds = 0;
    probe()->draw = [&] {
        // Reads the captured counter each time, so changing it below switches the text without
        // replacing the draw function.
        engine::Gui::label({0, 0, 300, 60}, seconds == 0 ? "59 fps" : "60 fps");
        engine::Gui::button({0, 100, 300, 80}, "Request\nBanner");
    };
    h.frames(200);
    // One for the label and one for the button's caption, still the same after 200 frames.
    EXPECT_EQ(h.ui.guiTexts().rasterCount(), 2) << "each text rasterised once, not once a frame";
    EXPECT_EQ(h.ui.guiTexts().size(), 2u);
    seconds = 1;
    // Runs just past the time an unused text is kept. The raster count only grows, from 2 to 3 for
    // "60 fps", while the size returns to 2 once "59 fps" has been dropped.
    h.frames(static_cast<int>(engine::GuiTextCache::kKeepFrames) + 5);
    EXPECT_EQ(h.ui.guiTexts().rasterCount(), 3);
    EXPECT_EQ(h.ui.guiTexts().size(), 2u) << "the old frame rate's text was dropped";
}

TEST_F(GuiTest, ButtonIsClickedWhenPressedAndReleasedOverIt) {
    const UiRect box{100, 100, 200, 100};
    int clicks = 0;
    probe()->draw = [&] {
        if (engine::Gui::button(box, "Show\nInterstitial")) ++clicks;
    };
    // Rectangles count y from the top and input counts it from the bottom, so (150, 150) is
    // injected as (150, 1130).
    const Vec2 inside = screenPoint({150, 150}), outside = screenPoint({500, 500});
    h.frames();
    auto quads = guiQuads();
    ASSERT_EQ(quads.size(), 2u) << "the face and its caption";
    // The face is a plain coloured quad and comes before the caption, so the colour checks below
    // read index 0.
    EXPECT_EQ(quads[0].texture, nullptr);
    EXPECT_EQ(quads[0].color, engine::Gui::skin().button.background);

    engine::Input::injectPointerMove(inside);
    h.frames();
    // A pointer that merely rests over the button changes the face without counting as a click.
    EXPECT_EQ(guiQuads()[0].color, engine::Gui::skin().button.hoverBackground);
    h.click(inside);
    EXPECT_EQ(clicks, 1);
    engine::Input::injectTap(inside); // down and up within one frame
    h.frames();
    EXPECT_EQ(clicks, 2);

    // Pressed over it, released elsewhere; pressed elsewhere, released over it: no click.
    engine::Input::injectPointerDown(inside);
    h.frames();
    // The active look has to show while the button is held down, before it is known whether the
    // release will make a click.
    EXPECT_EQ(guiQuads()[0].color, engine::Gui::skin().button.activeBackground);
    engine::Input::injectPointerUp(outside);
    h.frames();
    engine::Input::injectPointerDown(outside);
    h.frames();
    engine::Input::injectPointerUp(inside);
    h.frames();
    // Still 2: neither half of a click counts without the other half over the same button.
    EXPECT_EQ(clicks, 2);
}

TEST_F(GuiTest, NothingIsDrawnOrClickedOutsideThePass) {
    h.frames();
    // Called from the test body rather than from onGui. The rectangle covers the whole screen, so
    // a miss cannot be the reason for the false result.
    EXPECT_FALSE(engine::Gui::button({0, 0, 720, 1280}, "x"));
    engine::Gui::label({0, 0, 720, 1280}, "x");
    h.frames();
    // Checked after another frame, so calls made outside the pass are also not saved up for the
    // next one.
    EXPECT_TRUE(guiQuads().empty());
}

TEST_F(GuiTest, GuiColourTintsLabelsAndButtons) {
    probe()->draw = [&] {
        engine::Gui::setColor({1, 1, 1, 0.5f});
        engine::Gui::button({0, 0, 200, 80}, "OK");
    };
    h.frames();
    const auto quads = guiQuads();
    ASSERT_EQ(quads.size(), 2u);
    // The GUI colour multiplies the style's own colour, so a half-transparent setting halves
    // whatever alpha the face already has.
    EXPECT_FLOAT_EQ(quads[0].color.a, engine::Gui::skin().button.background.a * 0.5f);
    EXPECT_FLOAT_EQ(quads[1].color.a, 0.5f);
}

} // namespace
