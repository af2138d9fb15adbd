// Page states through real frames: the critically damped fade, hiding at the end, slide helpers, modality.
#include <gtest/gtest.h>

#include <limits>

#include "GameUiKit.h"
#include "engine/math/CriticalDamp.h"
#include "engine/ui/UiImage.h"
#include "support/CaseName.h"

using namespace engine;
using namespace gametest;

namespace {

class UIPageTest : public ::testing::Test {
protected:
    // The page exists only once boot() has run, and the bar is looked up by the name of its node,
    // so both pointers are taken in this order.
    void SetUp() override {
        handler = h.boot();
        home = h.page<HomePage>();
        bar = home->node()->findChild("Bar")->getComponent<UIMovHelper>();
    }
    GameUiHarness h;
    UIHandler* handler = nullptr;
    HomePage* home = nullptr;
    UIMovHelper* bar = nullptr;
};

TEST_F(UIPageTest, FreshPageIsHiddenDisabledAndTransparent) {
    EXPECT_FALSE(home->node()->activeSelf());
    EXPECT_FALSE(home->IsEnabled());
    EXPECT_FLOAT_EQ(home->m_canvasGroup->alpha, 0);
    EXPECT_FLOAT_EQ(home->TransitionFactor(), 0);
    ASSERT_TRUE(home->m_moveUIs.has_value());
    ASSERT_EQ(home->m_moveUIs->size(), 1u);
    EXPECT_TRUE(bar->m_bHide) << "slide helpers are set to hide";
    // The zero is the baseline for the tests that count calls of the hook: booting does not add to
    // it.
    EXPECT_EQ(home->enables, 0) << "hidden before any when-enabled hook ran";
}

TEST_F(UIPageTest, FadeInFollowsTheCriticallyDampedFactorFrameByFrame) {
    home->Enable(true);
    EXPECT_TRUE(home->node()->activeSelf());
    // Both values carry over from frame to frame, because the damping step needs the last velocity
    // as well as the last position. Starting either at something other than 0 would break the
    // match from the first frame.
    float expected = 0, velocity = 0;
    for (int frame = 0; frame < 40; ++frame) {
        h.frames();
        // The same step the page takes: target 1, smoothing time 0.15 s, no speed limit, 1/60 s
        // per frame. Changing the page's smoothing time means changing it here too.
        expected =
            criticalDamp(expected, 1, velocity, 0.15f, std::numeric_limits<float>::infinity(), 1.0f / 60);
        ASSERT_FLOAT_EQ(home->TransitionFactor(), expected) << "frame " << frame;
        ASSERT_FLOAT_EQ(home->m_canvasGroup->alpha, expected);
    }
    // 40 frames are 0.67 s, more than four smoothing times, which brings the factor to about
    // 0.998.
    EXPECT_GT(home->TransitionFactor(), 0.99f);
}

TEST_F(UIPageTest, FadeOutHidesThePageOnceTheFactorDropsBelowOnePercent) {
    home->Enable(true);
    h.frames(60);
    ASSERT_NEAR(home->TransitionFactor(), 1, 1e-3f);
    home->Enable(false);
    EXPECT_TRUE(home->node()->activeSelf()) << "disabling cuts input but does not hide";
    int frames = 0;
    float lastDrawnAlpha = 1;
    // The alpha is read before the frame runs, so when the loop ends it holds the value of the
    // last frame on which the page was visible. The limit of 120 frames ends the loop if the page
    // never hides.
    while (home->node()->activeSelf() && frames < 120) {
        lastDrawnAlpha = home->m_canvasGroup->alpha;
        h.frames();
        ++frames;
    }
    EXPECT_FALSE(home->node()->activeSelf());
    // From rest at 1 with smoothing time 0.15 s, the factor falls to 0.01 after roughly 0.5 s,
    // which is 30 frames. The tolerance of two absorbs the discrete steps.
    EXPECT_NEAR(frames, 30, 2) << "about half a second at 60 frames per second";
    EXPECT_GE(lastDrawnAlpha, 0.01f);
    EXPECT_LT(lastDrawnAlpha, 0.05f) << "just above 1 % on the last drawn frame";
}

TEST_F(UIPageTest, EnablingAgainMidFadeKeepsTheFactorButResetsTheSlides) {
    home->Enable(true);
    h.frames(60);
    home->Enable(false);
    // Eight frames into the fade the factor is near 0.47, well inside the range checked below, so
    // neither a jump to 0 nor one to 1 could go unnoticed.
    h.frames(8);
    const float mid = home->TransitionFactor();
    ASSERT_GT(mid, 0.1f);
    ASSERT_LT(mid, 0.9f);
    home->Enable(true);
    EXPECT_FLOAT_EQ(home->TransitionFactor(), mid) << "the fade does not jump back to 0";
    EXPECT_FLOAT_EQ(bar->m_fTransitionFactor, 0) << "the slide helper jumps to its hidden position";
    EXPECT_EQ(bar->node()->localPosition(), bar->GetOrgHidePosition());
    h.frames(10); // it keeps its downward velocity for a moment, then turns
    EXPECT_GT(home->TransitionFactor(), mid);
}

TEST_F(UIPageTest, SlideHelpersComeInFromOutsideOnEveryEnable) {
    handler->GotoMenu<HomePage>(); // the helper wakes with the page and takes its positions
    const Vec3 shown = bar->m_vOrgPosition;
    EXPECT_EQ(Vec2(shown), Vec2(100, 50));
    // The marker lies 300 to the right, so from (100, 50) the bar hides at (400, 50).
    EXPECT_EQ(bar->GetOrgHidePosition(), shown + Vec3(300, 0, 0));
    EXPECT_EQ(bar->node()->localPosition(), bar->GetOrgHidePosition());
    h.frames(60);
    // After one second about 0.3 % of the 300-unit path is left, close to 0.9 units, hence a
    // tolerance of 1.5.
    EXPECT_NEAR(glm::length(bar->node()->localPosition() - shown), 0, 1.5f) << "in within a second";
    handler->GotoMenu<HudPage>(); // disables the home page: the bar slides out from where it is
    h.frames();
    EXPECT_GT(bar->node()->localPosition().x, shown.x);
    handler->GotoMenu<HomePage>();
    // The bar had only begun to slide out, yet enabling puts it at the full hidden position first,
    // so the slide in covers the whole path again.
    EXPECT_EQ(bar->node()->localPosition(), bar->GetOrgHidePosition());
}

TEST_F(UIPageTest, ShowOnADisabledPageHidesAgainOnTheNextFrame) {
    // Show only switches the node on and leaves the page disabled with a factor of 0. The page's
    // own update then finds it faded out and hides it.
    home->Show(true);
    EXPECT_TRUE(home->node()->activeSelf());
    h.frames();
    EXPECT_FALSE(home->node()->activeSelf());
}

TEST_F(UIPageTest, NavigationRunsTheWhenEnabledHookEveryTime) {
    handler->GotoMenu<HomePage>();
    // Going to the page that is already current counts as well, so three calls give three runs of
    // the hook.
    handler->GotoMenu<HomePage>();
    h.frames();
    handler->GotoMenu<HomePage>();
    EXPECT_EQ(home->enables, 3);
}

TEST_F(UIPageTest, LaterBroughtToFrontDrawsInFront) {
    HudPage* hud = h.page<HudPage>();
    UiBuilder b(h.world, nullptr);
    // Both fills have the same place and size, red for the HUD and blue for the home page, so the
    // colour of the last quad tells which page is drawn on top.
    b.Image(hud->node(), "HudFill", {0, 0}, {100, 100}, {1, 0, 0, 1});
    b.Image(home->node(), "HomeFill", {0, 0}, {100, 100}, {0, 0, 1, 1});
    home->Enable(true);
    hud->Enable(true);
    home->UpdateSortingOrder();
    hud->UpdateSortingOrder();
    h.frames(40);
    const auto& quads = h.ui.drawList().quads();
    ASSERT_FALSE(quads.empty());
    // The alpha is replaced by 1 before comparing, because the page's fade multiplies into it and
    // is not exactly 1 after 40 frames.
    EXPECT_EQ(Rgba(Vec3(quads.back().color), 1), Rgba(1, 0, 0, 1)) << "the HUD was brought forward last";
    home->UpdateSortingOrder();
    h.frames();
    ASSERT_FALSE(h.ui.drawList().quads().empty());
    EXPECT_EQ(Rgba(Vec3(h.ui.drawList().quads().back().color), 1), Rgba(0, 0, 1, 1));
}

// One row of the truth table. The page is modal only if it has a backdrop, the backdrop takes
// raycasts and the page uses its raycaster; the first three rows each break one of these.
struct ModalCase {
    const char* name;
    bool darkPanel;
    bool raycastTarget;
    bool dontUseRaycaster;
    bool modal;
};

// clang-format off
const ModalCase kModalCases[] = {
    {"no backdrop", false, true, false, false},
    {"backdrop that is not a raycast target", true, false, false, false},
    {"backdrop, but the page never uses its raycaster", true, true, true, false},
    {"backdrop that takes touches", true, true, false, true},
};
// clang-format on

class ModalCases : public ::testing::TestWithParam<ModalCase> {};

TEST_P(ModalCases, IsModalUI) {
    const ModalCase& c = GetParam();
    // The flags are set while the page is being built, so that its set-up already sees them. A
    // panel alpha of 0 stands for the row without a backdrop.
    GameUiHarness h({[&c](World& w, SceneNode& folder) {
        auto* page = PageTemplate::Create<LosePage>(w, folder, "LosePage", c.darkPanel ? 0.5f : 0);
        page->m_dontUseRaycaster = c.dontUseRaycaster;
        // The row without a backdrop has no such child, and its raycast flag then has no effect.
        if (SceneNode* dark = page->node()->findChild("DarkPanel"))
            dark->getComponent<UiImage>()->raycastTarget = c.raycastTarget;
    }});
    h.boot();
    LosePage* page = h.page<LosePage>();
    EXPECT_EQ(page->IsModalUI(), c.modal) << c.name;
    if (c.dontUseRaycaster) {
        EXPECT_FALSE(page->m_raycaster->enabled());
        page->EnableRaycaster();
        EXPECT_FALSE(page->m_raycaster->enabled()) << "a page that never uses its raycaster keeps it off";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ModalCases, ::testing::ValuesIn(kModalCases), test::CaseName());

TEST(UIPageButtonsTest, AnExistingEmptyButtonListIsNotRefilledButSetUpGathersIt) {
    GameUiHarness h;
    h.boot();
    LosePage* page = h.page<LosePage>();
    // The list is optional, and an empty list is not the same as no list: present but empty counts
    // as gathered, so the listener update below leaves it alone.
    page->m_buttons = std::vector<Ref<Button>>{};
    page->UpdateButtonOnClickedListenter(false);
    EXPECT_TRUE(page->m_buttons->empty());
    page->SetUp(false);
    EXPECT_EQ(page->m_buttons->size(), 3u);
    // Run again now that the list holds the three buttons, which is what connects the page to
    // them.
    page->UpdateButtonOnClickedListenter(false);
    Button* replay = page->node()->findChild("RepplayButton")->getComponent<Button>();
    EXPECT_EQ(replay->onClick.listenerCount(), 1u) << "template listeners are replaced, not added to";
    // The page is hidden after boot, so it is switched on before its button is pressed.
    page->node()->setActive(true);
    replay->press();
    EXPECT_EQ(page->clicks, std::vector<std::string>{"RepplayButton"});
}

} // namespace
