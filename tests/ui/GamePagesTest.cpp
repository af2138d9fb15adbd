// The game's pages from their real templates, through real frames and injected pointers: the home
// page's start tap, sound cycle, settings bar and buttons; the settings page; the HUD page's score;
// the text popup's curve.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "GameUiKit.h"
#include "core/MusicHandler.h"
#include "core/PrefKeys.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/UiText.h"
#include "game/GameTestSupport.h"
#include "scenes/GamePages.h"
#include "services/PWHelper.h"
#include "support/TestServicesPlatform.h"
#include "ui/UIScalePop.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UIHudMenu.h"
#include "ui/pages/UISettingsBar.h"
#include "ui/pages/UISettingsMenu.h"
#include "ui/pages/UITextPopupMenu.h"

using namespace engine;

namespace {

/// The UI root booted with the game's pages, a listening sound player and a run's controller.
class GamePagesTest : public ::testing::Test {
protected:
    // The store, the sound switches and the recording nodes are set up before boot(), so the pages
    // start with them in place. A failed assertion here makes the test body be skipped, which is
    // why the tests can use handler and home without a null check.
    void SetUp() override {
        h.app.addSystem(&services.pump);
        PlayerPrefs::Install(&prefs);
        SoundManager::ON = MusicHandler::ON = true;
        sounds = h.world.createNode("Sounds")->addComponent<game_test::RecordingSounds>();
        stack = h.world.createNode("Stack")->addComponent<TheStack>();
        handler = h.boot();
        ASSERT_NE(handler, nullptr);
        home = handler->GetMenu<UIHomeMenu>();
        ASSERT_NE(home, nullptr);
    }
    // The switches and the installed store are global and would carry over into the next test. The
    // store is a member of the fixture, so the global pointer has to be cleared before the fixture
    // is destroyed.
    void TearDown() override {
        SoundManager::ON = MusicHandler::ON = true;
        PlayerPrefs::Install(nullptr);
    }
    void showHome() {
        handler->GotoMenu<UIHomeMenu>();
        h.frames(40); // faded in, drawn
    }
    /// A click on a named element of a page, where it is on screen now.
    void click(UIPage* page, std::string_view name) {
        SceneNode* target = find(*page->node(), name);
        // This leaves only the helper; the test goes on without the click, so its later checks
        // fail too.
        ASSERT_NE(target, nullptr) << name;
        // The position is read at the moment of the click, so a sliding element must have come to
        // rest first, as openBar() sees to with its extra frames.
        h.click(Vec2(target->position()));
    }
    // Searches depth first: a child is compared, then its whole subtree, then the next child. The
    // start node itself is not compared, the first of several equal names wins, and nullptr means
    // that nothing matched.
    static SceneNode* find(const SceneNode& node, std::string_view name) {
        for (const auto& c : node.children()) {
            if (c->name() == name) return c.get();
            if (SceneNode* found = find(*c, name)) return found;
        }
        return nullptr;
    }
    void openBar() {
        click(home, "SettingsButton");
        h.frames(40); // slid out
    }

