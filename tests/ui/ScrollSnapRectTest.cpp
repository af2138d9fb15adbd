// The pager over a scroll view, driven through the event system: page layout, snapping after a drag,
// the fast-swipe thresholds, the buttons and the page icons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/ui/UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"
#include "support/CaseName.h"
#include "ui/ScrollSnapRect.h"

using namespace engine;

namespace {

// The canvas origin in pointer coordinates. The tests press Next, placed at (300, 0) under the
// canvas, at kCentre + (300, 0), so they rely on one canvas unit being one pointer pixel.
constexpr Vec2 kCentre{360, 640};
constexpr float kPage = 400;

// Describes the scene to build. Tests name just the fields they change, and designated
// initialisers must follow the declaration order, so moving a field can stop a test from
// compiling.
struct PagerSetup {
    int pages = 3;
    int startingPage = 0;
    bool horizontal = true;
    bool vertical = false;
    int icons = 3;             ///< children of the icon holder
    int iconWithoutImage = -1; ///< that icon has no image
    bool sprites = true;       ///< both icon looks are set
};

// Builds the scene around one pager and plays pointer input into it. The raw pointers refer to
// nodes and components living in h.world, so they must not outlive the fixture.
class Pager {
public:
    // Wires the whole scene before running a frame, so that when ScrollSnapRect gets its first
    // frame the pages, buttons, looks and icons are all in place. Tests can check the layout
    // straight after construction.
    explicit Pager(const PagerSetup& setup) {
        SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
        canvas->addComponent<GraphicRaycaster>();
        view = uitest::makeRect(h.world, "Pager", canvas, {0, 0}, {kPage, 300});
        view->addComponent<UiImage>()->color = Rgba(1, 1, 1, 0);
        scroll = view->addComponent<ScrollRect>();
        scroll->horizontal = setup.horizontal;
        scroll->vertical = setup.vertical;
        // With inertia on, the ScrollRect would keep moving the content after a release and
        // compete with the pager's glide.
        scroll->inertia = false;
        SceneNode* c = h.world.createNode("Content", view);
        content = c->addComponent<RectTransform>();
        scroll->content = content;
        // All pages start at (0, 0) on top of each other; the positions the tests read come from
        // the pager's layout.
        for (int i = 0; i < setup.pages; ++i)
            uitest::makeRect(h.world, "Page" + std::to_string(i), c, {0, 0}, {kPage, 300})
                ->addComponent<UiImage>();

        pager = view->addComponent<ScrollSnapRect>();
        pager->startingPage = setup.startingPage;
        SceneNode* prev = uitest::makeRect(h.world, "Prev", canvas, {-300, 0}, {60, 100});
        prev->addComponent<UiImage>();
        prev->addComponent<Button>();
        SceneNode* next = uitest::makeRect(h.world, "Next", canvas, {300, 0}, {60, 100});
        next->addComponent<UiImage>();
        next->addComponent<Button>();
        pager->prevButton = prev;
        pager->nextButton = next;

        // Two sizes, 14 and 24, let a test tell from an icon's size which look was applied at
        // native size.
        small = UiTexture::solid(14, 14, {255, 255, 255, 255});
        big = UiTexture::solid(24, 24, {255, 255, 255, 255});
        unselected = UiSprite::create(small.get());
        selected = UiSprite::create(big.get());
        if (setup.sprites) {
            pager->unselectedPage = unselected;
            pager->selectedPage = selected;
        }
        SceneNode* iconRow = uitest::makeRect(h.world, "Icons", canvas, {0, -300}, {200, 30});
        for (int i = 0; i < setup.icons; ++i) {
            SceneNode* icon = uitest::makeRect(h.world, "Icon", iconRow, {i * 30.0f, 0}, {14, 14});
            // The node stays a child of the row, so the pager still counts it, but it gets no
            // entry in icons. With iconWithoutImage = 1, icons[1] is therefore the third child.
            if (i == setup.iconWithoutImage) continue;
            auto* image = icon->addComponent<UiImage>();
            image->sprite = unselected;
            icons.push_back(image);
        }
        pager->pageSelectionIcons = iconRow;
        h.frames();
    }

