// Real pointer input through the event system and the touch arbiter, reaching a page's button handler.
#include <gtest/gtest.h>

#include "GameUiKit.h"
#include "input/RadiusRaycastHandler.h"

using namespace engine;
using namespace gametest;

namespace {

class PageClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        handler = h.boot();
        lose = h.page<LosePage>();
        home = h.page<HomePage>();
    }
    void show(UIPage* page) {
        handler->GotoMenu(typeid(*page), false, false);
        h.frames(40); // faded in, and drawn (graphics have depths)
    }
    GameUiHarness h;
    UIHandler* handler = nullptr;
    LosePage* lose = nullptr;
    HomePage* home = nullptr;
};

TEST_F(PageClickTest, ClickReachesOnButtonClickedWithTheButtonsName) {
    show(lose);
    h.click(GameUiHarness::at({-170, -200}));
    h.click(GameUiHarness::at({170, -200}));
    EXPECT_EQ(lose->clicks, (std::vector<std::string>{"RepplayButton", "HomeButton"}));
}

TEST_F(PageClickTest, FingerJustOutsideTheDrawnButtonStillHitsIt) {
    show(home); // no backdrop behind its button
    // The button's face ends at y = -200 - 55; 25 units lower is inside its 35-unit touch radius.
    Input::injectTouch(1, GameUiHarness::at({0, -280}), TouchPhase::Began);
    h.frames();
    Input::injectTouch(1, GameUiHarness::at({0, -280}), TouchPhase::Ended);
    h.frames();
    h.click(GameUiHarness::at({0, -300})); // 45 units out: beyond the radius
    EXPECT_EQ(home->clicks, std::vector<std::string>{"PlayButton"});
}

TEST_F(PageClickTest, BackdropWithoutTouchSettingsWinsOutsideTheButtonFaces) {
    show(lose);
    // A graphic with touch settings loses to one without them that contains the pointer, when the
    // pointer is outside its own face: the backdrop takes taps just outside the buttons.
    h.click(GameUiHarness::at({-170, -270}));
    h.click(GameUiHarness::at({-170, -240}));
    h.click(GameUiHarness::at({0, 400}));
    EXPECT_EQ(lose->clicks, (std::vector<std::string>{"DarkPanel", "RepplayButton", "DarkPanel"}));
}

TEST_F(PageClickTest, FadingOutPageTakesNoClicks) {
    show(lose);
    lose->Enable(false);
    h.click(GameUiHarness::at({-170, -200}));
    EXPECT_TRUE(lose->clicks.empty());
}

TEST_F(PageClickTest, ModalPageOnTopKeepsTouchesFromThePageBelow) {
    show(home);
    show(lose); // disables home, which fades out: bring it back under the modal page
    home->Enable(true);
    home->SetSortingOrder(lose->GetSortingOrder() - 1);
    h.frames(40);
    handler->OnMenuEnable(home);
    handler->OnMenuEnable(lose);
    EXPECT_FALSE(home->m_raycaster->enabled()) << "below a modal page";
    ASSERT_EQ(RadiusRaycastHandler::I()->m_enabledList.size(), 1u);
    h.click(GameUiHarness::at({0, -200})); // home's play button, between the lose page's buttons
    EXPECT_TRUE(home->clicks.empty());
    ASSERT_FALSE(lose->clicks.empty());

    lose->Enable(false);
    handler->OnMenuDisable(lose);
    h.frames(40);
    EXPECT_TRUE(home->m_raycaster->enabled());
    h.click(GameUiHarness::at({0, -200}));
    EXPECT_EQ(home->clicks, std::vector<std::string>{"PlayButton"});
}

TEST_F(PageClickTest, TheGameSeesOnlyTapsTheUiLeft) {
    show(home); // no backdrop: empty space belongs to the game
    Input::injectTap(GameUiHarness::at({0, -200}));
    Input::beginFrame();
    EXPECT_TRUE(h.ui.eventSystem().consumedThisFrame());
    Input::reset();
    Input::injectTap(GameUiHarness::at({0, 400}));
    Input::beginFrame();
    EXPECT_FALSE(h.ui.eventSystem().consumedThisFrame());
}

} // namespace
