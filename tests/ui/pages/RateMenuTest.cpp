// The rate prompts: every way out of the game's prompt leads to the lose page; rating is remembered.
#include <gtest/gtest.h>

#include "PagesTestKit.h"
#include "core/PrefKeys.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "services/PWHelper.h"
#include "ui/pages/UIPWRateMenu.h"
#include "ui/pages/UIRateMenu.h"

using namespace pagestest;

namespace {

// Leaves the two rating pages by each button, the backdrop and the back key, then checks which
// page is current and what was remembered. The fixture adds a full back key press and a shared
// check for arriving at the lose page. The game's prompt has to navigate there, whereas the
// general page only closes. The rating is checked in user storage and in the saved preferences,
// and its effect on adverts by counting interstitials.
class RateMenuTest : public PagesTest {
protected:
    void pressBack() {
        engine::Input::injectKeyDown(engine::Key::Back);
        // A frame runs after the press and another after the release, so each is seen on its own
        // and the next press counts as new.
        h.frames();
        engine::Input::injectKeyUp(engine::Key::Back);
        h.frames();
    }
    void expectOnTheLosePage() {
        EXPECT_TRUE(handler->IsCurrMenu(typeid(UILoseMenu)));
        EXPECT_TRUE(page<UILoseMenu>()->IsEnabled());
        EXPECT_FALSE(page<UIRateMenu>()->IsEnabled());
        // The prompt is disabled at once but its node goes only after the fade, so the frames run
        // between the two checks.
        h.frames(40);
        EXPECT_FALSE(page<UIRateMenu>()->node()->activeSelf()) << "the prompt faded out";
    }
};

class RateExits : public RateMenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RateExits, LeadToTheLosePageWithoutRating) {
    open<UIRateMenu>();
    // The parameter is a button's node name, except for BackKey and DarkPanel, which have no
    // button to tap and are handled apart.
    const std::string exit = GetParam();
    if (exit == "BackKey")
        pressBack();
    else if (exit == "DarkPanel")
        h.click(gametest::GameUiHarness::at({0, 560})); // above the card: the backdrop
    else
        tap(page<UIRateMenu>(), exit);
    expectOnTheLosePage();
    EXPECT_FALSE(storage->m_bRated);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RATE_GAME, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RateExits,
                         ::testing::Values("MainMenuButton", "BackButton", "DarkPanel", "BackKey"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(RateMenuTest, RatingOpensTheStoreRemembersItAndSkipsTheNextInterstitial) {
    storage->m_nRunApp = 1;
    mobile.interstitials().back()->setLoaded(true);
    mobile.interstitials().back()->setOpensOnShow(true);
    // Openings one to four show nothing. The return after rating would be the fifth, but it is
    // skipped and not counted, so the opening after that becomes the fifth and shows the advert.
    for (int i = 0; i < 4; ++i)
        open<UILoseMenu>(); // the fifth opening would show an interstitial
    ASSERT_EQ(PWAdsHandler::InterstitialsShown(), 0);

    open<UIRateMenu>();
    tap(page<UIRateMenu>(), "RateButton");
    EXPECT_EQ(services.urls.opened, std::vector<std::string>{PW::PWHelper::GetAppLink()});
    expectOnTheLosePage();
    EXPECT_TRUE(storage->m_bRated);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RATE_GAME, 0), 1);
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 0) << "the opening after rating is skipped";
    EXPECT_FALSE(ads->IgnoreInterstitial) << "once";

    open<UILoseMenu>();
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 1) << "the skipped opening did not count";
}

TEST_F(RateMenuTest, BackKeyDoesNothingWhileThePromptIsNotEnabled) {
    open<UILoseMenu>();
    const std::size_t depth = handler->m_menuStack.size();
    pressBack();
    EXPECT_EQ(handler->m_menuStack.size(), depth);
}

TEST_F(RateMenuTest, GeneralRatePageOnlyClosesItself) {
    for (const char* exit : {"MainMenuButton", "BackButton", "BackKey", "RateButton"}) {
        SCOPED_TRACE(exit);
        open<UIPWRateMenu>();
        // Taken after the page has opened, so only a change made by leaving it would show.
        const std::size_t depth = handler->m_menuStack.size();
        if (std::string(exit) == "BackKey")
            pressBack();
        else
            tap(page<UIPWRateMenu>(), exit);
        EXPECT_FALSE(page<UIPWRateMenu>()->IsEnabled());
        EXPECT_EQ(handler->m_menuStack.size(), depth) << "no navigation";
        EXPECT_FALSE(page<UILoseMenu>()->IsEnabled());
    }
    EXPECT_TRUE(storage->m_bRated) << "the last exit rated";
    // The flag is still set because no lose page has opened to use it up; after the game's own
    // prompt that opening clears it.
    EXPECT_TRUE(ads->IgnoreInterstitial);
}

} // namespace
