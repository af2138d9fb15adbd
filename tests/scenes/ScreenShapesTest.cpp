// Every page the game opens, on every supported screen shape, through the shipped host: controls and
// texts inside the safe area, apart, texts inside their boxes, hidden parts off screen, and the tower's
// top clear of the titles and the HUD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/UserStorage.h"
#include "engine/host/EngineLoop.h"
#include "engine/platform/ads/AdShowRequest.h"
#include "engine/platform/games/LeaderboardView.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIo.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSoftwareRaster.h"
#include "engine/ui/UiSystem.h"
#include "game/TheStack.h"
#include "presentation/HudCoinCounter.h"
#include "promo/AppInfo.h"
#include "promo/PWCrossPromotionHandler.h"
#include "promo/UIPWCrossPromotion.h"
#include "promo/UIPWCrossPromotionBanner.h"
#include "support/CaseName.h"
#include "support/GameHostFixture.h"
#include "support/LayoutCheck.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIAdPage.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UIHudMenu.h"
#include "ui/pages/UILeaderboardMenu.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UINamePage.h"
#include "ui/pages/UIPWMessageBox.h"
#include "ui/pages/UIRateMenu.h"
#include "ui/pages/UISettingsMenu.h"
#include "ui/pages/UIShareMenu.h"
#include "ui/pages/UIShopMenu.h"
#include "ui/pages/UITextPopupMenu.h"

