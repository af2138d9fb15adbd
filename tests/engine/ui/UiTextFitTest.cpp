// Text that fits: best fit shrinks a label into its box, wrapping breaks lines at spaces, and both
// follow the box when a resize changes it, without rasterising again on steady frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "UiTestKit.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

struct Label {
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    UiText* text = nullptr;

    Label(const std::string& s, int size, Vec2 box) {
        text = uitest::makeRect(h.world, "Label", canvas, {0, 0}, box)->addComponent<UiText>();
        text->setText(s);
        text->setFontSize(size);
    }
    RectTransform* rect() { return text->node()->getComponent<RectTransform>(); }
    // Compares the measured text with the laid-out box, so a frame must have run first. Half a
    // unit over is allowed: in a box 400 wide, a text of 400.5 still passes.
    bool fits() {
        const Vec2 native = text->nativeSize(), box = rect()->size();
        return native.x <= box.x + 0.5f && native.y <= box.y + 0.5f;
    }
    // One more than the number of breaks: two breaks make three lines, and an empty text still
    // counts as one. The two iterators come from separate calls, so `layoutText()` must hand back
    // the same string each time.
    int lines() const {
        return 1 + static_cast<int>(std::count(text->layoutText().begin(), text->layoutText().end(), '\n'));
    }
};

TEST(UiTextFit, BestFitShrinksOnlyWhatDoesNotFit) {
    Label wide("ENJOYING BRICKLOFT?", 60, {400, 80});
    wide.text->setBestFit(20);
    Label fits("OK", 60, {400, 80});
    fits.text->setBestFit(20);
    wide.h.frames();
    fits.h.frames();
    // The result is bounded on both sides, anywhere from 20 to 59; the exact size depends on how
    // wide the font draws the text, so none is expected.
    EXPECT_LT(wide.text->appliedFontSize(), 60);
    EXPECT_GE(wide.text->appliedFontSize(), 20);
    EXPECT_TRUE(wide.fits()) << wide.text->nativeSize().x;
    // The largest size that fits: one more would not.
    EXPECT_EQ(fits.text->appliedFontSize(), 60) << "a text that fits keeps its size";
    EXPECT_EQ(fits.text->fontSize(), 60);
}

TEST(UiTextFit, BestFitStopsAtItsSmallestSize) {
    Label l("A sentence that can never fit in so small a box", 40, {60, 20});
    l.text->setBestFit(18);
    l.h.frames();
    // The minimum wins over the box: the size may go from 40 down to 18 and stops there, although
    // the text is still too large.
    EXPECT_EQ(l.text->appliedFontSize(), 18);
    EXPECT_FALSE(l.fits()) << "it overflows at the smallest size rather than vanish";
}

TEST(UiTextFit, WrappingBreaksAtSpacesWithinTheWidth) {
    Label l("Challenge your friends to beat your tower!", 28, {300, 200});
    l.text->setWrap(true);
    l.h.frames();
    EXPECT_GE(l.lines(), 2);
    EXPECT_LE(l.text->nativeSize().x, 300.5f);
    EXPECT_EQ(l.text->text(), "Challenge your friends to beat your tower!") << "the text itself is kept";
    // Turning each break back into a space must give the original text again. That fails if
    // wrapping drops a space, breaks inside a word or leaves a space beside a break.
    std::string joined = l.text->layoutText();
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, l.text->text()) << "only spaces became line breaks";
}

TEST(UiTextFit, AWordWiderThanTheBoxKeepsALineOfItsOwn) {
    Label l("a Supercalifragilistic b", 40, {120, 200});
    l.text->setWrap(true);
    l.h.frames();
    // The breaks fall on both sides of the long word and not inside it, though it is wider than
    // 120 units; the last letter starts a fresh line instead of joining it.
    EXPECT_EQ(l.text->layoutText(), "a\nSupercalifragilistic\nb");
}

TEST(UiTextFit, WrapAndBestFitTogetherFillTheBoxWithLines) {
    Label l("A size gain costs more coins than you have. Watch a short video to earn some.", 40, {360, 120});
    l.text->setWrap(true);
    l.text->setBestFit(14);
    l.h.frames();
    EXPECT_TRUE(l.fits());
    EXPECT_GE(l.lines(), 2);
    EXPECT_LT(l.text->appliedFontSize(), 40);
}

