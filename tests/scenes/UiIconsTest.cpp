// The drawn icons: each one is a shape of its own, the "off" ones carry a slash the "on" ones lack,
// and the painted textures have soft edges only at their outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/ui/UiTexture.h"
#include "engine/ui/UiTextureLibrary.h"
#include "scenes/kit/UiIcons.h"

namespace {

using Icon = UiIcons::Icon;

// The first and the last test both walk this list. It is written by hand, so a new icon goes
// unchecked until it is added here.
constexpr Icon kAll[] = {Icon::Gear,      Icon::Speaker, Icon::SpeakerOff, Icon::Note,   Icon::NoteOff,
                         Icon::Star,      Icon::Share,   Icon::Trophy,     Icon::Home,   Icon::Back,
                         Icon::MoreGames, Icon::Heart,   Icon::Person,     Icon::Vibrate};

/// The shape sampled on a 32 x 32 grid, as a string of bits.
std::string shape(Icon icon) {
    std::string bits;
    // Each cell is sampled at its centre. Column 0 gives x = 0.5 / 16 - 1 = -0.96875 and column 31
    // gives +0.96875. Rows are counted from the top while y points up, hence the flipped sign for
    // y.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            bits += UiIcons::Inside(icon, (x + 0.5f) / 16 - 1, 1 - (y + 0.5f) / 16) ? '1' : '0';
    return bits;
}

TEST(UiIcons, EveryIconIsAShapeOfItsOwnThatFillsPartOfItsSquare) {
    std::set<std::string> seen;
    for (const Icon icon : kAll) {
        SCOPED_TRACE(UiIcons::Name(icon));
        const std::string bits = shape(icon);
        // The share is taken of 32 * 32 = 1024 samples, so the limits below admit 123 to 767
        // filled cells.
        const auto filled = static_cast<float>(std::count(bits.begin(), bits.end(), '1')) / bits.size();
        EXPECT_GT(filled, 0.12f) << "big enough to see";
        EXPECT_LT(filled, 0.75f) << "a shape, not a block";
        // The set holds the shapes seen so far, so one insert compares this icon with every icon
        // before it.
        EXPECT_TRUE(seen.insert(bits).second) << "no two icons alike";
    }
}

TEST(UiIcons, TheOffIconsCarryASlashAcrossWhereTheOnIconsHaveNone) {
    struct Row {
        Icon on, off;
    };
    for (const Row row : {Row{Icon::Speaker, Icon::SpeakerOff}, Row{Icon::Note, Icon::NoteOff}}) {
        SCOPED_TRACE(UiIcons::Name(row.off));
        // Along the slash, from the top left to the bottom right corner.
        int onSlash = 0, offSlash = 0;
        constexpr int kSamples = 29;
        for (int i = 0; i < kSamples; ++i) {
            // The samples run from t = -0.7 to -0.7 + 28 * 0.05 = 0.7, and the point (t, -t)
            // starts at the top left because y points up.
            const float t = -0.7f + 0.05f * static_cast<float>(i);
            onSlash += UiIcons::Inside(row.on, t, -t) ? 1 : 0;
            offSlash += UiIcons::Inside(row.off, t, -t) ? 1 : 0;
        }
        EXPECT_EQ(offSlash, kSamples) << "the slash runs unbroken";
        // The live icon's own body may cover part of the diagonal, so up to 19 of the 29 samples
        // may hit.
        EXPECT_LT(onSlash, 20) << "the live icon has no such line";
    }
}

TEST(UiIcons, PaintedOnceWithSoftEdgesOnlyAtTheOutline) {
    engine::UiTextureLibrary library;
    UiIcons icons(library);
    for (const Icon icon : kAll) {
        SCOPED_TRACE(UiIcons::Name(icon));
        const auto sprite = icons.Sprite(icon);
        ASSERT_NE(sprite, nullptr);
        // The texture pointers are compared, not the pixels: a second painting would look the same
        // but live elsewhere.
        EXPECT_EQ(icons.Sprite(icon)->texture, sprite->texture) << "kept, not painted again";
        const engine::UiTexture& tex = *sprite->texture;
        ASSERT_EQ(tex.width(), UiIcons::PIXELS);
        int solid = 0, soft = 0;
        for (int y = 0; y < tex.height(); ++y)
            for (int x = 0; x < tex.width(); ++x) {
                // Only alpha is counted. Fully transparent pixels fall in neither group, so the
                // empty ground around the icon does not weigh on the ratio.
                const int a = tex.pixel(x, y).a;
                solid += a == 255 ? 1 : 0;
                soft += (a > 0 && a < 255) ? 1 : 0;
            }
        EXPECT_GT(soft, 0) << "anti-aliased";
        EXPECT_LT(soft, solid / 2) << "crisp: the soft rim is thin beside the solid body";
    }
}

} // namespace
