// The painted icon: every theme size, a rounded square of the game's sky with the tower's colours.
#include "scenes/AppIcon.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "scenes/IngameScene.h"

namespace {

using engine::Rgba8;

// Compares red, green and blue only, so callers that care about opacity must check alpha
// themselves. Each difference is taken as an int, so it can go negative without wrapping at 8
// bits.
bool near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Skips pixels that are not fully opaque, so blended edge pixels never add to the count.
int countNear(const engine::Image& image, Rgba8 colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y).a == 255 && near(image.at(x, y), colour, tolerance)) ++n;
    return n;
}

TEST(AppIcon, EveryThemeSizeIsARoundedSquareWithTransparentCorners) {
    for (const int size : AppIcon::SIZES) {
        SCOPED_TRACE(size);
        const engine::Image icon = AppIcon::Paint(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (const int x : {0, size - 1})
            for (const int y : {0, size - 1})
                EXPECT_LT(icon.at(x, y).a, 64) << "corner " << x << "," << y;
        EXPECT_EQ(icon.at(size / 2, size / 2).a, 255) << "solid in the middle";
        // Integer arithmetic: a size of 512 gives row 40 + 1 = 41, just inside an 8% margin.
        EXPECT_EQ(icon.at(size / 2, size * 8 / 100 + 1).a, 255) << "sky at the middle of the top edge";
    }
    // Sizes too small or too large to paint give an empty image.
    EXPECT_TRUE(AppIcon::Paint(4).empty());
    EXPECT_TRUE(AppIcon::Paint(4096).empty());
}

TEST(AppIcon, TheMaskableIconIsSkyToItsEdgesWithTheTowerInsideTheSafeCircle) {
    const int size = 512;
    const engine::Image icon = AppIcon::PaintMaskable(size);
    ASSERT_EQ(icon.width, size);
    int tower = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Opacity is asserted first because the colour comparison below ignores alpha.
            ASSERT_EQ(icon.at(x, y).a, 255) << "opaque at " << x << "," << y;
            // The sky is one colour across each row: anything else there is the tower.
            if (near(icon.at(x, y), icon.at(0, y), 2)) continue;
            ++tower;
            // Measured from pixel centres, so columns 0 and 511 lie equally far from the middle,
            // at -255.5 and 255.5.
            const float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
            // Squared distances avoid a root; the radius is 0.4 * 512 = 204.8 pixels.
            ASSERT_LE(dx * dx + dy * dy, 0.4f * size * 0.4f * size)
                << "the tower leaves the safe circle at " << x << "," << y;
        }
    // At least 26215 pixels, about a fifth of the circle's area.
    EXPECT_GT(tower, size * size / 10) << "a tower that reads at a glance";
}

TEST(AppIcon, TheSkyAndTheTilesAreTheGamesOwnColours) {
    EXPECT_EQ(AppIcon::LevelColor(0), IngameScene::PALETTE[2]) << "the tower's first level";
    const engine::Image icon = AppIcon::Paint(256);
    // 2048 / 100 truncates to 20, so rows 20 and 236 are sampled.
    const int inset = 256 * 8 / 100;
    EXPECT_TRUE(near(icon.at(128, inset), engine::toRgba8(IngameScene::SKY_TOP), 14)) << "sky at the top";
    EXPECT_TRUE(near(icon.at(128, 256 - inset), engine::toRgba8(IngameScene::SKY_BOTTOM), 14))
        << "sky at the bottom";
    // The swinging tile on top shows its lit face in the colour of its level.
    const engine::Rgba top = engine::toRgba(AppIcon::LevelColor(16));
    // Brightening can push a channel above 1, so it is capped before conversion to bytes.
    const Rgba8 lit = engine::toRgba8(glm::min(top * 1.06f, engine::Rgba(1)));
    EXPECT_GT(countNear(icon, lit, 6), 256 * 256 / 50) << "a good patch of the top tile";
    // The factor darkens alpha too, which the comparison ignores.
    EXPECT_GT(countNear(icon, engine::toRgba8(engine::toRgba(AppIcon::LevelColor(0)) * 0.64f), 6), 100)
        << "the foot's shaded side";
}

} // namespace