    /// Press, a 10-pixel step that starts the drag, then `distance` more along the pager's axis in
    /// `frames` frames, and the release in the frame after: the drag lasts frames + 1 frames.
    void swipe(float distance, int frames, Vec2 axis = {1, 0}) {
        // Starts 100 pixels from the centre on the side opposite to the movement. A swipe of 150
        // goes from x = 260 through 270 to 420, inside the view, which spans 160 to 560.
        const Vec2 from = kCentre - axis * (distance > 0 ? 1.0f : -1.0f) * 100.0f;
        const float sign = distance > 0 ? 1.0f : -1.0f;
        Input::injectPointerDown(from);
        h.frames();
        const Vec2 started = from + axis * (10.0f * sign);
        Input::injectPointerMove(started);
        h.frames();
        // The last step, i == frames, lands on the full distance, so the release at the same point
        // adds no movement. Pass at least 1 frame: with 0 the loop is skipped and the whole
        // distance would fall to the release.
        for (int i = 1; i <= frames; ++i) {
            Input::injectPointerMove(started +
                                     axis * (distance * static_cast<float>(i) / static_cast<float>(frames)));
            h.frames();
        }
        Input::injectPointerUp(started + axis * distance);
        h.frames();
    }
    // Falls as later pages come into view: 400 shows page 0 of three and -400 shows page 2.
    float x() const { return content->anchoredPosition().x; }
    int iconsShowingSelected() const {
        int n = 0;
        for (const UiImage* icon : icons)
            n += icon->sprite == selected ? 1 : 0;
        return n;
    }

    uitest::UiHarness h;
    SceneNode* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    ScrollSnapRect* pager = nullptr;
    std::unique_ptr<UiTexture> small, big;
    std::shared_ptr<UiSprite> unselected, selected;
    std::vector<UiImage*> icons;
};

// Three pages of 400: the content is 1200 wide, the pages sit at -400, 0 and 400, and the
// positions that show them are 400, 0 and -400.
TEST(ScrollSnapRect, LaysThePagesOutSideBySideAtTheViewsSize) {
    Pager p(PagerSetup{});
    EXPECT_FLOAT_EQ(p.content->sizeDelta().x, 1200);
    EXPECT_EQ(p.pager->_fastSwipeThresholdMaxLimit, 400);
    EXPECT_EQ(p.pager->_pageCount, 3);
    ASSERT_EQ(p.pager->_pagePositions.size(), 3u);
    const float pageX[] = {-400, 0, 400};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(RectTransform::of(p.content->node()->child(i))->anchoredPosition().x, pageX[i]);
        EXPECT_EQ(p.pager->_pagePositions[i], Vec2(-pageX[i], 0));
    }
    EXPECT_FLOAT_EQ(p.x(), 400) << "the starting page in view";
    EXPECT_EQ(p.pager->_currentPage, 0);
}

TEST(ScrollSnapRect, AVerticalPagerStacksItsPagesDownwards) {
    Pager p(PagerSetup{.startingPage = 2, .horizontal = false, .vertical = true});
    EXPECT_FALSE(p.pager->_horizontal);
    EXPECT_FLOAT_EQ(p.content->sizeDelta().y, 900);
    const float pageY[] = {300, 0, -300};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(RectTransform::of(p.content->node()->child(i))->anchoredPosition().y, pageY[i]);
    EXPECT_FLOAT_EQ(p.content->anchoredPosition().y, 300) << "page 2 in view";
    // Page 2 is the last, so the first swipe has nowhere to turn. The second begins without
    // waiting for a glide to finish.
    p.swipe(150, 11, {0, 1}); // upwards: towards the later pages of a vertical pager... and clamped
    EXPECT_EQ(p.pager->_currentPage, 2);
    p.swipe(-150, 11, {0, 1});
    EXPECT_EQ(p.pager->_currentPage, 1) << "a fast swipe down turns back";
}

struct DirectionCase {
    const char* name;
    bool horizontal, vertical;
    bool warned;
    bool pagesHorizontally;
};

class PagerDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(PagerDirection, OnlyOneAxisIsClearAnythingElsePagesHorizontallyWithAWarning) {
    const DirectionCase& c = GetParam();
    // Must exist before the Pager, whose constructor runs the frame in which the warning is
    // logged.
    LogCapture log;
    Pager p(PagerSetup{.horizontal = c.horizontal, .vertical = c.vertical});
    EXPECT_EQ(p.pager->_horizontal, c.pagesHorizontally);
    EXPECT_EQ(log.contains("Confusing setting of horizontal/vertical direction. Default set to horizontal.",
                           LogLevel::Warning),
              c.warned);
}

