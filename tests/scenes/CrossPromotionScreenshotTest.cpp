// The promotion drawn through GL on the offscreen driver: the plus button over the home page, the
// banner unfolded with its picture, and the full-screen promotion, checked by pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "../promo/PromoTestKit.h"
#include "core/UserStorage.h"
#include "engine/render/ImageIo.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRawImage.h"
#include "promo/AppInfo.h"
#include "promo/UIPWCrossPromotion.h"
#include "promo/UIPWCrossPromotionBanner.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"

namespace {

using engine::Rgba8;

/// The centre of a node's rectangle on the screen (lower-left origin).
engine::Vec2 centreOf(const engine::SceneNode* n) {
    const auto c = n->getComponent<engine::RectTransform>()->worldCorners();
    return (engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f;
}

engine::SceneNode* buttonNode(const UIPage& page, const std::string& name) {
    for (engine::Button* b : page.getComponentsInChildren<engine::Button>(true))
        if (b->node()->name() == name) return b->node();
    ADD_FAILURE() << "no button " << name;
    return nullptr;
}

/// The frame as a PNG in $BRICKLOFT_SCREENSHOT_DIR (or the test's temporary folder).
engine::Image shoot(engine::GlRenderer& gl, const std::string& name) {
    engine::Image image;
    EXPECT_TRUE(gl.readPixels(image));
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto png = std::filesystem::path(dir ? dir : ::testing::TempDir()) / (name + ".png");
    EXPECT_TRUE(engine::writePng(png.string(), image)) << png;
    std::cout << "screenshot: " << png.string() << "\n";
    return image;
}

/// The screen pixel at a point of lower-left origin.
Rgba8 at(const engine::Image& image, engine::Vec2 p) {
    return image.at(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
}

/// The picture's own pixel at the same fraction of it as `p` is of the raw image on the screen.
Rgba8 pictureAt(const engine::UiRawImage& raw, engine::Vec2 p) {
    const auto c = raw.node()->getComponent<engine::RectTransform>()->worldCorners();
    const float u = (p.x - c[0].x) / (c[2].x - c[0].x), v = (c[2].y - p.y) / (c[2].y - c[0].y);
    const engine::UiTexture& t = *raw.texture;
    return t.pixel(static_cast<int>(u * static_cast<float>(t.width() - 1)),
                   static_cast<int>(v * static_cast<float>(t.height() - 1)));
}

void expectNear(Rgba8 got, Rgba8 want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 24) << what;
    EXPECT_NEAR(got.g, want.g, 24) << what;
    EXPECT_NEAR(got.b, want.b, 24) << what;
}

TEST(CrossPromotionScreenshot, TheBannerAndTheFullPageShowTheAppsPicture) {
    test_support::GlScreenshotContext context(720, 1280);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer& gl = context.renderer();
    test::LoopbackServer server;
    promotest::serveSample(server);
    CommandLine options = test_support::headlessOptions();
    options.promoUrl = server.url("");
    test_support::GameHostFixture g(options, {.window = &context.window(), .renderer = &gl});
    ASSERT_TRUE(g.playUntilHome(60));
    UIPWCrossPromotionBanner* banner = UIPWCrossPromotionBanner::instance.get();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(g.runUntil([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return banner->IsEnabled() && banner->TransitionFactor() > 0.99f;
    }));
    g.run(60);

    // Folded: the green plus button at the top-right corner, over the home page.
    engine::SceneNode* plus = buttonNode(*banner, "PlusButton");
    ASSERT_NE(plus, nullptr);
    const engine::Vec2 plusAt = centreOf(plus);
    EXPECT_GT(plusAt.x, 720 * 0.75f);
    EXPECT_GT(plusAt.y, 1280 * 0.75f);
    const engine::Image home = shoot(gl, "promotion_home");
    const Rgba8 face = at(home, plusAt + engine::Vec2(20, -20));
    EXPECT_GT(face.g, face.r + 60) << "the plus button's green face";

    // Unfolded: the card with the first app's picture over the dimmed game.
    g.tapAt(plusAt);
    g.run(90);
    ASSERT_TRUE(banner->IsShowingBanner());
    const engine::UiRawImage& picture = *banner->m_crossPromotionImage;
    ASSERT_NE(picture.texture, nullptr);
    const engine::Image unfolded = shoot(gl, "promotion_banner");
    const engine::Vec2 p = centreOf(picture.node()) + engine::Vec2(-170, 40);
    expectNear(at(unfolded, p), pictureAt(picture, p), "the banner shows the picture");

    // The full-screen promotion of a later launch, as the home page offers it.
    g.tapAt(centreOf(buttonNode(*banner, "CancelButton")));
    UserStorage::Instance()->m_nRunApp = 3;
    UIPWCrossPromotion* full = UIPWCrossPromotion::instance.get();
    ASSERT_NE(full, nullptr);
    full->m_nRemainning = 1;
    ASSERT_TRUE(full->ShowCrossPromotion());
    g.run(90);
    const engine::UiRawImage& big = *full->m_crossPromotionImage;
    const engine::Image page = shoot(gl, "promotion_full");
    const engine::Vec2 q = centreOf(big.node()) + engine::Vec2(-180, 50);
    expectNear(at(page, q), pictureAt(big, q), "the full page shows the picture");
    EXPECT_EQ(full->m_showingApp->m_name, "paperkite");
}

} // namespace