    // Members are destroyed in reverse order, so the harness goes before the services whose pump
    // its app was given, and the log capture goes last. Keep h below services and prefs.
    LogCapture log;
    MemoryPreferenceStore prefs;
    test::TestServicesPlatform services;
    gametest::GameUiHarness h{GamePages::All()};
    // These pointers are borrowed: the nodes and pages belong to the harness's world, so they must
    // not be deleted here or used after h is gone.
    game_test::RecordingSounds* sounds = nullptr;
    TheStack* stack = nullptr;
    UIHandler* handler = nullptr;
    UIHomeMenu* home = nullptr;
};

TEST_F(GamePagesTest, EveryPageKindIsRegisteredOnce) {
    EXPECT_NE(handler->GetMenu<UIHudMenu>(), nullptr);
    EXPECT_NE(handler->GetMenu<UITextPopupMenu>(), nullptr);
    EXPECT_NE(handler->GetMenu<UISettingsMenu>(), nullptr);
    EXPECT_EQ(UIHomeMenu::instance.get(), home);
    EXPECT_EQ(UIHudMenu::instance.get(), handler->GetMenu<UIHudMenu>());
    EXPECT_EQ(UITextPopupMenu::instance.get(), handler->GetMenu<UITextPopupMenu>());
}

// Each page registers itself beside its template; the order is what they draw in (a later page over
// an earlier one) and which of two of a kind wins, so it must not move when pages are added.
TEST_F(GamePagesTest, ThePagesAreRegisteredInTheirDrawingOrder) {
    std::vector<std::string> names;
    // loadAll is expected to return the pages in registration order, so the names are compared as
    // a sequence and a swap of two pages fails as well as a missing one.
    for (const SceneNode* page : h.world.loadAll(UIHandler::kPagesFolder))
        names.push_back(page->name());
    const std::vector<std::string> expected = {
        "UIHomeMenu",      "UIHudMenu",  "UITextPopupMenu", "UISettingsMenu",       "LosePage",
        "RatePage",        "PWRatePage", "SharePage",       "PWMessageBox",         "MessageBox",
        "LeaderboardPage", "NamePage",   "UIShopMenu",      "CrossPromotionBanner", "CrossPromotionPage",
        "AdBanner",        "AdPage"};
    EXPECT_EQ(names, expected);
}

// Two pages at one order would draw in the order of their file names: each has its own.
TEST(GamePageRegistrations, EveryPageHasABuilderAndAnOrderOfItsOwn) {
    // Inserting into a set reports false in second if the value is already there, which exposes
    // two pages that share an order. The test needs no fixture because it reads the registrations
    // without booting the UI.
    std::set<int> orders;
    for (const PageRegistration& page : GamePages::Registrations()) {
        EXPECT_NE(page.build, nullptr);
        EXPECT_TRUE(orders.insert(page.order).second) << "two pages at order " << page.order;
    }
}

TEST_F(GamePagesTest, ATapOnTheBackdropStartsTheRunAndBringsTheHudToTheFront) {
    showHome();
    EXPECT_TRUE(home->IsModalUI());
    h.click(gametest::GameUiHarness::at({0, -120})); // the backdrop, clear of every button
    EXPECT_TRUE(stack->m_bStarted);
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UIHudMenu)));
    auto* hud = handler->GetMenu<UIHudMenu>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsEnabled());
    // Both pages are active while the home page fades, so the HUD has to sort above it to be seen
    // at once.
    EXPECT_GT(hud->GetSortingOrder(), home->GetSortingOrder());
    // Leaving a page takes two steps: it stops being enabled right away, but its node stays active
    // until the fade has ended, which the frames below allow for.
    EXPECT_FALSE(home->IsEnabled()) << "fading out";
    EXPECT_EQ(sounds->clicks, 1);
    h.frames(40);
    EXPECT_FALSE(home->node()->activeSelf()) << "and then hidden";
}

TEST_F(GamePagesTest, WithTheBarOpenTheBackdropOnlyClosesIt) {
    showHome();
    UISettingsBar* bar = home->m_settingsBar.get();
    // The closed state is asserted first, because the same button opens and closes the bar and
    // openBar() would otherwise shut it.
    ASSERT_TRUE(bar->IsHidden()) << "closed whenever the page opens";
    openBar();
    ASSERT_FALSE(bar->IsHidden());
    // The same point starts the run when the bar is closed. Here the first tap is used up by
    // closing the bar, so the run must not start and the home page must stay the current one.
    h.click(gametest::GameUiHarness::at({0, -120}));
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_FALSE(stack->m_bStarted);
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UIHomeMenu)));
    EXPECT_TRUE(home->IsEnabled());
}

