// The home and lose pages drawn through GL on a tall phone, a tablet and a landscape desktop window:
// the titles inside the screen, every button's colour where the button is, the tower between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "game/TheStack.h"
#include "scenes/IngameScene.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/PagePalette.h"
#include "support/CaseName.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"
#include "support/LayoutCheck.h"
#include "ui/UIHandler.h"
#include "ui/pages/UILoseMenu.h"

namespace {

using engine::Rgba;
using engine::Vec2;

// The name ends up in the PNG's file name, so 9:19.5 is spelled without a colon or a point. Width
// and height size the GL window, and the image read back from it is what the checks below measure.
struct Shape {
    const char* name;
    int width, height;
};

/// Small windows of the three shapes, so the software GL draws them quickly.
const Shape kShapes[] = {{"9x19_5", 360, 780}, {"3x4", 480, 640}, {"16x9", 854, 480}};

/// A node's rectangle on the screen (pixels, origin lower left).
struct Box {
    Vec2 min, max;
    Vec2 centre() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

// Walks the path down from the page's node, one name at a time. A name that isn't found leaves n
// null and ends the walk. The failure recorded then is non-fatal, so the caller goes on with an
// empty box.
Box boxOf(const UIPage& page, const std::string& path) {
    engine::SceneNode* n = page.node();
    for (std::size_t begin = 0; n && begin <= path.size();) {
        // After the last slash, find() gives npos and min() turns that into the path's length. For
        // "A/BC" the pieces are [0,1) and [2,4); begin then becomes 5, past the length of 4, and
        // the loop stops.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        n = n->findChild(path.substr(begin, end - begin));
        begin = end + 1;
    }
    auto* rt = n ? n->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
        ADD_FAILURE() << "no " << path;
        return {};
    }
    // Corners 0 and 2 are opposite ones, taken as lower left and upper right. That gives a proper
    // min and max only while the rectangle is neither rotated nor mirrored.
    const auto c = rt->worldCorners();
    return {{c[0].x, c[0].y}, {c[2].x, c[2].y}};
}

// Compares channel by channel in 8 bits, so one channel beyond the tolerance is enough to fail.
// Alpha plays no part.
bool near(engine::Rgba8 a, Rgba b, int tolerance) {
    const engine::Rgba8 c = engine::toRgba8(b);
    return std::abs(a.r - c.r) <= tolerance && std::abs(a.g - c.g) <= tolerance &&
           std::abs(a.b - c.b) <= tolerance;
}

/// The share of a box's pixels (clipped to the image) near `colour`, and whether all of it lies on screen.
float shareNear(const engine::Image& image, const Box& box, Rgba colour, int tolerance) {
    int n = 0, all = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
            // Boxes count y from the bottom and image rows count from the top: in an image 780
            // high, y = 0 reads row 779.
            const int row = image.height - 1 - y;
            // Pixels outside the image are left out of the total too, so a box half off the screen
            // can still score 1. That is why the tests call onScreen() separately.
            if (x < 0 || x >= image.width || row < 0 || row >= image.height) continue;
            ++all;
            if (near(image.at(x, row), colour, tolerance)) ++n;
        }
    // A box with no pixel in the image gives 0 instead of dividing by zero, and so fails the
    // "greater than" checks.
    return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
}

/// The share of a box's pixels that differ from the sky beside them (the screen's left edge, same row).
float notSky(const engine::Image& image, const Box& box) {
    int n = 0, all = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
            const int row = image.height - 1 - y;
            if (x < 0 || x >= image.width || row < 0 || row >= image.height) continue;
            ++all;
            // The sky is sampled anew for each row, so a sky that changes colour with height still
            // compares well. Column 1 must show bare sky for this to work.
            const engine::Rgba8 p = image.at(x, row), sky = image.at(1, row);
            // The three channel differences are summed: 25 + 20 + 10 = 55 still counts as sky, 25
            // + 20 + 20 = 65 does not.
            if (std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) > 60) ++n;
        }
    return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
}