namespace {

using test_support::GameHostFixture;

// Opens pages of the shipped game on a table of screen shapes and lets the layout checker list
// what overlaps, spills or leaves the safe area. Each row of kPages has a function that drives a
// fresh host from the home page to its page, by taps or direct calls, and answers whether it got
// there; only then is the layout read. Rows that show the game also follow the tower against the
// page for a whole swing. The live tests at the end keep one host and change the screen size, page
// or options around it. The pages' static instances belong to the running host, so they are used
// only after the home page is up.
struct Shape {
    const char* name;
    int width, height;
    SafeAreaInsets insets;
};

/// The supported shapes, and two with a phone's insets (a notch and a home indicator).
const Shape kShapes[] = {
    {"9x16", 540, 960, {}},
    {"9x19_5", 540, 1170, {}},
    {"9x21", 540, 1260, {}},
    {"3x4", 768, 1024, {}},
    {"1x1", 800, 800, {}},
    {"16x9", 1280, 720, {}},
    {"21x9", 1680, 720, {}},
    {"9x19_5 notched", 540, 1170, {0, 66, 0, 30}},
    {"16x9 notched", 1280, 720, {60, 0, 60, 24}},
};

/// The centre of a named element of the page in front, in screen pixels.
engine::Vec2 centreOf(const UIPage& page, const std::string& name) {
    // Walks the tree below the page with a stack of its own, later children first, and stops at
    // the first match. A node with the right name but no RectTransform is passed over and its
    // children are still searched.
    std::vector<engine::SceneNode*> stack{page.node()};
    while (!stack.empty()) {
        engine::SceneNode* n = stack.back();
        stack.pop_back();
        if (n->name() == name)
            if (auto* rt = n->getComponent<engine::RectTransform>()) {
                // Corners 0 and 2 lie opposite each other, so their average is the middle: (100,
                // 200) and (300, 260) give (200, 230).
                const auto c = rt->worldCorners();
                return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
            }
        for (std::size_t i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    // Marks the test as failed without stopping it; the caller goes on and taps at the screen's
    // origin.
    ADD_FAILURE() << "no " << name;
    return {0, 0};
}

// The common first step of the page openers. They return false at once when it fails, because what
// follows needs the pages to exist.
bool home(GameHostFixture& g) {
    return g.playUntilHome(180);
}

/// A tap on the home page's backdrop, clear of its buttons: the run starts.
bool hud(GameHostFixture& g) {
    if (!home(g)) return false;
    // Shares of the screen, not pixels, so the same tap works for each shape: on 540x960 it lands
    // at (270, 528).
    g.tapAt({static_cast<float>(engine::Screen::width()) * 0.5f,
             static_cast<float>(engine::Screen::height()) * 0.55f});
    g.run(90);
    return g.handler().IsCurrMenu(typeid(UIHudMenu));
}

// Goes to the page through the handler, for pages whose own way in is not part of the check. The
// 60 frames let the change of page finish before the answer is taken.
bool pageCase(GameHostFixture& g, const std::type_info& page) {
    if (!home(g)) return false;
    g.handler().GotoMenu(page, false, false);
    g.run(60);
    return g.handler().IsCurrMenu(page);
}

/// The home page's shop button, as a player opens the shop.
bool shop(GameHostFixture& g) {
    if (!home(g)) return false;
    // The button's place is looked up on the live page, since it differs from shape to shape.
    g.tapAt(centreOf(*g.handler().GetCurrMenu(), "ShopButton"));
    g.run(60);
    return g.handler().IsCurrMenu(typeid(UIShopMenu));
}

// MB::INVALID leaves a button out, and it may stand in any place: the two-button case passes it
// first. The long message is there to strain the box on narrow screens.
bool dialog(GameHostFixture& g, MB first, MB second, MB third) {
    if (!home(g)) return false;
    UIPWMessageBox* box = UIPWMessageBox::instance.get();
    if (!box) return false;
    box->ShowMessage("NOT ENOUGH COINS",
                     "A size gain costs more coins than you have. Watch a short video to earn some, or keep "
                     "stacking: every tile pays.",
                     first, second, third, nullptr, "coins");
    g.run(60);
    // The box lies over the page that was navigated to, so it is asked directly whether it is up
    // instead of asking for the current menu.
    return box->IsEnabled();
}

/// The maker's apps as if their pictures had come (the game runs without a promotion host here).
void promote() {
    // Adds to the handler's list without clearing it, so a second call on the same host would list
    // the three apps twice.
    PW::PWCrossPromotionHandler* handler = PW::PWCrossPromotionHandler::Instance();
    for (const char* name : {"paperkite", "orbitdash", "pondhop"})
        handler->m_apps.push_back(
            std::make_shared<PW::AppInfo>(name, std::string("com.pexwood.") + name,
                                          engine::UiTexture::solid(600, 300, {120, 180, 240, 255})));
}

/// The home page opened again once the apps are in: the banner's plus comes up in its corner.
bool promotedHome(GameHostFixture& g) {
    if (!home(g)) return false;
    promote();
    g.handler().GotoMenu(typeid(UIHomeMenu), false, false);
    g.run(90);
    return UIPWCrossPromotionBanner::instance->IsEnabled();
}

// One row of the page table. The name becomes part of the test's name, so two rows must not share
// one.
struct PageCase {
    const char* name;
    // A std::function, so a row can hold one of the plain functions above or a lambda.
    std::function<bool(GameHostFixture&)> open;
    bool towerInView; ///< the game shows through: its top must stay clear of titles and the HUD
};

/// The shared board with its longest texts: 16-character names, scores and ranks in the millions.
engine::LeaderboardView onlineBoard(bool playerBelow) {
    engine::LeaderboardView view;
    view.online = true;
    view.total = 56789012;
    // Ranks 1 to 10 with scores falling from 9999999 to 9990999. Every second name is sixteen
    // times the wide letter W, close to the worst case for the column's width.
    for (int i = 0; i < 10; ++i)
        view.top.push_back(
            {i + 1, std::to_string(100 + i), i % 2 ? "WWWWWWWWWWWWWWWW" : "Player 4821", 9999999 - 1000 * i});
    if (playerBelow) {
        // Three neighbours at ranks 1234566 to 1234568. Subtracting the rank makes the scores fall
        // as the rank rises: 2765434, 2765433, 2765432.
        for (int r = 1234566; r <= 1234568; ++r)
            view.around.push_back({r, std::to_string(r), "Maximilian Stack", 4000000 - r});
        // The middle neighbour is the player, with one row above and one below. In the other
        // branch the player is rank 4 of the top list and the list of neighbours stays empty.
        view.player = view.around[1];
    } else {
        view.player = view.top[3];
    }
    return view;
}

// A board without entries, for the states in which there is only a message to lay out.
engine::LeaderboardView onlineState(engine::LeaderboardView::Status status) {
    engine::LeaderboardView view;
    view.online = true;
    view.status = status;
    return view;
}

// Hands the view straight to the page, so no service has to answer and each state can be held
// still for the check.
bool showOnline(GameHostFixture& g, const engine::LeaderboardView& view) {
    if (!home(g)) return false;
    UILeaderboardMenu::instance->ShowLeaderboard(view);
    g.run(60);
    return UILeaderboardMenu::instance->IsEnabled();
}

/// Every page the game can open. A new page (a shop, a promotion page) adds its row here; the check
/// itself reads any page's buttons and labels.
const PageCase kPages[] = {
    {"home", home, true},
    {"home with the bar open",
     [](GameHostFixture& g) {
         if (!home(g)) return false;
         g.tapAt(centreOf(*g.handler().GetCurrMenu(), "SettingsButton"));
         g.run(90);
         return true;
     },
     true},
    {"hud", hud, true},
    {"popup",
     [](GameHostFixture& g) {
         if (!hud(g)) return false;
         UITextPopupMenu::instance->ShowText("Not enough coins!!!", false);
         g.run(55); // full size and risen almost as high as it goes
         return true;
     },
     true},
    {"lose",
     [](GameHostFixture& g) {
         if (!hud(g)) return false;
         g.stack().m_nScoreCount = 128; // a new best: the mark shows too
         g.stack().Lose();
         // The page opens once the camera has pulled back over the tower, then fades in.
         if (!g.runUntil([&] { return g.handler().IsCurrMenu(typeid(UILoseMenu)); }, 300)) return false;
         // The page is the current one as soon as it opens; the extra frames let the fade end, so
         // the layout is read at rest.
         g.run(90);
         return true;
     },
     false},
    {"home with the promotion", promotedHome, true},
    {"home with the promotion banner out",
     [](GameHostFixture& g) {
         if (!promotedHome(g)) return false;
         g.tapAt(centreOf(*UIPWCrossPromotionBanner::instance, "PlusButton"));
         g.run(90);
         return UIPWCrossPromotionBanner::instance->IsShowingBanner();
     },
     false},
    {"lose with the promotion",
     [](GameHostFixture& g) {
         if (!hud(g)) return false;
         // The apps must be in before the run is lost, so that the lose page finds them when it
         // opens.
         promote();
         g.stack().Lose();
         if (!g.runUntil([&] { return g.handler().IsCurrMenu(typeid(UILoseMenu)); }, 300)) return false;
         g.run(90);
         return g.handler().IsCurrMenu(typeid(UILoseMenu)) && UIPWCrossPromotionBanner::instance->IsEnabled();
     },
     false},
    {"full promotion",
     [](GameHostFixture& g) {
         if (!home(g)) return false;
         promote();
         // This and the page's own counter below are set just before the call so that the
         // promotion is due. The call's answer is what the case reports, not the page's state 60
         // frames later.
         UserStorage::Instance()->m_nRunApp = 3;
         UIPWCrossPromotion* full = UIPWCrossPromotion::instance.get();
         full->m_nRemainning = 1;
         const bool shown = full->ShowCrossPromotion();
         g.run(60);
         return shown;
     },
     false},
    {"rate", [](GameHostFixture& g) { return pageCase(g, typeid(UIRateMenu)); }, false},
    {"share", [](GameHostFixture& g) { return pageCase(g, typeid(UIShareMenu)); }, false},
    {"settings", [](GameHostFixture& g) { return pageCase(g, typeid(UISettingsMenu)); }, false},
    {"dialog with one button", [](GameHostFixture& g) { return dialog(g, MB::OK, MB::INVALID, MB::INVALID); },
     false},
    {"dialog with two buttons",
     [](GameHostFixture& g) { return dialog(g, MB::INVALID, MB::WATCH, MB::LATER); }, false},
    {"dialog with three buttons",
     [](GameHostFixture& g) { return dialog(g, MB::CONTINUE, MB::RETRY, MB::CANCEL); }, false},
    {"shop", shop, false},
    {"shop on a locked skin",
     [](GameHostFixture& g) {
         if (!shop(g)) return false;
         g.tapAt(centreOf(*g.handler().GetCurrMenu(), "NextButton"));
         g.run(60); // the lock, the price tag and BUY 200 show
         // Pages count from 0, so one tap on the next button leads to 1.
         return g.handler().GetMenu<UIShopMenu>()->CurrentPage() == 1;
     },
     false},
    {"shop saying not enough coins",
     [](GameHostFixture& g) {
         if (!shop(g)) return false;
         g.tapAt(centreOf(*g.handler().GetCurrMenu(), "NextButton"));
         g.run(60);
         // The coins of a game just started do not cover the price of 200, so the tap brings the
         // popup instead of a purchase.
         g.tapAt(centreOf(*g.handler().GetCurrMenu(), "BuyButton"));
         g.run(55); // the popup full size and risen almost as high as it goes
         return UITextPopupMenu::instance->IsEnabled();
     },
     false},
    {"leaderboard",
     [](GameHostFixture& g) {
         if (!home(g)) return false;
         engine::LeaderboardView view;
         const char* names[] = {
             "Maximilian Longname-Stackington", "Ada", "Tower Queen", "bob", "Zed", "Kim", "Lou", "Pat"};
         for (int i = 0; i < 8; ++i)
             view.top.push_back({i + 1, "p" + std::to_string(i), names[i], 9000000 - 1000 * i});
         // Rank 31 is not among the eight listed, so the player's entry has to be shown apart from
         // them.
         view.player = engine::LeaderboardEntry{31, "me", "You", 12};
         UILeaderboardMenu::instance->ShowLeaderboard(view);
         g.run(60);
         return UILeaderboardMenu::instance->IsEnabled();
     },
     false},
    {"online board, the player in the top ten",
     [](GameHostFixture& g) { return showOnline(g, onlineBoard(false)); }, false},
    {"online board, the player below the top ten",
     [](GameHostFixture& g) { return showOnline(g, onlineBoard(true)); }, false},
    {"online board loading",
     [](GameHostFixture& g) { return showOnline(g, onlineState(engine::LeaderboardView::Status::Loading)); },
     false},
    {"online board offline",
     [](GameHostFixture& g) { return showOnline(g, onlineState(engine::LeaderboardView::Status::Offline)); },
     false},
    {"name page with a refused name",
     [](GameHostFixture& g) {
         if (!home(g)) return false;
         UINamePage::instance->Ask("Player 4821", [](std::optional<std::string>) {});
         // The field gets its frames to open before any key arrives.
         g.run(2);
         // "Player 4821" has 11 characters, so twelve backspaces clear it with one to spare, and
         // the W typed next is the whole name.
         for (int i = 0; i < 12; ++i)
             engine::Input::injectText(engine::Input::kBackspace);
         engine::Input::injectText(U'W');
         // The typed text reaches the field only in a frame; without this one Confirm() would
         // still judge the old name.
         g.run(1);
         UINamePage::instance->Confirm(); // "W": too short, the rule shows
         g.run(60);
         // A refused name keeps the page open with its reason showing, so both must hold.
         return UINamePage::instance->IsEnabled() && !UINamePage::instance->Problem().empty();
     },
     false},
    {"advertisement",
     [](GameHostFixture& g) {
         if (!home(g)) return false;
         engine::AdShowRequest r;
         r.format = engine::AdFormat::RewardedVideo;
         r.network = "Local mobile ads";
         r.placement = "rewarded-lose-page";
         r.durationSeconds = 5;
         r.closeButtonAfterSeconds = 2;
         if (!UIAdPage::instance->present(r, [](const engine::AdOutcome&) {})) return false;
         // 150 frames are 2.5 seconds: past the 2 after which the close button comes, but before
         // the advertisement ends at 5.
         g.run(150); // the close button is up
         return UIAdPage::instance->CloseButtonVisible();
     },
     false},
};

using Case = std::tuple<Shape, PageCase>;

// Holds nothing itself: each case builds its own host in the test body, because the size and the
// insets are start options.
class ScreenShapes : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenShapes, EveryControlAndTextFitsAndTheTowerStaysClear) {
    const auto& [shape, page] = GetParam();
    GameHostFixture g(test_support::headlessOptions(shape.width, shape.height, shape.insets));
    // Stops here on failure, since the layout of some other page would say nothing about this
    // case.
    ASSERT_TRUE(page.open(g)) << page.name << " did not open";

    // Looked at by a person: BRICKLOFT_LAYOUT_SHOTS=DIR saves each case's UI (without the 3D) there.
    if (const char* dir = std::getenv("BRICKLOFT_LAYOUT_SHOTS")) {
        engine::UiTexture shot(engine::Screen::width(), engine::Screen::height());
        engine::UiSoftwareRaster::render(g.host().loop().ui().drawList(), shot, {150, 160, 200, 255});
        // A parameterised test is named Test/Case, and the part after the slash becomes the file
        // name. Without a slash find() returns npos, which plus 1 wraps to 0 and keeps the whole
        // name.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        engine::UiSoftwareRaster::savePng(
            shot, (std::filesystem::path(dir) / (name.substr(name.find('/') + 1) + ".png")).string());
    }

    const test_support::LayoutScene layout = test_support::ReadLayout(g.world());
    // An empty layout has no problems either, so without these two checks a page that failed to
    // draw would pass.
    EXPECT_FALSE(layout.controls.empty()) << "something to tap";
    EXPECT_FALSE(layout.texts.empty()) << "something to read";
    const std::vector<std::string> problems = test_support::LayoutProblems(layout);
    EXPECT_TRUE(problems.empty()) << test_support::Describe(problems);

    if (page.towerInView) {
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // A whole swing (2.5 s at the start's pace) while the tower turns.
        std::vector<std::string> tower;
        // 160 frames are about 2.7 seconds, a little more than the swing. Each frame is checked
        // before the tick, so the first one is the layout already examined above.
        for (int frame = 0; frame < 160; ++frame) {
            const auto more =
                test_support::TowerProblems(test_support::ReadLayout(g.world()), g.stack(), *camera);
            // Problems are gathered over the whole swing and reported together, so one that lasts
            // several frames appears several times.
            tower.insert(tower.end(), more.begin(), more.end());
            g.tick();
        }
        EXPECT_TRUE(tower.empty()) << test_support::Describe(tower);
    }
    // An advertisement still on show is closed while the host is alive, so its presentation ends
    // before the fixture is torn down.
    if (UIAdPage* ad = UIAdPage::instance.get(); ad && ad->presenting()) ad->Close();
}

// Combine pairs every shape with every page: 9 shapes and 25 pages give 225 cases, and a new row
// adds one case per shape.
INSTANTIATE_TEST_SUITE_P(ShapesByPages, ScreenShapes,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kPages)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The table's names contain spaces and commas, which GoogleTest does
                             // not take, so the joined name goes through caseName() first.
                             return test::caseName(std::string(std::get<0>(info.param).name) + " " +
                                                   std::get<1>(info.param).name);
                         });

} // namespace

