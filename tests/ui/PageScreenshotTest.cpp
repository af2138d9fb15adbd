// A page with text and buttons drawn headless through the CPU raster, saved as PNG and checked by pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GameUiKit.h"
#include "engine/ui/UiSoftwareRaster.h"
#include "scenes/SceneBackdrop.h"

using namespace engine;
using namespace gametest;

namespace {

/// A run's end: score card over a dimmed game, a big replay button and two small ones.
void buildResultPage(World& w, SceneNode& folder) {
    // The component is LosePage although the node is called ResultPage: navigation goes by type,
    // so GotoMenu<LosePage> in the test finds this page.
    auto* page = PageTemplate::Create<LosePage>(w, folder, "ResultPage", 0.55f);
    UiBuilder b(w, &UiSystem::current()->textures());
    SceneNode* root = page->node();
    const Rgba navy{0.13f, 0.16f, 0.32f, 1}, grey{0.50f, 0.54f, 0.64f, 1};
    // Positions are centres relative to the middle of the page, with y upwards. The card at (0,
    // 80), sized 560 x 620, covers x 80 to 640 and y 250 to 870 on the screen. The pixel checks
    // below rest on such numbers, so moving an element here means moving its check.
    b.Panel(root, "Card", {0, 80}, {560, 620}, {0.97f, 0.97f, 1.0f, 1}, 36);
    b.Label(root, "Title", "GAME OVER", 64, {0, 310}, {520, 90}, navy, true);
    b.Label(root, "ScoreCaption", "SCORE", 30, {0, 215}, {300, 44}, grey, true);
    b.Label(root, "Score", "128", 132, {0, 115}, {500, 150}, {0.96f, 0.38f, 0.42f, 1}, true);
    b.Image(root, "Divider", {0, 20}, {420, 4}, {0.86f, 0.88f, 0.94f, 1}, b.RoundedSprite(2));
    b.Label(root, "BestCaption", "BEST", 30, {-88, -50}, {160, 44}, grey, true, TextAnchor::MiddleRight);
    b.Label(root, "Best", "342", 44, {94, -50}, {160, 60}, navy, true, TextAnchor::MiddleLeft);
    b.Label(root, "Coins", "+12 coins", 30, {0, -140}, {400, 44}, {0.95f, 0.65f, 0.15f, 1});
    b.Button(root, "RepplayButton", "PLAY AGAIN", {0, -330}, {420, 110}, {0.30f, 0.78f, 0.45f, 1}, Rgba(1),
             44);
    b.Button(root, "HomeButton", "HOME", {-110, -470}, {200, 90}, {0.30f, 0.52f, 0.92f, 1}, Rgba(1), 34);
    b.Button(root, "LeaderboardButton", "RANK", {110, -470}, {200, 90}, {1.0f, 0.70f, 0.25f, 1}, Rgba(1), 34);
}

// Counts the pixels whose red, green and blue each differ from the colour by at most the
// tolerance; alpha is ignored. The box is half-open (x 100, width 520 reads columns 100 to 619)
// and must lie inside the image, as nothing is clipped here.
int countNear(const UiTexture& img, UiRect box, Rgba8 colour, int tolerance) {
    int n = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.yMax()); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x) {
            const Rgba8 p = img.pixel(x, y);
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance)
                ++n;
        }
    return n;
}

TEST(PageScreenshotTest, ResultPageLooksRightPixelByPixel) {
    GameUiHarness h({buildResultPage});
    SceneBackdrop::AddCanvas(h.world, h.world.activeScene(), "Backdrop");
    UIHandler* handler = h.boot();
    handler->GotoMenu<LosePage>();
    h.frames(60); // faded in

    UiTexture shot(Screen::width(), Screen::height());
    UiSoftwareRaster::render(h.ui.drawList(), shot);
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto path = std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
                      "result_page.png";
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(UiSoftwareRaster::savePng(shot, path.string())) << path;
    std::cout << "screenshot: " << path.string() << "\n";

    // Screen y = 640 - page y (the canvas scale is 1 on the 720 x 1280 reference screen).
    const Rgba8 corner = shot.pixel(4, 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 40) << "the dimmed game behind the page";
    // 15 pixels above the card's bottom edge at 870, clear of the coins label, which ends at 802.
    const Rgba8 card = shot.pixel(360, 855);
    EXPECT_GT(card.r, 235);
    EXPECT_GT(card.b, 245) << "the card";
    // Lower left part of the button, which covers x 150 to 570 and y 915 to 1025. Its colour 0.30,
    // 0.78, 0.45 times 255 gives about 76, 199, 115.
    const Rgba8 play = shot.pixel(175, 1000);
    EXPECT_NEAR(play.r, 76, 6);
    EXPECT_NEAR(play.g, 199, 6);
    EXPECT_NEAR(play.b, 115, 6) << "the replay button's face";
    EXPECT_NEAR(shot.pixel(170, 1120).b, 235, 8) << "the home button";

    // The texts are there, in their colours, inside their boxes.
    EXPECT_GT(countNear(shot, {100, 285, 520, 90}, {33, 41, 82, 255}, 25), 1500) << "GAME OVER";
    // The score label's own box: left 360 - 250 = 110, top 640 - 115 - 75 = 450.
    EXPECT_GT(countNear(shot, {110, 450, 500, 150}, {245, 97, 107, 255}, 25), 3000) << "the score";
    EXPECT_GT(countNear(shot, {150, 915, 420, 110}, {255, 255, 255, 255}, 20), 600) << "PLAY AGAIN";
    EXPECT_GT(countNear(shot, {380, 1065, 200, 90}, {255, 255, 255, 255}, 20), 200) << "RANK";
    // The rounded corners: the card's very corner pixel is not card-coloured.
    const Rgba8 cardCorner = shot.pixel(81, 251);
    // One pixel in from the card's top left at (80, 250), which a corner radius of 36 leaves
    // uncovered. A square corner would show a red of about 247 here.
    EXPECT_LT(cardCorner.r, 200) << "rounded, not square";
}

} // namespace
