// The HUD mid-run drawn through GL on the offscreen driver, with coins in flight: the counter, the
// score, the rescue button and the flying coins where the game says they are, checked by pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/PrefKeys.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/runtime/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/CoinReward.h"
#include "game/TheStack.h"
#include "presentation/Hud.h"
#include "scenes/IngameScene.h"
#include "scenes/kit/PageKit.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHudMenu.h"

namespace {

using engine::Rgba8;
using engine::Vec2;
using engine::Vec3;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

bool near(Rgba8 a, engine::Rgba b, int tolerance) {
    const Rgba8 c = engine::toRgba8(b);
    return std::abs(a.r - c.r) <= tolerance && std::abs(a.g - c.g) <= tolerance &&
           std::abs(a.b - c.b) <= tolerance;
}

/// Pixels of `colour` in a box around a screen point (pixels, origin lower left).
int countNear(const engine::Image& image, Vec2 centre, Vec2 half, engine::Rgba colour, int tolerance) {
    int n = 0;
    for (int y = static_cast<int>(centre.y - half.y); y < static_cast<int>(centre.y + half.y); ++y)
        for (int x = static_cast<int>(centre.x - half.x); x < static_cast<int>(centre.x + half.x); ++x) {
            const int row = image.height - 1 - y;
            if (x < 0 || x >= image.width || row < 0 || row >= image.height) continue;
            if (near(image.at(x, row), colour, tolerance)) ++n;
        }
    return n;
}

TEST(HudScreenshot, MidRunWithCoinsInFlight) {
    test_support::GlScreenshotContext context(kWidth, kHeight);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer* gl = &context.renderer();
    engine::Window* window = &context.window();

    {
        test_support::GameHostFixture g(test_support::headlessOptions(), {.window = window, .renderer = gl});
        g.prefs.setInt(PrefKeys::COINS, 120);
        ASSERT_TRUE(g.playUntilHome(180));

        const float w = static_cast<float>(window->drawableWidth());
        const float h = static_cast<float>(window->drawableHeight());
        engine::Input::injectTap({w * 0.5f, h * 0.3f}); // the home page's backdrop
        g.run(40);
        TheStack& stack = *TheStack::instance;
        ASSERT_TRUE(stack.m_bStarted);
        // Two perfect drops (2 + 3 coins), then let the coins burst out.
        for (int i = 0; i < 2; ++i) {
            engine::SceneNode* tile = stack.MovingTile();
            Vec3 p = tile->localPosition();
            p[stack.m_bIsMovingOnX ? 0 : 2] = stack.m_vLastTilePosition[stack.m_bIsMovingOnX ? 0 : 2];
            tile->setLocalPosition(p);
            engine::Input::injectTap({w * 0.5f, h * 0.3f});
            g.tick();
        }
        g.run(30);
        ASSERT_EQ(stack.Score(), 2);
        ASSERT_EQ(stack.m_coinList.size(), 5u) << "none has landed yet";

        engine::Image image;
        ASSERT_TRUE(gl->readPixels(image));
        const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
        const auto png = std::filesystem::path(dir ? dir : ::testing::TempDir()) / "hud_mid_run.png";
        EXPECT_TRUE(engine::writePng(png.string(), image)) << png;
        ASSERT_EQ(image.width, window->drawableWidth());
        const float k = w / 720.0f; // the canvas scale on this screen

        // The counter: its pill in the top-left corner, the gold icon, the balance in white.
        const Vec3 icon = stack.m_coin->position();
        EXPECT_LT(icon.x, w * 0.25f);
        EXPECT_GT(icon.y, h * 0.9f);
        EXPECT_GT(countNear(image, {icon.x + 4 * k, icon.y - 6 * k}, Vec2(6 * k), PageKit::kGold, 30), 20)
            << "the coin icon";
        EXPECT_EQ(stack.m_coinText->text(), "x120");
        const Vec3 text = stack.m_coinText->node()->position();
        EXPECT_GT(countNear(image, {text.x, text.y}, {60 * k, 20 * k}, PageKit::kWhite, 40), 40) << "x120";

        // The score, big and white at the top.
        const Vec3 score = UIHandler::InstanceT()->GetMenu<UIHudMenu>()->m_scoreText->node()->position();
        EXPECT_GT(score.y, h * 0.65f);
        EXPECT_GT(countNear(image, {score.x, score.y}, {50 * k, 70 * k}, PageKit::kWhite, 30), 300)
            << "the 2";

        // The rescue button has slid in at the bottom right: grey, as perfect drops keep the tower
        // at full width and a size gain has nothing to give.
        const Vec3 corner = Hud::instance->m_recuseButton->node()->position(); // its top-right corner
        EXPECT_NEAR(corner.x, w - 24 * k, 1.0f) << "slid in";
        const Vec2 face(corner.x - 116 * k, corner.y - 62 * k);
        const int area = static_cast<int>(232 * k * 124 * k * 0.64f);
        EXPECT_GT(countNear(image, face, {93 * k, 50 * k}, Hud::GREY_FACE, 30), area / 2) << "the button";
        EXPECT_EQ(Hud::instance->m_priceText->text(), "50");

        // Every coin on screen is drawn where it is: gold (face or rim) around its position.
        int seen = 0;
        for (const auto& coin : stack.m_coinList) {
            const engine::SceneNode* n = coin->node();
            if (!n->activeSelf() || n->localScale().x < 0.8f) continue;
            const Vec3 at = n->position();
            if (at.x < 10 || at.x > w - 10 || at.y < 10 || at.y > h - 10) continue;
            const int gold = countNear(image, {at.x, at.y}, Vec2(4 * k), PageKit::kGold, 40) +
                             countNear(image, {at.x, at.y}, Vec2(4 * k), PageKit::kGoldRim, 40);
            EXPECT_GT(gold, 6) << "coin at " << at.x << "," << at.y;
            ++seen;
        }
        EXPECT_GE(seen, 3) << "coins in flight on screen";
    }
}

} // namespace