bool onScreen(const engine::Image& image, const Box& box) {
    return box.min.x >= 0 && box.min.y >= 0 && box.max.x <= static_cast<float>(image.width) &&
           box.max.y <= static_cast<float>(image.height);
}

/// A button's face, away from its label in the middle: the left quarter of its upper half.
Box faceOf(const Box& button) {
    // A 100 by 40 button at the origin gives x from 6 to 22 and y from 22 to 35.2, which keeps
    // clear of the border as well as the label.
    const Vec2 s = button.size();
    return {{button.min.x + s.x * 0.06f, button.min.y + s.y * 0.55f},
            {button.min.x + s.x * 0.22f, button.max.y - s.y * 0.12f}};
}

/// A pill's face under its label: a strip along its bottom, clear of the rounded ends.
Box stripOf(const Box& pill) {
    // A 200 by 50 pill at the origin gives x from 60 to 140 and y from 3 to 10.
    const Vec2 s = pill.size();
    return {{pill.min.x + s.x * 0.3f, pill.min.y + s.y * 0.06f},
            {pill.max.x - s.x * 0.3f, pill.min.y + s.y * 0.2f}};
}

// A failed write is reported but doesn't stop the test, so the checks on the image still run.
// Without the environment variable the picture goes to the test framework's temporary directory.
void save(const engine::Image& image, const std::string& name) {
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto png = std::filesystem::path(dir ? dir : ::testing::TempDir()) / (name + ".png");
    EXPECT_TRUE(engine::writePng(png.string(), image)) << png;
    std::cout << "screenshot: " << png.string() << "\n";
}

class PageShapesScreenshot : public ::testing::TestWithParam<Shape> {};

TEST_P(PageShapesScreenshot, HomeShowsTheTitleTheButtonsAndTheTowerBetween) {
    const Shape& shape = GetParam();
    test_support::GlScreenshotContext context(shape.width, shape.height);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer* gl = &context.renderer();
    {
        // The host is handed pointers to the context's window and renderer, so it has to be
        // destroyed before the context. The inner block sees to that.
        test_support::GameHostFixture g(test_support::headlessOptions(),
                                        {.window = &context.window(), .renderer = gl});
        ASSERT_TRUE(g.playUntilHome(180));
        engine::Image image;
        // No frame runs after this read, so the boxes taken from the layout below describe the
        // same moment as the image.
        ASSERT_TRUE(gl->readPixels(image));
        save(image, std::string("home_") + shape.name);
        const UIPage& home = *g.handler().GetCurrMenu();

        // The title logo, all of it on the screen, drawn over the sky.
        Box title;
        // The logo is looked up by its label in the layout report, not by a node path. If no entry
        // matches, title keeps its initial value and the width check below stops the test.
        for (const auto& t : test_support::ReadLayout(g.world()).titles)
            if (t.what == "the title logo") title = {{t.box.x0, t.box.y0}, {t.box.x1, t.box.y1}};
        ASSERT_GT(title.size().x, image.width * 0.3f) << "the logo is up";
        EXPECT_TRUE(onScreen(image, title));
        // y grows upwards, so this is the logo's lower edge: above 468 on the 780 pixel high
        // phone.
        EXPECT_GT(title.min.y, image.height * 0.6f) << "in the band at the top";
        EXPECT_GT(notSky(image, title), 0.2f) << "its letters, not the sky";
        // The corner buttons in their colours, in their corners.
        const Box settings = boxOf(home, "SafeArea/Bottom/Settings/SettingsButton");
        const Box sound = boxOf(home, "SafeArea/Bottom/SoundButton");
        EXPECT_TRUE(onScreen(image, settings) && onScreen(image, sound));
        // On the 360 pixel wide phone the centres must lie left of 90 and right of 270.
        EXPECT_LT(settings.centre().x, image.width * 0.25f);
        EXPECT_GT(sound.centre().x, image.width * 0.75f);
        EXPECT_GT(shareNear(image, faceOf(settings), PageKit::kBlue, 30), 0.6f) << "the blue settings button";
        EXPECT_GT(shareNear(image, faceOf(sound), PageKit::kPurple, 30), 0.6f) << "the purple sound button";
        // The top of the tower, in a tile colour, between the title and the prompt.
        const engine::Camera* camera = engine::Camera::main();
        // The projected point is compared directly with the boxes, so both must be in pixels from
        // the lower left.
        const engine::Vec3 top = camera->worldToScreenPoint(g.stack().MovingTile()->position());
        const Box prompt = boxOf(home, "SafeArea/Bottom/Prompt");
        EXPECT_LT(top.y, title.min.y);
        EXPECT_GT(top.y, prompt.max.y);
        const Box atTop{{top.x - 3, top.y - 3}, {top.x + 3, top.y + 3}};
        // Which palette colour the tile has isn't known here, so the best match counts. More than
        // half of the small square must match a single entry; shares of different entries are not
        // added up.
        float tile = 0;
        for (const engine::Rgba8& c : IngameScene::PALETTE)
            tile = std::max(tile, shareNear(image, atTop, engine::toRgba(c), 60));
        EXPECT_GT(tile, 0.5f) << "a tile there, not the sky";
    }
}