INSTANTIATE_TEST_SUITE_P(Axes, PagerDirection,
                         ::testing::Values(DirectionCase{"HorizontalOnly", true, false, false, true},
                                           DirectionCase{"VerticalOnly", false, true, false, false},
                                           DirectionCase{"Both", true, true, true, true},
                                           DirectionCase{"Neither", false, false, true, true}),
                         test::CaseName());

struct SwipeCase {
    const char* name;
    float distance; ///< content units after the drag threshold; negative drags to the right
    int frames;     ///< the drag lasts frames + 1 frames of 1/60 s
    int startPage;
    int expectedPage;
};

class PagerSwipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(PagerSwipe, AFastShortSwipeTurnsOnePageAnythingElseSnapsToTheNearest) {
    const SwipeCase& c = GetParam();
    Pager p(PagerSetup{.startingPage = c.startPage});
    p.swipe(-c.distance, c.frames); // a leftward drag moves the content left: towards later pages
    EXPECT_EQ(p.pager->_currentPage, c.expectedPage);
    // Checked right after the release: the target page is already chosen while the content is
    // still gliding there.
    EXPECT_TRUE(p.pager->_lerp);
    EXPECT_FALSE(p.pager->_dragging);
    p.h.frames(90);
    EXPECT_FALSE(p.pager->_lerp) << "the glide ends";
    EXPECT_FLOAT_EQ(p.x(), p.pager->_pagePositions[static_cast<std::size_t>(c.expectedPage)].x)
        << "exactly on the page";
    EXPECT_EQ(p.scroll->velocity(), Vec2(0));
}

// The numbers trace three rules. 150 is under half a page, so in 12 frames (0.2 s) the turn comes
// from the fast swipe, while in 24 frames (0.4 s) it falls back. 250 slowly from page 1 leaves the
// content at -250, 150 from page 2 and 250 from page 1. 450 from page 0 leaves it at -50, nearest
// to page 1 at 0. The distance threshold is strict: 100 does not turn, 101 does.
INSTANTIATE_TEST_SUITE_P(Swipes, PagerSwipe,
                         ::testing::Values(SwipeCase{"150In0_2sTurnsToTheNext", 150, 11, 1, 2},
                                           SwipeCase{"150In0_2sTheOtherWayTurnsBack", -150, 11, 1, 0},
                                           SwipeCase{"150In0_4sSnapsBack", 150, 23, 1, 1},
                                           SwipeCase{"250In0_4sSnapsToTheNearer", 250, 23, 1, 2},
                                           SwipeCase{"ExactlyTheDistanceThresholdIsNoSwipe", 100, 11, 1, 1},
                                           SwipeCase{"JustOverTheDistanceThresholdIs", 101, 11, 1, 2},
                                           SwipeCase{"450WithPagesOf400SnapsInstead", 450, 11, 0, 1},
                                           SwipeCase{"PastTheLastPageStaysOnIt", 150, 11, 2, 2}),
                         test::CaseName());

TEST(ScrollSnapRect, TurningIsClampedToThePagesThereAre) {
    Pager p(PagerSetup{.startingPage = 1});
    p.pager->SetPage(7);
    EXPECT_EQ(p.pager->_currentPage, 2);
    EXPECT_FLOAT_EQ(p.x(), -400);
    EXPECT_FALSE(p.pager->_lerp) << "set at once, no glide";
    p.pager->SetPage(-3);
    EXPECT_EQ(p.pager->_currentPage, 0);
    // No frame runs between the two LerpToPage calls: page and target change at once, and the
    // second call replaces the target before the content moves.
    p.pager->LerpToPage(-1);
    EXPECT_EQ(p.pager->_currentPage, 0);
    EXPECT_EQ(p.pager->_lerpTo, Vec2(400, 0));
    p.pager->LerpToPage(3);
    EXPECT_EQ(p.pager->_currentPage, 2);
    EXPECT_EQ(p.pager->_lerpTo, Vec2(-400, 0));
    p.h.frames(90);
    EXPECT_FLOAT_EQ(p.x(), -400);
}

TEST(ScrollSnapRect, TheButtonsTurnThePage) {
    Pager p(PagerSetup{});
    p.h.click(kCentre + Vec2(300, 0));
    EXPECT_EQ(p.pager->_currentPage, 1);
    p.h.click(kCentre + Vec2(300, 0));
    p.h.click(kCentre + Vec2(300, 0));
    EXPECT_EQ(p.pager->_currentPage, 2) << "no page after the last";
    p.h.click(kCentre - Vec2(300, 0));
    EXPECT_EQ(p.pager->_currentPage, 1);
    p.h.frames(90);
    EXPECT_FLOAT_EQ(p.x(), 0);
}

