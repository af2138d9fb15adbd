// A player's tour through GL at a tall phone and a landscape window: home, settings bar, shop, a
// perfect streak, the moment after a miss, the lose page and the leaderboard, each saved as PNG
// (BRICKLOFT_SCREENSHOT_DIR) and checked for what the player must be able to read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/ImageIo.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "support/CaseName.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"
#include "support/LayoutCheck.h"
#include "support/PageButtons.h"
#include "ui/UIHandler.h"
#include "ui/pages/UILeaderboardMenu.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UIShopMenu.h"

namespace {

using test_support::tapButton;

struct Shape {
    const char* name;
    int width, height;
};

const Shape kShapes[] = {{"540x1170", 540, 1170}, {"1280x720", 1280, 720}};

std::string save(const engine::Image& image, const std::string& name) {
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto png = std::filesystem::path(dir ? dir : ::testing::TempDir()) / (name + ".png");
    EXPECT_TRUE(engine::writePng(png.string(), image)) << png;
    return png.string();
}

class PlayerTour : public ::testing::TestWithParam<Shape> {};

TEST_P(PlayerTour, EveryStopIsDrawn) {
    const Shape& shape = GetParam();
    test_support::GlScreenshotContext context(shape.width, shape.height);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer* gl = &context.renderer();
    test_support::GameHostFixture g(test_support::headlessOptions(shape.width, shape.height),
                                    {.window = &context.window(), .renderer = gl});
    const std::string prefix = std::string("tour_") + shape.name + "_";
    auto shot = [&](const char* stop) {
        // Nothing shows through a page that covers the screen (the leaderboard over the lose page).
        const auto through = test_support::ReadLayout(g.world()).showThrough;
        EXPECT_TRUE(through.empty()) << stop << test_support::Describe(through);
        engine::Image image;
        EXPECT_TRUE(gl->readPixels(image));
        save(image, prefix + stop);
        return image;
    };
    ASSERT_TRUE(g.playUntilHome(180));
    shot("home");

    UIPage& home = *g.handler().GetCurrMenu();
    ASSERT_TRUE(tapButton(g, home, "SettingsButton"));
    g.run(60);
    shot("settings");
    ASSERT_TRUE(tapButton(g, home, "SettingsButton"));
    g.run(40);
    // The sound button's cycle: music only, then all off (its picture shows both slashed); four
    // more presses bring both back.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(tapButton(g, home, "SoundButton"));
    g.run(5);
    shot("sound_off");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(tapButton(g, home, "SoundButton"));

    ASSERT_TRUE(tapButton(g, home, "ShopButton"));
    g.run(60);
    shot("shop");
    UIPage& shop = *g.handler().GetMenu<UIShopMenu>();
    ASSERT_TRUE(tapButton(g, shop, "BackButton"));
    g.run(60);

    g.tapAt({shape.width * 0.5f, shape.height * 0.5f});
    g.run(40);
    for (int i = 0; i < 5; ++i) {
        game_test::offsetMovingTile(g.stack(), 0);
        g.tapAt({shape.width * 0.5f, shape.height * 0.5f});
        g.run(20);
    }
    shot("streak");
    game_test::offsetMovingTile(g.stack(), 5.0f);
    g.tapAt({shape.width * 0.5f, shape.height * 0.5f});
    ASSERT_TRUE(g.stack().Dead());
    g.run(20);
    shot("miss");
    ASSERT_TRUE(g.runUntil([] {
        const UILoseMenu* lose = UILoseMenu::instance.get();
        return lose && lose->IsEnabled() && lose->TransitionFactor() > 0.99f;
    }));
    shot("lose");
    UIPage& lose = *g.handler().GetMenu<UILoseMenu>();
    ASSERT_TRUE(tapButton(g, lose, "ShareButton"));
    g.run(20);
    shot("share");
    g.run(120);
    ASSERT_TRUE(tapButton(g, lose, "LeaderboardButton"));
    g.run(90);
    shot("leaderboard");
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayerTour, ::testing::ValuesIn(kShapes), test::CaseName());

} // namespace