TEST_F(GamePagesTest, TheArrowTurnsFifteenPercentOfTheWayEachFrame) {
    showHome();
    SceneNode* arrow = home->m_settingsBar->m_arrow.get();
    EXPECT_NEAR(arrow->localEulerAngles().z, 270.0f, 0.01f);
    home->m_settingsBar->Toggle();
    h.frames(1);
    // The turn goes from 270 to 90 degrees, 180 in all. The first frame covers 15 % of it, 27
    // degrees, which leaves the arrow at 243.
    EXPECT_NEAR(arrow->localEulerAngles().z, 270.0f - 0.15f * 180.0f, 0.05f);
    h.frames(29);
    // Each frame leaves 85 % of the remaining angle, so after 30 frames 0.85^30, about 0.0076 of
    // 180 degrees or 1.4 degrees, is left. That is inside the 1.8 allowed, but the target is not
    // hit exactly.
    EXPECT_NEAR(arrow->localEulerAngles().z, 90.0f, 1.8f) << "within 1 % of the turn after 30 frames";
    home->m_settingsBar->Toggle();
    h.frames(30);
    EXPECT_NEAR(arrow->localEulerAngles().z, 270.0f, 1.8f);
}

TEST_F(GamePagesTest, SixPressesOfTheSoundButtonWalkTheCycleAndAreStored) {
    struct Step {
        bool sound, music;
        int dir;
    };
    // From both on with the direction +1: music only, all off, all on (-1), sound only, all off,
    // all on (+1).
    const Step expected[] = {{false, true, 1},  {false, false, 1},  {true, true, -1},
                             {true, false, -1}, {false, false, -1}, {true, true, 1}};
    showHome();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        click(home, "SoundButton");
        EXPECT_EQ(SoundManager::ON, expected[i].sound);
        EXPECT_EQ(MusicHandler::ON, expected[i].music);
        EXPECT_EQ(home->m_nSoundDir, expected[i].dir);
        // The default of -1 tells a value that was never stored from a stored 0.
        EXPECT_EQ(prefs.getInt(PrefKeys::SOUND, -1), expected[i].sound ? 1 : 0);
        EXPECT_EQ(prefs.getInt(PrefKeys::MUSIC, -1), expected[i].music ? 1 : 0);
        // The icons have to follow the switches on the same press, without waiting for a later
        // frame.
        EXPECT_EQ(home->m_soundOn->activeSelf(), expected[i].sound);
        EXPECT_EQ(home->m_musicOn->activeSelf(), expected[i].music);
    }
    EXPECT_FALSE(stack->m_bStarted) << "the button is not the backdrop";
}

TEST_F(GamePagesTest, TheSoundCycleFromEveryState) {
    struct Case {
        bool s, m;
        int d;
        bool s2, m2;
        int d2;
    };
    // Two switches and two directions give eight states, and all are listed. The walk of six
    // presses never reaches sound only with +1 or music only with -1; both lead to everything on
    // with +1, so the cycle recovers from any state.
    const Case cases[] = {
        {true, true, 1, false, true, 1},   {true, false, 1, true, true, 1},
        {false, true, 1, false, false, 1}, {false, false, 1, true, true, -1},
        {true, true, -1, true, false, -1}, {true, false, -1, false, false, -1},
        {false, true, -1, true, true, 1},  {false, false, -1, true, true, 1},
    };
    for (const Case& c : cases) {
        // SoundCycle changes its arguments in place, so it gets copies and the failure messages
        // can still print the state it started from.
        bool s = c.s, m = c.m;
        int d = c.d;
        UIHomeMenu::SoundCycle(s, m, d);
        EXPECT_EQ(s, c.s2) << c.s << c.m << c.d;
        EXPECT_EQ(m, c.m2) << c.s << c.m << c.d;
        EXPECT_EQ(d, c.d2) << c.s << c.m << c.d;
    }
}

