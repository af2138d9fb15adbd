// The layout check itself: a page with every fault it looks for gets one line per fault, a sound one none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ui/GameUiKit.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "support/LayoutCheck.h"

namespace {

using engine::Vec2;

// Builds small pages by hand, boots them in the UI harness and lets them settle, then reads what
// is on screen with ReadLayout and hands it to LayoutProblems. The tests search the resulting
// lines for a node's name together with a phrase of the fault. These empty types give each built
// page a type of its own, which is how UIHandler opens and finds it. Frames must run between
// opening a page and reading it, or the check would see it halfway through its movement.
struct FaultyPage : engine::Behaviour<FaultyPage, UIPage> {};
struct SoundPage : engine::Behaviour<SoundPage, UIPage> {};
struct MaskedPage : engine::Behaviour<MaskedPage, UIPage> {};
struct CoverPage : engine::Behaviour<CoverPage, UIPage> {};

/// A page that covers the screen, over the sound page; its backdrop lets `veilAlpha` through.
engine::SceneNode* buildCover(engine::World& w, engine::SceneNode& folder, float veilAlpha) {
    auto* page = PageTemplate::Create<CoverPage>(w, folder, "CoverPage", veilAlpha);
    // Marks the page as one that should hide whatever lies under it; the check holds its backdrop
    // to that.
    page->m_bCoversScreen = true;
    UiBuilder b(w, nullptr);
    // The button spans y from -555 to -445, clear of the sound page's OK button at -255 to -145,
    // so a show-through report cannot come from the two overlapping.
    b.Button(page->node(), "BackButton", "BACK", {0, -500}, {300, 110}, {0.3f, 0.5f, 0.9f, 1});
    return page->node();
}

void buildFaulty(engine::World& w, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<FaultyPage>(w, folder, "FaultyPage", 0.5f);
    UiBuilder b(w, nullptr);
    engine::SceneNode* root = page->node();
    b.Button(root, "PlayButton", "PLAY", {0, -200}, {300, 110}, {0.3f, 0.8f, 0.4f, 1});
    // PLAY covers x -150 to 150 and y -255 to -145; this one covers x 20 to 220 and y -285 to
    // -195. They share a patch 130 by 60, enough for both an overlap and a covered label.
    b.Button(root, "CrowdingButton", "NO", {120, -240}, {200, 90}, {0.9f, 0.3f, 0.3f, 1});
    // Best fit is turned off below, so the text keeps its size of 40 and runs out of the box
    // instead of shrinking into it.
    b.Label(root, "Spill", "A sentence far too long for its box", 40, {0, 200}, {200, 60}, {1, 1, 1, 1})
        ->setBestFit(0);
    // The box reaches from 290 to 490, past the right edge of the screen.
    b.Label(root, "Edge", "EDGE", 40, {390, 0}, {200, 60}, {1, 1, 1, 1});
    // At y 560 to 640 it sits in the strip that the test's top inset takes away.
    b.Button(root, "UnderTheNotch", "UP", {0, 600}, {200, 80}, {0.3f, 0.5f, 0.9f, 1});
    // Slid out, but only 100 units: half of it still shows.
    engine::SceneNode* bar = b.Rect(root, "Bar", {-300, 400}, {200, 60});
    b.Image(bar, "BarFace", {0, 0}, {200, 60}, {1, 1, 1, 1});
    bar->addComponent<UIMovHelper>();
    // The mover slides its node to this child's place when it is hidden, and the place is relative
    // to the bar: from x -300 to -400 here.
    b.Rect(bar, "markerOut", {-100, 0}, {1, 1});
}

void buildSound(engine::World& w, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<SoundPage>(w, folder, "SoundPage", 0.5f);
    UiBuilder b(w, nullptr);
    engine::SceneNode* root = page->node();
    // The one text on this page that the layout lists as a title.
    b.Label(root, "Title", "A TITLE THAT SHRINKS", 60, {0, 300}, {500, 80}, {1, 1, 1, 1}, true);
    b.Paragraph(root, "Message", "A message long enough to need two lines or three in its box.", 30, {0, 150},
                {400, 140}, {1, 1, 1, 1});
    b.Button(root, "OkButton", "OK", {0, -200}, {300, 110}, {0.3f, 0.8f, 0.4f, 1});
    engine::SceneNode* bar = b.Rect(root, "Bar", {-300, 400}, {200, 60});
    b.Image(bar, "BarFace", {0, 0}, {200, 60}, {1, 1, 1, 1});
    bar->addComponent<UIMovHelper>();
    // The same bar as on the faulty page, but sent 400 units: its centre ends at -700 and its
    // right end at -600, wholly off the screen.
    b.Rect(bar, "markerOut", {-400, 0}, {1, 1});
}

/// A strip of buttons under a mask: one in view, one cut in half at the mask's edge, one cut away
/// entirely (past the screen's edge, where it would be a fault if it showed).
void buildMasked(engine::World& w, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<MaskedPage>(w, folder, "MaskedPage", 0.5f);
    UiBuilder b(w, nullptr);
    engine::SceneNode* view = b.Rect(page->node(), "View", {0, 0}, {300, 120});
    // The mask clips the children of its own node, so the buttons below are built under the view
    // and not under the page.
    view->addComponent<engine::RectMask2D>();
    // The view spans x -150 to 150 and this button -110 to -10, so it shows whole.
    b.Button(view, "InView", "IN", {-60, 0}, {100, 80}, {0.3f, 0.8f, 0.4f, 1});
    // Spans 100 to 200 and is cut at 150, leaving 50 units in view.
    b.Button(view, "HalfIn", "", {150, 0}, {100, 80}, {0.3f, 0.5f, 0.9f, 1});
    // Spans 370 to 470, wholly beyond the mask.
    b.Button(view, "CutAway", "OUT", {420, 0}, {100, 80}, {0.9f, 0.3f, 0.3f, 1});
}

bool mentions(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
    // Both words must stand in the same line, so a name in one report and a phrase in another do
    // not add up to a match.
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
        return p.find(a) != std::string::npos && p.find(b) != std::string::npos;
    });
}

