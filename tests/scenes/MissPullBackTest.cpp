// At a miss the camera pulls back until the whole tower shows, and only then does the lose page open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "support/CaseName.h"
#include "support/GameHostFixture.h"
#include "ui/pages/UIAdBanner.h"
#include "ui/pages/UILoseMenu.h"

namespace {

// Checks on several screen shapes that a miss makes the camera frame the whole tower before the
// lose page opens. It projects the corners of the lowest and highest standing tiles to the screen,
// on the reasoning that if both ends fit, so does what stands between. The same measurement is
// made twice: during the run, where the lowest tile must be partly out of view, and when the page
// opens, where neither end may be.
struct Shape {
    const char* name;
    int width, height;
};

/// The standing tiles (the fallen one carries a body), lowest and highest.
std::vector<const engine::SceneNode*> bottomAndTop(const TheStack& stack) {
    const engine::SceneNode* low = nullptr;
    const engine::SceneNode* high = nullptr;
    for (const auto& ref : stack.theStack) {
        const engine::SceneNode* tile = ref.get();
        if (!tile || tile->getComponent<engine::Rigidbody>()) continue;
        if (!low || tile->position().y < low->position().y) low = tile;
        if (!high || tile->position().y > high->position().y) high = tile;
    }
    // Both are null when no tile stands, and both are the same node when only one does, so callers
    // check for null before use.
    return {low, high};
}

/// Corners of `tile` the camera puts outside the screen or under the banner, one line each.
std::vector<std::string> offScreenCorners(const engine::SceneNode& tile, const engine::Camera& camera,
                                          float bannerTop) {
    std::vector<std::string> off;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index choose the sides in x, y and z of a unit cube centred on the
        // tile's origin: corner 5 (binary 101) is (0.5, -0.5, 0.5). The tile's transform then
        // applies its real size and place.
        const engine::Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                 (corner & 4) ? 0.5f : -0.5f);
        const engine::Vec3 p = camera.worldToScreenPoint(tile.transformPoint(local));
        // Screen y grows upwards here, so the banner's height is the lowest y allowed. A corner
        // exactly on an edge counts as visible.
        if (p.x < 0 || p.x > w || p.y < bannerTop || p.y > h)
            off.push_back(tile.name() + " corner " + std::to_string(corner) + " at (" + std::to_string(p.x) +
                          ", " + std::to_string(p.y) + ")");
    }
    return off;
}

class MissPullBack : public ::testing::TestWithParam<Shape> {};

TEST_P(MissPullBack, TheWholeTowerIsOnScreenWhenTheLosePageOpens) {
    const Shape& shape = GetParam();
    test_support::GameHostFixture g(test_support::headlessOptions(shape.width, shape.height));
    ASSERT_TRUE(g.playUntilHome());
    const engine::Vec2 middle{shape.width * 0.5f, shape.height * 0.5f};
    g.tapAt(middle);
    for (int i = 0; i < 12; ++i) {
        // Drops 0, 3, 6 and 9 are placed 0.2 off and the other eight line up, so the tower is not
        // a plain straight column.
        game_test::offsetMovingTile(g.stack(), i % 3 ? 0.0f : 0.2f);
        g.tapAt(middle);
    }
    const engine::Camera& camera = *engine::Camera::main();
    const UIAdBanner* banner = UIAdBanner::instance.get();
    // A lambda, so that each check uses the banner's state at that moment; with no banner showing,
    // the limit is the screen's bottom edge.
    const auto bannerTop = [&] { return banner && banner->Showing() ? banner->ScreenRect().height : 0.0f; };
    const auto ends = bottomAndTop(g.stack());
    ASSERT_NE(ends[0], nullptr);
    // Without this check the test would also pass for a tower short enough to fit with no camera
    // movement at all.
    EXPECT_FALSE(offScreenCorners(*ends[0], camera, bannerTop()).empty())
        << "the run's framing shows only the upper tower";

    game_test::offsetMovingTile(g.stack(), 5.0f);
    g.tapAt(middle);
    ASSERT_TRUE(g.stack().Dead());
    EXPECT_FALSE(UILoseMenu::instance->IsEnabled()) << "the card waits for the pull-back";
    ASSERT_TRUE(g.runUntil([] { return UILoseMenu::instance->IsEnabled(); }, 300));

    // The ends are looked up again because the tower has changed since the first measurement.
    for (const engine::SceneNode* tile : bottomAndTop(g.stack())) {
        ASSERT_NE(tile, nullptr);
        const auto off = offScreenCorners(*tile, camera, bannerTop());
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(off.empty()) << off.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MissPullBack,
                         ::testing::Values(Shape{"540x960", 540, 960}, Shape{"540x1170", 540, 1170},
                                           Shape{"720x720", 720, 720}, Shape{"768x1024", 768, 1024},
                                           Shape{"1280x720", 1280, 720}, Shape{"2560x1080", 2560, 1080}),
                         test::CaseName());

} // namespace