TEST_P(PageShapesScreenshot, LoseShowsTheTitleTheNewBestAndEveryButton) {
    const Shape& shape = GetParam();
    test_support::GlScreenshotContext context(shape.width, shape.height);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer* gl = &context.renderer();
    {
        test_support::GameHostFixture g(test_support::headlessOptions(),
                                        {.window = &context.window(), .renderer = gl});
        ASSERT_TRUE(g.playUntilHome(120));
        engine::Input::injectTap({shape.width * 0.5f, shape.height * 0.55f});
        g.run(60);
        // Sets the score directly instead of stacking tiles. It has to happen before Lose() so
        // that the run ends with 42, the score behind the NEW BEST mark checked below.
        g.stack().m_nScoreCount = 42;
        g.stack().Lose();
        // Gives the lose page time to open before the picture is taken; the next check stops the
        // test if it isn't the current page.
        g.run(90);
        ASSERT_TRUE(g.handler().IsCurrMenu(typeid(UILoseMenu)));
        engine::Image image;
        ASSERT_TRUE(gl->readPixels(image));
        save(image, std::string("lose_") + shape.name);
        const UIPage& lose = *g.handler().GetCurrMenu();

        const Box title = boxOf(lose, "SafeArea/TitleBox/Title");
        EXPECT_TRUE(onScreen(image, title));
        // Letters fill only part of their box, so a tenth is enough, but the tolerance is tight
        // because the text should be nearly pure white.
        EXPECT_GT(shareNear(image, title, PagePalette::kWhite, 12), 0.10f) << "GAME OVER, in white";
        const Box mark = boxOf(lose, "NewBest");
        EXPECT_GT(shareNear(image, stripOf(mark), PagePalette::kYellow, 30), 0.6f)
            << "the gold NEW BEST mark";
        struct Expect {
            const char* path;
            Rgba face;
        };
        // The paths must match the scene's node names letter by letter, including the spelling
        // "RepplayButton".
        const Expect buttons[] = {{"SafeArea/Bottom/RepplayButton", PagePalette::kDeepGreen},
                                  {"SafeArea/Bottom/HomeButton", PagePalette::kBlue},
                                  {"SafeArea/Bottom/ShareButton", PagePalette::kPurple},
                                  {"SafeArea/Bottom/LeaderboardButton", PagePalette::kCoral}};
        for (const Expect& b : buttons) {
            const Box box = boxOf(lose, b.path);
            EXPECT_TRUE(onScreen(image, box)) << b.path;
            // The checks don't abort the loop, so one wrong button doesn't hide the results of the
            // others.
            EXPECT_GT(shareNear(image, faceOf(box), b.face, 30), 0.6f) << b.path << " in its colour";
        }
    }
}

// Three shapes and two tests make six cases.
INSTANTIATE_TEST_SUITE_P(Shapes, PageShapesScreenshot, ::testing::ValuesIn(kShapes), test::CaseName());

} // namespace
