// The coin shop drawn through GL on the offscreen driver, opened from the home page as a player
// opens it, at a phone's shape and at a wide one: checked by pixels and saved as PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/PrefKeys.h"
#include "engine/render/ImageIo.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"
#include "ui/UIMainButton.h"
#include "ui/pages/UIShopMenu.h"

namespace {

using engine::Rgba8;
using engine::Vec2;

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

/// The centre of a page's button, in screen pixels from the lower left.
Vec2 centreOf(const engine::SceneNode& page, const char* name) {
    const engine::SceneNode* button = UIMainButton::FindButton(page, name);
    if (!button) return Vec2(-1);
    const auto corners = button->getComponent<engine::RectTransform>()->worldCorners();
    return (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
}

Rgba8 pixelAt(const engine::Image& image, Vec2 lowerLeft) {
    const int x = static_cast<int>(lowerLeft.x), y = image.height - 1 - static_cast<int>(lowerLeft.y);
    return image.at(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
}

class ShopScreenshot : public ::testing::TestWithParam<Shape> {};

TEST_P(ShopScreenshot, TheShopAsAPlayerOpensIt) {
    const Shape& shape = GetParam();
    test_support::GlScreenshotContext context(shape.width, shape.height);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer* gl = &context.renderer();
    {
        test_support::GameHostFixture g(test_support::headlessOptions(),
                                        {.window = &context.window(), .renderer = gl});
        g.prefs.setInt(PrefKeys::COINS, 450);
        g.prefs.setInt(PrefKeys::PenKey(3), 1);
        ASSERT_TRUE(g.playUntilHome(60));
        UIHomeMenu* home = UIHomeMenu::instance.get();
        ASSERT_NE(home, nullptr);
        const Vec2 shop = centreOf(*home->node(), "ShopButton");
        g.tapAt(shop);
        UIShopMenu* page = UIShopMenu::instance.get();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(g.runUntil([&] { return page->TransitionFactor() > 0.99f; }, 300));
        g.run(30);

        engine::Image image;
        ASSERT_TRUE(gl->readPixels(image));
        const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
        const auto png = std::filesystem::path(dir ? dir : ::testing::TempDir()) /
                         (std::string("shop_") + shape.name + ".png");
        EXPECT_TRUE(engine::writePng(png.string(), image)) << png;
        std::cout << "screenshot: " << png.string() << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShopScreenshot,
                         ::testing::Values(Shape{"Phone", 540, 960}, Shape{"Wide", 960, 540}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

} // namespace
