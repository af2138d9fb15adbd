// A gamepad's Start on the game's own pages: the main button of the page in front, never a way out
// of the game; pages that are one big button leave it to a plain tap.
#include "ui/UIMainButton.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/PrefKeys.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/MainAction.h"
#include "engine/scene/TypeName.h"
#include "pages/PagesTestKit.h"
#include "scenes/pages/UIAdPageTemplate.h"
#include "ui/pages/AdPageRelay.h"
#include "ui/pages/UIAdPage.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UIRateMenu.h"

using namespace pagestest;

namespace {

// Runs on the pages fixture, so each test starts with the game's pages booted and reaches them
// through handler, h and page<T>().
class UIMainButtonTest : public PagesTest {
protected:
    void TearDown() override {
        // An advert may still be up when an assertion has returned early from a test, so it is
        // ended before the base fixture takes the pages down. The condition also covers a missing
        // advert page.
        if (UIAdPage* ad = page<UIAdPage>(); ad && ad->presenting()) ad->Click();
        PagesTest::TearDown();
    }
    /// What the platform does on Start: the game's handler, or a tap when it declines.
    bool start() {
        // The answer is kept before the frame runs. That one frame lets a tap made by the handler
        // reach the page, so callers can check the result straight after.
        const bool handled = engine::MainAction::trigger();
        h.frames();
        return handled;
    }
    engine::Vec2 centreOf(UIPage* page, const std::string& name) {
        engine::Button* b = button(page, name);
        EXPECT_NE(b, nullptr) << name;
        if (!b) return {};
        const auto c = b->node()->getComponent<engine::RectTransform>()->worldCorners();
        // Corners 0 and 2 are diagonal opposites, so half their sum is the centre, whatever the
        // button's size or anchors.
        return (engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f;
    }
};

TEST_F(UIMainButtonTest, TheUiInstallsItselfAsTheMainAction) {
    EXPECT_EQ(engine::MainAction::handler(), &UIMainButton::Press);
}

TEST_F(UIMainButtonTest, EveryMainButtonNamedIsOnItsPage) {
    for (const UIMainButton::Entry& entry : UIMainButton::MAIN_BUTTONS) {
        SCOPED_TRACE(entry.page);
        UIPage* found = nullptr;
        // Pages are matched by the type name of the object itself, not of the UIPage pointer.
        // Empty references are skipped.
        for (const auto& ref : handler->m_menus)
            if (UIPage* p = ref.get(); p && engine::typeNameOf(typeid(*p)) == entry.page) found = p;
        ASSERT_NE(found, nullptr) << "a page of the game";
        EXPECT_NE(button(found, entry.button), nullptr) << entry.button;
    }
}

TEST_F(UIMainButtonTest, OnTheLosePageStartPlaysAgain) {
    UILoseMenu* lose = open<UILoseMenu>();
    // Measured before Start is pressed, while the page is still up and in place.
    const engine::Vec2 replay = centreOf(lose, "RepplayButton");
    EXPECT_TRUE(start());
    EXPECT_EQ(engine::Input::mousePosition(), replay) << "tapped at PLAY AGAIN";
    EXPECT_FALSE(lose->IsEnabled()) << "and the page went on to the next run";
    // Three seconds at 60 frames per second leave room for the page to fade and the next scene to
    // load.
    h.frames(180);
    EXPECT_EQ(h.world.activeScene().name(), UILoseMenu::GAME_SCENE);
}

TEST_F(UIMainButtonTest, OnTheRatePromptStartSaysLaterAndStaysInTheGame) {
    open<UIRateMenu>();
    EXPECT_TRUE(start());
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UILoseMenu)));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RATE_GAME, 0), 0) << "not sent to the store";
}

TEST_F(UIMainButtonTest, PagesThatAreOneBigButtonLeaveItToAPlainTap) {
    open<UIHomeMenu>();
    EXPECT_FALSE(start()) << "the platform taps anywhere: the run starts";
    EXPECT_FALSE(engine::Input::getMouseButtonDown(0)) << "the game pressed nothing itself";
}

TEST_F(UIMainButtonTest, AnAdvertClosesOnStartOnlyOnceItsCloseButtonIsUp) {
    open<UILoseMenu>();
    AdPageRelay relay;
    int reports = 0;
    engine::AdShowRequest r;
    r.format = engine::AdFormat::Interstitial;
    r.durationSeconds = 5.0f;
    // The first Start comes one frame in, far too early for a close button due after one second.
    // By the second Start 72 frames have run, 1.2 seconds, so the button is up while the
    // five-second advert is still running.
    r.closeButtonAfterSeconds = 1.0f;
    ASSERT_TRUE(relay.present(r, [&reports](const engine::AdOutcome&) { ++reports; }));
    h.frames();
    EXPECT_TRUE(start()) << "the advert is in front: nothing else is pressed";
    // Start was claimed although nothing was pressed. Had the handler declined, the platform would
    // have made a plain tap of its own.
    EXPECT_FALSE(engine::Input::getMouseButtonDown(0));
    EXPECT_TRUE(page<UIAdPage>()->presenting());
    EXPECT_TRUE(page<UILoseMenu>()->IsEnabled()) << "PLAY AGAIN behind the advert stays unpressed";

    h.frames(70);
    EXPECT_TRUE(start());
    EXPECT_FALSE(page<UIAdPage>()->presenting()) << "closed with its close button";
    EXPECT_EQ(reports, 1);
}

} // namespace
