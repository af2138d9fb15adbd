// A run's end drawn through GL on the offscreen driver at two screen shapes: the lose page over the
// dimmed tower with the local network's banner in the bottom strip, checked by pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/platform/ads/MobileAdSizing.h"
#include "engine/render/ImageIo.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"
#include "ui/pages/UIAdBanner.h"
#include "ui/pages/UILoseMenu.h"

namespace {

using engine::Rgba8;

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

int brightness(Rgba8 c) {
    return c.r + c.g + c.b;
}

class LoseBannerScreenshot : public ::testing::TestWithParam<Shape> {};

TEST_P(LoseBannerScreenshot, TheBottomStripCarriesTheBannerUnderTheLosePage) {
    const Shape& shape = GetParam();
    test_support::GlScreenshotContext context(shape.width, shape.height);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer* gl = &context.renderer();
    {
        // The shipped game: its own local networks (loading at once), the banner on its ad layer.
        test_support::GameHostFixture g(test_support::headlessOptions(),
                                        {.window = &context.window(), .renderer = gl});
        ASSERT_TRUE(g.playUntilHome(60));
        auto runUntil = [&](const std::function<bool()>& done) {
            // The networks load on their own thread: give it a moment between frames.
            return g.runUntil([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                return done();
            });
        };
        TheStack& stack = g.stack();
        stack.m_nScoreCount = 23;
        stack.m_bStarted = true;
        g.tick();
        stack.Lose();
        UILoseMenu* lose = UILoseMenu::instance.get();
        ASSERT_NE(lose, nullptr);
        ASSERT_TRUE(
            runUntil([&] { return lose->TransitionFactor() > 0.99f && UIAdBanner::instance->Showing(); }));
        g.run(10);

        engine::Image image;
        ASSERT_TRUE(gl->readPixels(image));
        const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
        const auto png = std::filesystem::path(dir ? dir : ::testing::TempDir()) /
                         (std::string("lose_banner_") + shape.name + ".png");
        EXPECT_TRUE(engine::writePng(png.string(), image)) << png;
        std::cout << "screenshot: " << png.string() << "\n";
        ASSERT_EQ(image.width, shape.width);
        ASSERT_EQ(image.height, shape.height);

        const engine::Vec2 screen(static_cast<float>(shape.width), static_cast<float>(shape.height));
        const engine::UiRect strip = engine::MobileAdSizing::place(engine::MobileAdSize::SmartBanner,
                                                                   engine::MobileAdPosition::Bottom, screen);
        EXPECT_EQ(UIAdBanner::instance->ScreenRect().y, strip.y);
        const int top = static_cast<int>(strip.y), h = static_cast<int>(strip.height), w = shape.width;
        auto px = [&](int x, int y) { return image.at(x, y); }; // rows from the top, like the strip's rect

        // The strip is the banner's light card across the whole width...
        int light = 0, total = 0;
        for (int y = top + 3; y < top + h; y += 2)
            for (int x = 0; x < w; x += 3) {
                ++total;
                light += brightness(px(x, y)) > 3 * 225;
            }
        EXPECT_GT(light, total / 2) << "the strip is mostly the banner's white card";
        // ...with its hairline on top, the "Ad" mark and the advertiser's picture in its accent.
        EXPECT_LT(brightness(px(w / 2, top)), 3 * 235) << "the hairline";
        const engine::AdCreative& creative = *UIAdBanner::instance->Creative();
        const int pad = static_cast<int>(std::round(h * 0.1f));
        const Rgba8 picture = px(pad + (h - 2 * pad) / 8 + 1, top + h / 2);
        EXPECT_NEAR(picture.r, creative.accent.r, 40);
        EXPECT_NEAR(picture.g, creative.accent.g, 40);
        EXPECT_NEAR(picture.b, creative.accent.b, 40);
        const int badgeX = 2 * pad + (h - 2 * pad) + 2;
        int yellow = 0;
        for (int y = top + pad; y < top + h / 2; ++y)
            for (int x = badgeX; x < badgeX + h / 2; ++x) {
                const Rgba8 c = px(x, y);
                yellow += c.r > 200 && c.g > 150 && c.b < 120;
            }
        EXPECT_GT(yellow, h * h / 40) << "the yellow \"Ad\" mark";
        EXPECT_EQ(lose->m_scoreText->text(), "23");

        // Just above the strip: the lose page's dim backdrop, not the banner, and no button reaches
        // into the strip.
        EXPECT_LT(brightness(px(w / 2, top - 4)), 3 * 150);
        for (engine::Button* b : lose->getComponentsInChildren<engine::Button>(false)) {
            if (b->node()->name() == "DarkPanel") continue;
            const auto corners = b->node()->getComponent<engine::RectTransform>()->worldCorners();
            EXPECT_GE(corners[0].y, strip.height) << b->node()->name();
        }
    }
    EXPECT_EQ(UIAdBanner::Source(), nullptr) << "the game took its services out again";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LoseBannerScreenshot,
                         ::testing::Values(Shape{"Phone9x16", 360, 640}, Shape{"Tablet3x4", 480, 640}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
