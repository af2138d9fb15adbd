// The coin shop drawn through GL on the offscreen driver, opened from the home page as a player
// opens it, at a phone's shape and at a wide one: checked by pixels and saved as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PrefKeys.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIo.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "game/TowerSkins.h"
#include "scenes/IngameScene.h"
#include "services/ads/PWAdsHandler.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"
#include "ui/UIMainButton.h"
#include "ui/pages/UIPenItem.h"
#include "ui/pages/UIShopMenu.h"

namespace {

using engine::Rgba8;
using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;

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

/// Hue without brightness: lit faces keep the proportions of their colour's channels.
engine::Vec3 chroma(Rgba8 c) {
    const float sum = std::max(1.0f, static_cast<float>(c.r + c.g + c.b));
    return {c.r / sum, c.g / sum, c.b / sum};
}

/// How far a hue is from a palette's loop P0 -> P1 -> P2 -> P3 -> P0, where a skin's tile colours lie.
float distanceFromLoop(Rgba8 c, const TowerSkin::Palette& palette) {
    const engine::Vec3 p = chroma(c);
    float best = 1e9f;
    for (std::size_t i = 0; i < 4; ++i) {
        const engine::Vec3 a = chroma(palette[i]);
        const engine::Vec3 b = chroma(palette[(i + 1) % 4]);
        const float span = glm::dot(b - a, b - a);
        const float t = span > 0 ? std::clamp(glm::dot(p - a, b - a) / span, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(p, a + (b - a) * t));
    }
    return best;
}

std::string savePng(const engine::Image& image, const std::string& name) {
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto png = std::filesystem::path(dir ? dir : ::testing::TempDir()) / (name + ".png");
    EXPECT_TRUE(engine::writePng(png.string(), image)) << png;
    std::cout << "screenshot: " << png.string() << "\n";
    return png.string();
}

SceneNode* findNamed(const SceneNode& node, std::string_view name) {
    for (const auto& c : node.children()) {
        if (c->name() == name) return c.get();
        if (SceneNode* found = findNamed(*c, name)) return found;
    }
    return nullptr;
}

/// The game on a hidden GL window of the shape, home up, with 450 coins and skin 3 owned.
struct ShopOnScreen {
    explicit ShopOnScreen(test_support::GlScreenshotContext& context)
        : g(test_support::headlessOptions(), {.window = &context.window(), .renderer = &context.renderer()}) {
    }

    void openShop() {
        g.prefs.setInt(PrefKeys::COINS, 450);
        g.prefs.setInt(PrefKeys::PenKey(3), 1);
        ASSERT_TRUE(g.playUntilHome(60));
        g.tapAt(centreOf(*UIHomeMenu::instance->node(), "ShopButton"));
        page = UIShopMenu::instance.get();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(g.runUntil([&] { return page->TransitionFactor() > 0.99f; }, 300));
        g.run(30);
    }