TEST_F(GamePagesTest, TheWaysOutReachTheOutsideWorldWithAClickEach) {
    showHome();
    openBar();
    // Counted after the bar has been opened, so that tap is left out and exactly the four buttons
    // below are measured.
    const int before = sounds->clicks;
    click(home, "RateButton");
    click(home, "MoreGamesButton");
    click(home, "FBButton");
    EXPECT_EQ(services.urls.opened,
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.pexwood.brickloft",
                                        PW::PWHelper::PEXWOOD_LINK, PW::PWHelper::FACEBOOK_URL}));
    click(home, "InviteButton");
    // The invitation text is on the clipboard right after the click, while the success message is
    // checked only once the services have settled and two more frames have run.
    EXPECT_EQ(services.clipboard.text(),
              "Brickloft | Hardest Tap Game [Pexwood Games]\n"
              "Get high score and compete with your friends!!!\n"
              "Download it for FREE\n"
              "https://play.google.com/store/apps/details?id=com.pexwood.brickloft");
    services.settle();
    h.frames(2);
    EXPECT_TRUE(log.contains("SendInvite: 1 Invites sent successfully.", LogLevel::Info));
    EXPECT_EQ(sounds->clicks - before, 4);
    EXPECT_FALSE(stack->m_bStarted);
}

TEST_F(GamePagesTest, TheSettingsPageClosesByButtonBackdropOrBackKeyOnlyWhileEnabled) {
    auto* settings = handler->GetMenu<UISettingsMenu>();
    for (const char* closer : {"BackButton", "DarkPanel", "key"}) {
        SCOPED_TRACE(closer);
        handler->GotoMenu<UISettingsMenu>();
        // Each round opens the page again and waits for it to fade in, so every way of closing
        // starts from the same enabled state.
        h.frames(40);
        ASSERT_TRUE(settings->IsEnabled());
        const int clicks = sounds->clicks;
        // The view makes this compare characters; comparing the two char pointers directly would
        // compare addresses.
        if (std::string_view(closer) == "key") {
            Input::injectKeyDown(Key::Back);
            h.frames();
            // The key is released in each case, so the press injected after the loop counts as a
            // new one and not as a key still held.
            Input::injectKeyUp(Key::Back);
        } else if (std::string_view(closer) == "DarkPanel") {
            h.click(gametest::GameUiHarness::at({0, 500}));
        } else {
            click(settings, closer);
        }
        EXPECT_FALSE(settings->IsEnabled());
        EXPECT_EQ(sounds->clicks - clicks, 1);
    }
    // Disabled (still fading out): the key does nothing more.
    const int clicks = sounds->clicks;
    // The last round has just closed the page by key, so it is disabled but may still be drawn. A
    // second press must not play another click.
    Input::injectKeyDown(Key::Back);
    h.frames();
    EXPECT_EQ(sounds->clicks, clicks);
}

TEST_F(GamePagesTest, TheHudShowsZeroOnEveryEnablingAndPopsOncePerChange) {
    auto* hud = handler->GetMenu<UIHudMenu>();
    // The score is set before the page opens to show that enabling resets the text to 0 first, and
    // that the next frame then notices the difference and shows 5.
    stack->m_nScoreCount = 5;
    handler->GotoMenu<UIHudMenu>();
    EXPECT_EQ(hud->m_scoreText->text(), "0") << "before the first frame's comparison";
    h.frames();
    EXPECT_EQ(hud->m_scoreText->text(), "5");
    EXPECT_EQ(hud->m_scoreShadow->text(), "5");
    EXPECT_TRUE(hud->m_scorePop->IsPlaying());
    h.frames(30);
    EXPECT_FALSE(hud->m_scorePop->IsPlaying());
    // The jump from 5 to 9 happens between two frames, so the page sees one change and plays one
    // pulse, not four.
    stack->m_nScoreCount = 9; // several points in one frame
    h.frames();
    EXPECT_EQ(hud->m_scoreText->text(), "9");
    EXPECT_TRUE(hud->m_scorePop->IsPlaying());
    h.frames(3);
    const float grown = hud->m_scorePop->node()->localScale().x;
    h.frames();
    // Four frames in, the scale is already falling. A pulse that was restarted each frame would
    // not shrink.
    EXPECT_LT(hud->m_scorePop->node()->localScale().x, grown) << "one pulse, easing back";
    handler->GotoMenu<UIHudMenu>();
    // The stack still counts 9, so the 0 comes from enabling the page and not from the score.
    EXPECT_EQ(hud->m_scoreText->text(), "0");
}