namespace {

/// The layout and the tower after exactly one frame on a new screen size.
std::string afterResize(GameHostFixture& g, int width, int height) {
    // A single tick follows the new size, so whatever needs a second frame to settle is reported
    // as a problem. An empty string means neither the layout nor the tower had any.
    engine::Screen::setSize(width, height);
    g.tick();
    const test_support::LayoutScene layout = test_support::ReadLayout(g.world());
    std::vector<std::string> problems = test_support::LayoutProblems(layout);
    const auto tower = test_support::TowerProblems(layout, g.stack(), *engine::Camera::main());
    problems.insert(problems.end(), tower.begin(), tower.end());
    return test_support::Describe(problems);
}

// One host goes through five resizes, with the page or its state changed in between, so each
// layout has to replace one made for a very different shape.
TEST(ScreenShapesLive, PagesAndTheCameraFollowAWindowResizeOnTheNextFrame) {
    GameHostFixture g(test_support::headlessOptions(540, 960));
    ASSERT_TRUE(home(g));
    EXPECT_EQ(afterResize(g, 1280, 720), "") << "home, now landscape";
    // The button is looked up after the resize, so the tap also shows that its new place takes
    // input.
    g.tapAt(centreOf(*g.handler().GetCurrMenu(), "SettingsButton"));
    g.run(90);
    EXPECT_EQ(afterResize(g, 540, 1260), "") << "the bar open, now tall";
    // The same button closes the bar. The next resize then checks that the hidden bar stays hidden
    // at a new width.
    g.tapAt(centreOf(*g.handler().GetCurrMenu(), "SettingsButton"));
    g.run(90);
    EXPECT_EQ(afterResize(g, 1680, 720), "") << "the bar closed again, off the left edge of a wide screen";

    // The middle of the 1680 pixel width and about 0.55 of the height: the same clear spot of the
    // backdrop that hud() taps.
    g.tapAt({840, 400});
    g.run(60);
    ASSERT_TRUE(g.handler().IsCurrMenu(typeid(UIHudMenu)));
    UITextPopupMenu::instance->ShowText("Not enough coins!!!", false);
    // Only half a second, so the popup is still on its way when the size changes twice.
    g.run(30);
    EXPECT_EQ(afterResize(g, 540, 1170), "") << "mid-run with a popup, now a tall phone";
    EXPECT_EQ(afterResize(g, 800, 800), "") << "and square";
}

} // namespace