TEST(ScrollSnapRect, TheNearestPageIsTheFirstOfEquals) {
    Pager p(PagerSetup{});
    p.content->setAnchoredPosition({200, 0}); // halfway between pages 0 and 1
    // Both pages are 200 away, so the tie goes to the lower index; at 199 page 0 is 201 away and
    // page 1 is 199. No frame runs in between, so the pager cannot move the content.
    EXPECT_EQ(p.pager->GetNearestPage(), 0);
    p.content->setAnchoredPosition({199, 0});
    EXPECT_EQ(p.pager->GetNearestPage(), 1);
}

// One icon per page; exactly one shows the selected look (at its own size), following the drag and
// the glide.
TEST(ScrollSnapRect, ThePageIconsShowThePageInView) {
    Pager p(PagerSetup{.startingPage = 1});
    ASSERT_TRUE(p.pager->_showPageSelection);
    EXPECT_EQ(p.icons[1]->sprite, p.selected);
    EXPECT_EQ(p.iconsShowingSelected(), 1);
    EXPECT_EQ(p.icons[1]->rectTransform()->size(), Vec2(24, 24)) << "the selected look's native size";

    p.pager->LerpToPage(2);
    // Checked after each of the 90 frames, so a moment with no or two selected icons fails even if
    // the end state is right.
    bool alwaysOne = true;
    for (int i = 0; i < 90; ++i) {
        p.h.frames();
        alwaysOne = alwaysOne && p.iconsShowingSelected() == 1;
    }
    EXPECT_TRUE(alwaysOne);
    EXPECT_EQ(p.icons[2]->sprite, p.selected);
    EXPECT_EQ(p.icons[1]->sprite, p.unselected);
    EXPECT_EQ(p.icons[1]->rectTransform()->size(), Vec2(14, 14));

    // Dragged back by more than half a page, the icons follow before the release.
    Input::injectPointerDown(kCentre - Vec2(150, 0));
    p.h.frames();
    for (int i = 1; i <= 30; ++i) {
        // 30 steps of 10 pixels move right by 300 from page 2 at -400, so the content ends near
        // -100: closer to page 1 at 0 than to page 2.
        Input::injectPointerMove(kCentre - Vec2(150, 0) + Vec2(10.0f * static_cast<float>(i), 0));
        p.h.frames();
    }
    EXPECT_EQ(p.icons[1]->sprite, p.selected) << "page 1 is nearer now";
    EXPECT_EQ(p.iconsShowingSelected(), 1);
    Input::injectPointerUp(kCentre + Vec2(150, 0));
    p.h.frames(90);
    EXPECT_EQ(p.pager->_currentPage, 1);
}

TEST(ScrollSnapRect, IconsThatDoNotMatchThePagesAreNotShown) {
    LogCapture log;
    Pager p(PagerSetup{.icons = 2});
    EXPECT_FALSE(p.pager->_showPageSelection);
    EXPECT_TRUE(log.contains("Different count of pages and selection icons - will not show page selection",
                             LogLevel::Warning));
    p.pager->LerpToPage(1);
    p.h.frames(90);
    EXPECT_EQ(p.iconsShowingSelected(), 0) << "the icons are left alone";

    // Three icons match three pages here, so the missing looks alone switch the icons off.
    Pager without(PagerSetup{.sprites = false});
    EXPECT_FALSE(without.pager->_showPageSelection) << "no looks, no icons, no warning needed";
}

TEST(ScrollSnapRect, AnIconWithoutAnImageIsNamedAndLeftOut) {
    LogCapture log;
    Pager p(PagerSetup{.iconWithoutImage = 1});
    EXPECT_TRUE(
        log.contains("Page selection icon at position 1 is missing Image component", LogLevel::Warning));
    // Three children still match three pages: the count includes the icon without an image, so the
    // others keep working.
    ASSERT_TRUE(p.pager->_showPageSelection);
    // Page 1 has no image to light up; passing over it must still put icon 0 back to the
    // unselected look and let page 2 show its own.
    p.pager->LerpToPage(1);
    p.h.frames(90);
    p.pager->LerpToPage(2);
    p.h.frames(90);
    EXPECT_EQ(p.icons[1]->sprite, p.selected) << "the third icon (the second with an image)";
    EXPECT_EQ(p.icons[0]->sprite, p.unselected);
}

} // namespace