TEST(LayoutCheck, FindsEveryKindOfFault) {
    // The sound page is booted as well but never opened, so the reports come from the faulty page
    // alone.
    gametest::GameUiHarness h({buildFaulty, buildSound});
    // Takes 60 off the top, which gives UnderTheNotch something to be under.
    engine::Screen::setSafeAreaInsets({0, 60, 0, 0});
    UIHandler* ui = h.boot();
    ui->GotoMenu<FaultyPage>();
    // Hiding the bars starts their slide; the frames that follow let it finish, so that the check
    // sees where they come to rest.
    for (UIMovHelper* bar : ui->GetMenu<FaultyPage>()->getComponentsInChildren<UIMovHelper>())
        bar->Show(false);
    h.frames(90);
    const auto problems = test_support::LayoutProblems(test_support::ReadLayout(h.world));
    EXPECT_TRUE(mentions(problems, "PlayButton", "overlaps")) << test_support::Describe(problems);
    EXPECT_TRUE(mentions(problems, "CrowdingButton", "covers")) << "a control over another's label";
    EXPECT_TRUE(mentions(problems, "Spill", "box")) << "a text larger than its box";
    EXPECT_TRUE(mentions(problems, "Edge", "not inside the safe area")) << "off the screen's edge";
    EXPECT_TRUE(mentions(problems, "UnderTheNotch", "not inside the safe area")) << "under the inset";
    EXPECT_TRUE(mentions(problems, "BarFace", "still on the screen")) << "slid out, half showing";
    EXPECT_FALSE(mentions(problems, "DarkPanel", "")) << "the backdrop covers everything by design";
}

TEST(LayoutCheck, ASoundPageHasNoFaultAndItsTitleCounts) {
    // The faulty page is in this world too: an empty list of problems also proves that a hidden
    // page is not checked.
    gametest::GameUiHarness h({buildFaulty, buildSound});
    UIHandler* ui = h.boot();
    ui->GotoMenu<SoundPage>();
    for (UIMovHelper* bar : ui->GetMenu<SoundPage>()->getComponentsInChildren<UIMovHelper>())
        bar->Show(false);
    h.frames(90);
    const test_support::LayoutScene layout = test_support::ReadLayout(h.world);
    const auto problems = test_support::LayoutProblems(layout);
    EXPECT_TRUE(problems.empty()) << test_support::Describe(problems);
    ASSERT_EQ(layout.titles.size(), 1u);
    EXPECT_NE(layout.titles[0].what.find("Title"), std::string::npos);
    EXPECT_EQ(layout.controls.size(), 1u) << "the OK button; the faulty page is hidden";
}

TEST(LayoutCheck, APageThatCoversTheScreenLetsNothingBeneathItShowThrough) {
    struct Row {
        float veilAlpha;
        bool showsThrough;
    };
    // The two rows differ in nothing but the backdrop's alpha, so a changed verdict can come only
    // from the veil: at 0.7 the page beneath is still visible, at 1.0 it is not.
    for (const Row row : {Row{0.7f, true}, Row{1.0f, false}}) {
        SCOPED_TRACE(row.veilAlpha);
        gametest::GameUiHarness h(
            {buildSound, [&](engine::World& w, engine::SceneNode& f) { buildCover(w, f, row.veilAlpha); }});
        UIHandler* ui = h.boot();
        ui->GotoMenu<SoundPage>();
        h.frames(30);
        // The cover is raised by hand, so the sound page stays shown beneath it. Its sorting order
        // is updated second to put it in front.
        ui->GetMenu<SoundPage>()->UpdateSortingOrder();
        ui->GetMenu<CoverPage>()->UpdateSortingOrder();
        ui->GetMenu<CoverPage>()->Show(true);
        ui->GetMenu<CoverPage>()->Enable(true);
        h.frames(90);
        const auto problems = test_support::LayoutProblems(test_support::ReadLayout(h.world));
        // Compared with the row's flag, so the opaque row fails on a false report just as the thin
        // one fails on a missing report.
        EXPECT_EQ(mentions(problems, "A TITLE THAT SHRINKS", "shows through CoverPage"), row.showsThrough)
            << test_support::Describe(problems);
        EXPECT_EQ(mentions(problems, "OkButton", "shows through CoverPage"), row.showsThrough);
        EXPECT_FALSE(mentions(problems, "BackButton", "shows through")) << "the cover's own button";
    }
}

TEST(LayoutCheck, OnlyWhatAMaskLetsShowCounts) {
    gametest::GameUiHarness h({buildMasked});
    UIHandler* ui = h.boot();
    ui->GotoMenu<MaskedPage>();
    h.frames(90);
    const test_support::LayoutScene layout = test_support::ReadLayout(h.world);
    const auto problems = test_support::LayoutProblems(layout);
    EXPECT_TRUE(problems.empty()) << test_support::Describe(problems);
    // Asserted because the next line indexes the list. The controls come in the order they were
    // built, which makes entry 1 HalfIn.
    ASSERT_EQ(layout.controls.size(), 2u) << "the cut-away button is not on screen";
    const test_support::ScreenBox half = layout.controls[1].box;
    // The box is what the mask leaves, 100 to 150, not the button's own width of 100.
    EXPECT_NEAR(half.width(), 50, 0.5f) << "the half in view";
    EXPECT_EQ(layout.texts.size(), 1u) << "the cut-away button's label neither";
}

} // namespace