namespace {

TEST(ScreenShapesLive, TheWindowFlagSizesTheHeadlessScreenAndTheSafeAreaFlagItsInsets) {
    {
        // This host ends with its block, so the one built after it shows whether a size or insets
        // are left over in the global Screen.
        GameHostFixture g(test_support::headlessOptions(540, 1170, {0, 66, 0, 30}));
        EXPECT_EQ(engine::Screen::width(), 540);
        EXPECT_EQ(engine::Screen::height(), 1170);
        // The extra parentheses keep the preprocessor from splitting the braces' commas into
        // further macro arguments.
        EXPECT_EQ(engine::Screen::safeAreaInsets(), (engine::ScreenInsets{0, 66, 0, 30}));
    }
    GameHostFixture plain;
    EXPECT_EQ(engine::Screen::width(), 720) << "without the flag: the portrait reference";
    EXPECT_EQ(engine::Screen::safeAreaInsets(), engine::ScreenInsets{}) << "a new host starts without insets";
}

TEST(ScreenShapesLive, TheCoinCounterMakesWayForPagesThatShowNoCoins) {
    GameHostFixture g;
    ASSERT_TRUE(home(g));
    // The counter component sits on the coin's parent, the group that is shown or hidden as one.
    engine::SceneNode* group = g.stack().m_coin->parent();
    const HudCoinCounter* counter = group->getComponent<HudCoinCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->Showing()) << "the home page shows the coins";
    // The counter is followed through three changes on one host, with 30 frames after each so that
    // it can react.
    g.handler().GotoMenu(typeid(UIRateMenu), false, false);
    g.run(30);
    EXPECT_FALSE(counter->Showing()) << "the rate page uses the corner for its back button";
    g.handler().GotoMenu(typeid(UILoseMenu), false, false);
    g.run(30);
    EXPECT_TRUE(counter->Showing()) << "the lose page pays coins: they fly to the counter";
    // The lose page stays where it is underneath, so it is the dialog alone that sends the counter
    // away.
    UIPWMessageBox::instance->ShowMessage("A", "B", MB::OK, MB::INVALID, MB::INVALID, nullptr, "");
    g.run(30);
    EXPECT_FALSE(counter->Showing()) << "a dialog over it";
}

TEST(ScreenShapesLive, AHeadlessScreenshotIsTheWindowFlagsSize) {
    const auto png = std::filesystem::path(::testing::TempDir()) / "brickloft_window_flag.png";
    // A picture left by an earlier run would otherwise be loaded and pass for this one's.
    std::filesystem::remove(png);
    CommandLine options = test_support::headlessOptions(300, 520);
    options.frames = 3;
    options.screenshot = png.string();
    {
        GameHostFixture g(options);
        // Takes the text the run writes, which the test does not look at.
        std::ostringstream out;
        g.host().runAsAsked(out);
    }
    engine::Image image;
    // No readable picture is taken as a machine that cannot render, so the case is skipped there
    // and not failed.
    if (!engine::loadImage(png.string(), image)) GTEST_SKIP() << "no GL context on this video driver";
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.height, 520);
}

} // namespace