struct FitWrapCase {
    const char* name;
    const char* text;
    // `size` is where the fitting starts and `smallest` is where it must stop. A case has to end
    // below `size`: for RatePrompt, somewhere from 14 to 43.
    int size, smallest;
    Vec2 box;
};

void PrintTo(const FitWrapCase& c, std::ostream* os) {
    *os << c.name;
}

class FitAndWrap : public ::testing::TestWithParam<FitWrapCase> {};

/// The size search tries several sizes; the lines shown are those of the size it settles on, the
/// very lines plain wrapping gives at that size.
TEST_P(FitAndWrap, TheLinesAreTheWrapOfTheSizeChosen) {
    const FitWrapCase& c = GetParam();
    Label fitted(c.text, c.size, c.box);
    fitted.text->setWrap(true);
    fitted.text->setBestFit(c.smallest);
    fitted.h.frames();
    const int chosen = fitted.text->appliedFontSize();
    // Without shrinking, the starting size would be the answer, and lines left over from another
    // size tried could not show up.
    ASSERT_LT(chosen, c.size) << "the case must shrink";
    // Serves as the reference: the chosen size is set as a fixed one without best fit, so these
    // lines are wrapped for that size alone. Lines kept from some other size of the search can
    // break elsewhere.
    Label plain(c.text, chosen, c.box);
    plain.text->setWrap(true);
    plain.h.frames();
    EXPECT_EQ(fitted.text->layoutText(), plain.text->layoutText()) << "at size " << chosen;
    EXPECT_TRUE(fitted.fits());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FitAndWrap,
    ::testing::Values(
        FitWrapCase{"RatePrompt",
                    "If you enjoy playing Brickloft, would you mind taking a moment to rate it?",
                    44,
                    14,
                    {420, 150}},
        FitWrapCase{"SharePrompt",
                    "Challenge your friends to beat your tower! Share your best score now.",
                    48,
                    12,
                    {300, 160}},
        FitWrapCase{"Message",
                    "A size gain costs more coins than you have. Watch a short video to earn some.",
                    40,
                    14,
                    {360, 120}},
        FitWrapCase{"NarrowBox", "Thanks for playing and see you on the next tower", 52, 10, {180, 220}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiTextFit, AResizeThatChangesTheBoxLaysTheTextOutAgainOnce) {
    // A stretched label on a scaled canvas: a narrower screen narrows the box.
    uitest::UiHarness h;
    SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
    auto* scaler = canvas->addComponent<CanvasScaler>();
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 1; // keeps the height: a narrower screen has fewer units across
    SceneNode* n = uitest::makeRect(h.world, "Label", canvas, {0, 0}, {-40, 80});
    auto* rt = n->getComponent<RectTransform>();
    rt->setAnchors({0, 0.5f}, {1, 0.5f});
    // Between stretched anchors, -40 means the canvas width less 40, so 720 gives 680. The
    // vertical anchors coincide, which makes 80 the plain height.
    rt->setSizeDelta({-40, 80});
    auto* text = n->addComponent<UiText>();
    text->setText("Not enough coins!!!");
    text->setFontSize(64);
    text->setBestFit(20);
    h.frames(3);
    EXPECT_EQ(text->appliedFontSize(), 64) << "680 units across hold it";
    const int rasters = text->rasterCount();

    // The height is unchanged and so is the scale; the canvas goes from 720 to 540 units across,
    // and the label from 680 to 500.
    Screen::setSize(540, 1280);
    h.frames();
    EXPECT_LT(text->appliedFontSize(), 64);
    EXPECT_LE(text->nativeSize().x, rt->size().x + 0.5f);
    EXPECT_EQ(text->rasterCount(), rasters + 1);
    h.frames(3);
    EXPECT_EQ(text->rasterCount(), rasters + 1) << "steady frames keep the raster";
}

TEST(UiTextFit, AClonedLabelKeepsItsFitting) {
    Label l("Text", 30, {200, 50});
    l.text->setWrap(true);
    l.text->setBestFit(12);
    // No frame is run after this, so the settings read below can only come from the copying
    // itself.
    SceneNode* copy = l.h.world.instantiate(*l.text->node(), l.canvas);
    const UiText* c = copy->getComponent<UiText>();
    EXPECT_TRUE(c->wrap());
    EXPECT_EQ(c->bestFitMin(), 12);
}

} // namespace