TEST_F(GamePagesTest, ThePopupGrowsHoldsAndShrinksOnItsCurve) {
    struct Point {
        float t, scale;
    };
    // The scale grows from 0 to 1 in the first 0.2 seconds, holds until 1.0 and is back to 0 a
    // third of a second later. The point at 1.5 checks that it stays at 0 afterwards and does not
    // turn negative.
    const Point curve[] = {{0, 0},    {0.1f, 0.5f},           {0.2f, 1}, {0.6f, 1}, {1.0f, 1},
                           {1.5f, 0}, {1.0f + 1.0f / 3.0f, 0}};
    for (const Point& p : curve)
        EXPECT_NEAR(UITextPopupMenu::ScaleAt(p.t), p.scale, 1e-5f) << p.t;
    // A value strictly between 0 and 1 proves that the shrink is gradual and not a jump.
    EXPECT_GT(UITextPopupMenu::ScaleAt(1.2f), 0);
    EXPECT_LT(UITextPopupMenu::ScaleAt(1.2f), 1);
}

TEST_F(GamePagesTest, APopupRisesByItsScaleEachFrameAndStaysEnabled) {
    auto* popup = handler->GetMenu<UITextPopupMenu>();
    popup->ShowText("Gain Size", false);
    EXPECT_EQ(popup->m_popupText->text(), "Gain Size");
    EXPECT_TRUE(popup->IsEnabled());
    auto* rt = popup->m_popupText->getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -1);
    float risen = -1;
    for (int frame = 0; frame < 100; ++frame) {
        h.frames();
        // The expected height is added up from the page's own timer after each frame, starting at
        // -1. At full scale the text rises by 1 per frame, at half scale by 0.5, so the speed
        // follows the visible size.
        risen += UITextPopupMenu::ScaleAt(popup->m_fStateTimer);
    }
    EXPECT_NEAR(rt->anchoredPosition().y, risen, 1e-3f);
    // About 60 frames make a second, so the hold from 0.2 to 1.0 seconds alone adds some 48. The
    // 100 frames of the loop last past the end of the shrink at 1.33 seconds.
    EXPECT_GT(risen, 40) << "it rose while visible";
    EXPECT_FLOAT_EQ(popup->m_popupText->node()->localScale().x, 0) << "shrunk away";
    EXPECT_TRUE(popup->IsEnabled()) << "the page itself stays enabled";
    EXPECT_FALSE(popup->m_raycaster->enabled()) << "and never takes a touch";
}

TEST_F(GamePagesTest, APopupThatStaysPutFadesOutOnceItsShrinkBegins) {
    auto* popup = handler->GetMenu<UITextPopupMenu>();
    popup->ShowText("Hello", true);
    auto* rt = popup->m_popupText->getComponent<RectTransform>();
    int frames = 0;
    // The limit of 200 frames ends the loop if the page never fades, so the test fails instead of
    // hanging.
    while (popup->IsEnabled() && frames < 200) {
        h.frames();
        ++frames;
    }
    // The first 60 frames bring the timer to one second, where the scale is still 1. The shrink,
    // and with it the fade, begins on the frame after that.
    EXPECT_EQ(frames, 61) << "the first frame after one second";
    // With the flag set the text sits at 0 and does not move, unlike the rising popup, which
    // starts at -1.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 0);
}

} // namespace