    test_support::GameHostFixture g;
    UIShopMenu* page = nullptr;
};

class ShopScreenshot : public ::testing::TestWithParam<Shape> {};

// The back button in the top-left corner, the title and the balance along the top, the card of the
// skin in view with its mark, the page icons and the carousel under it, the buy button at the bottom.
TEST_P(ShopScreenshot, TheShopAsAPlayerOpensIt) {
    const Shape& shape = GetParam();
    test_support::GlScreenshotContext context(shape.width, shape.height);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    {
        ShopOnScreen s(context);
        s.openShop();
        engine::Image image;
        ASSERT_TRUE(context.renderer().readPixels(image));
        savePng(image, std::string("shop_") + shape.name);
        ASSERT_EQ(image.width, shape.width);
        const SceneNode& root = *s.page->node();

        const Vec2 back = centreOf(root, "BackButton");
        EXPECT_LT(back.x, shape.width * 0.2f) << "in the left corner";
        EXPECT_GT(back.y, shape.height * 0.8f) << "at the top";
        const Rgba8 blue = pixelAt(image, back + Vec2(12, 12));
        EXPECT_GT(blue.b, blue.r + 80) << "the back button's face";

        const Vec2 buy = centreOf(root, "BuyButton");
        EXPECT_LT(buy.y, shape.height * 0.3f) << "at the bottom";
        const auto buyCorners = UIMainButton::FindButton(root, "BuyButton")
                                    ->getComponent<engine::RectTransform>()
                                    ->worldCorners();
        const float buyWidth = buyCorners[2].x - buyCorners[0].x;
        const Rgba8 green = pixelAt(image, buy + Vec2(-0.38f * buyWidth, 0));
        EXPECT_GT(green.g, green.r + 60);
        EXPECT_GT(green.g, green.b + 40) << "the buy button's face";

        // The card's lower band, under the picture: the white face.
        const auto card = findNamed(root, "Card")->getComponent<engine::RectTransform>()->worldCorners();
        const Rgba8 face =
            pixelAt(image, {(card[0].x + card[2].x) * 0.5f, card[0].y + (card[2].y - card[0].y) * 0.06f});
        EXPECT_GT(face.r + face.g + face.b, 3 * 225) << "the card";

        // The mark on the selected skin's card: green at its corner.
        const auto markCorners =
            findNamed(root, "Selected")->getComponent<engine::RectTransform>()->worldCorners();
        const Rgba8 tick =
            pixelAt(image, Vec2(markCorners[0]) + (Vec2(markCorners[2]) - Vec2(markCorners[0])) * 0.2f);
        EXPECT_GT(tick.g, tick.r + 60) << "the selection mark";

        // The HUD's coin counter would sit under the back button: it is hidden while the shop is up.
        const Vec3 hudCoin = TheStack::instance->m_coin->position();
        const Rgba8 under = pixelAt(image, Vec2(hudCoin));
        EXPECT_FALSE(under.r > 200 && under.g > 150 && under.b < 120) << "no gold coin of the HUD";

        // Chips outside the carousel's view are cut away: beside it the backdrop shows, as at the
        // screen's edge on the same row.
        const auto strip = findNamed(root, "Carousel")->getComponent<engine::RectTransform>()->worldCorners();
        const float y = (strip[0].y + strip[2].y) * 0.5f;
        const Rgba8 backdrop = pixelAt(image, {1, y});
        for (const float x : {strip[0].x - 6, strip[2].x + 6}) {
            if (x < 0 || x >= shape.width) continue;
            const Rgba8 beside = pixelAt(image, {x, y});
            EXPECT_LE(std::abs(beside.r - backdrop.r) + std::abs(beside.g - backdrop.g) +
                          std::abs(beside.b - backdrop.b),
                      24)
                << "beside the carousel at x " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShopScreenshot,
                         ::testing::Values(Shape{"Phone", 540, 960}, Shape{"Wide", 960, 540}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

// Bought and selected in the shop, the skin dresses the run that follows: the tiles down the tower's
// axis lie on its palette, not on the game's own.
TEST(ShopSkinOnScreen, TheNextRunsTilesWearTheSelectedSkin) {
    test_support::GlScreenshotContext context(360, 640);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    {
        ShopOnScreen s(context);
        s.g.prefs.setInt(PrefKeys::COINS, UIPenItem::PRICE);
        s.openShop();
        const TowerSkin& stone = *TowerSkins::Find(6);
        for (int i = 1; i < stone.id; ++i)
            s.g.tapAt(centreOf(*s.page->node(), "NextButton"));
        s.g.run(60);
        ASSERT_EQ(s.page->CurrentPage(), stone.id - 1);
        s.g.tapAt(centreOf(*s.page->node(), "BuyButton"));
        ASSERT_EQ(UIPenItem::SelectedID(), stone.id);
        s.g.tapAt(centreOf(*s.page->node(), "BackButton"));
        s.g.run(40);
        ASSERT_TRUE(s.g.handler().IsCurrMenu(typeid(UIHomeMenu)));

        PWAdsHandler::Instance()->HideBanner();
        PWAdsHandler::Instance()->NoBanner = true;
        const float w = static_cast<float>(context.window().drawableWidth());
        const float h = static_cast<float>(context.window().drawableHeight());
        s.g.tapAt({w * 0.5f, h * 0.3f}); // the run starts
        ASSERT_TRUE(s.g.stack().m_bStarted);
        s.g.run(150);

        engine::Image image;
        ASSERT_TRUE(context.renderer().readPixels(image));
        savePng(image, "shop_next_run");
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        TheStack& stack = s.g.stack();
        // The stone skin is greys: its tiles lie on its loop and show next to no colour, where the
        // game's own palette is saturated all the way round.
        int samples = 0, onSkin = 0, neutral = 0;
        for (float depth = 1.0f; depth < IngameScene::RING_TILES - 1; depth += 0.5f) {
            const Vec3 onAxis = stack.node()->transformPoint({0, -depth * stack.m_fStackHeigh, 0});
            const Vec3 screen = camera->worldToScreenPoint(onAxis);
            if (screen.x < 0 || screen.x >= image.width || screen.y < 0 || screen.y >= image.height) continue;
            const Rgba8 c = pixelAt(image, {screen.x, screen.y});
            ++samples;
            onSkin += distanceFromLoop(c, stone.palette) < 0.05f ? 1 : 0;
            const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            neutral += spread <= 40 ? 1 : 0;
        }
        EXPECT_GT(samples, 30) << "most of the column is on screen";
        EXPECT_GE(onSkin, samples * 9 / 10) << "the tiles wear the skin";
        EXPECT_GE(neutral, samples * 9 / 10) << "not the game's own, coloured palette";
        EXPECT_NE(stack.m_gameColors, IngameScene::PALETTE);
        // The counter took the purchase: 450 - 200.
        EXPECT_EQ(stack.m_coinText->text(), "x250");
    }
}

} // namespace
