// Labels drawn from the shared glyph atlas: the same picture as a rasterised label, no rasterising
// when the text changes, pages that never move, and UTF-8 read safely.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "UiTestKit.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiSoftwareRaster.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

/// Two labels of the same text, one rasterised and one from the atlas, side by side.
struct TwoLabels {
    uitest::UiHarness h;
    UiText* raster = nullptr;
    UiText* atlas = nullptr;

    explicit TwoLabels(std::string_view text, int size = 48) {
        SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
        // The labels' centres are 180 units either side of the middle of a 720-wide screen, and
        // each is 340 wide, so each fits its 360-pixel half. Their pixels then correspond at x and
        // x + 360.
        raster = add(canvas, "Raster", {-180, 0}, text, size);
        atlas = add(canvas, "Atlas", {180, 0}, text, size);
        atlas->setGlyphAtlas(true);
        // The first drawing happens here, so the rasterised label has already been rasterised once
        // when a test body begins.
        h.frames();
    }
    UiText* add(SceneNode* canvas, const char* name, Vec2 at, std::string_view text, int size) {
        auto* label = uitest::makeRect(h.world, name, canvas, at, {340, 120})->addComponent<UiText>();
        label->setText(text);
        label->setFontSize(size);
        label->setBold(true);
        return label;
    }
    /// The screen's picture, and whether the two halves show the same pixels.
    bool halvesMatch(int& differing) {
        UiTexture screen(720, 1280);
        // Draws the frame's list in software, so the comparison needs no graphics device.
        UiSoftwareRaster::render(h.ui.drawList(), screen);
        differing = 0;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 360; ++x) {
                const Rgba8 a = screen.pixel(x, y), b = screen.pixel(x + 360, y);
                // Adds one for a pixel that differs in any colour channel, however slightly. Alpha
                // is not compared.
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        return differing == 0;
    }
};

// The labels need a font from the machine. The tests ask first and skip, because a missing font
// says nothing about the atlas.
bool haveFont() {
    FontLibrary fonts;
    return fonts.available();
}

TEST(GlyphAtlasTest, AnAtlasLabelLooksLikeARasterisedOne) {
    if (!haveFont()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    for (const char* text : {"0123456789", "x1442", "-50"}) {
        TwoLabels labels(text);
        // The measured size has to agree as well as the pixels, or switching a label to the atlas
        // would shift the layout around it.
        EXPECT_EQ(labels.atlas->nativeSize(), labels.raster->nativeSize()) << text;
        int differing = 0;
        EXPECT_TRUE(labels.halvesMatch(differing)) << text << ": " << differing << " pixels differ";
    }
}

TEST(GlyphAtlasTest, ANewTextRasterisesNothing) {
    if (!haveFont()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    TwoLabels labels("0");
    for (int score = 1; score <= 120; ++score) {
        labels.atlas->setText(std::to_string(score));
        labels.raster->setText(std::to_string(score));
        labels.h.frames();
    }
    EXPECT_EQ(labels.atlas->rasterCount(), 0);
    EXPECT_EQ(labels.atlas->rasterTexture(), nullptr);
    // One for the "0" drawn on construction plus one for each of the 120 new texts.
    EXPECT_EQ(labels.raster->rasterCount(), 121) << "the rasterised label, for comparison";
    int differing = 0;
    // Checked after all the changes, so it compares the last text, "120", and would show an atlas
    // label that had failed to follow.
    EXPECT_TRUE(labels.halvesMatch(differing)) << differing << " pixels differ";
}

TEST(GlyphAtlasTest, GlyphsKeepTheirPlaceAsPagesFill) {
    FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    GlyphAtlas* atlas = fonts.atlas(40, false);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas, fonts.atlas(40, false)) << "one atlas per size and style";
    EXPECT_NE(atlas, fonts.atlas(40, true));
    // Taken as a copy before the atlas fills, to be compared with what the atlas reports
    // afterwards.
    const GlyphAtlas::Glyph seven = atlas->glyph('7');
    const UiTexture* sevenPage = atlas->page(seven.page);
    ASSERT_NE(sevenPage, nullptr);
    const int width = sevenPage->width(), height = sevenPage->height();
    // Every printable character and then some: more pages as needed, none resized.
    for (char32_t c = 0x21; c < 0x250; ++c)
        atlas->glyph(c);
    EXPECT_EQ(atlas->glyph('7').pixels, seven.pixels);
    EXPECT_EQ(atlas->glyph('7').page, seven.page);
    // Compares addresses: adding pages must not move an existing one, since labels already drawn
    // refer to it.
    EXPECT_EQ(atlas->page(seven.page), sevenPage);
    EXPECT_EQ(sevenPage->width(), width);
    EXPECT_EQ(sevenPage->height(), height);
    // Makes sure the loop really went beyond the first page; otherwise the checks above would hold
    // without testing any growth.
    EXPECT_NE(atlas->page(1), nullptr) << "the characters did not fit one page";
    EXPECT_EQ(atlas->glyph(' ').page, -1) << "a space has nothing to draw";
    // A space has no page but still moves the pen, so text layout must not skip glyphs whose page
    // is -1.
    EXPECT_GT(atlas->glyph(' ').advance, 0);
}

// Raw bytes and the code points they must decode to, with U+FFFD standing where a sequence is
// malformed.
struct Utf8Case {
    const char* name;
    std::string_view bytes;
    std::u32string expected;
};

// gtest finds this overload by argument lookup and prints the row's name in messages in place of
// the raw contents.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class GlyphAtlasUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(GlyphAtlasUtf8, DecodesOrReplaces) {
    const Utf8Case& c = GetParam();
    std::u32string got;
    // There is no step in the loop header: nextCodepoint moves the position through its reference.
    // It must take at least one byte even from malformed input, or this would never end.
    for (std::size_t at = 0; at < c.bytes.size();)
        got += GlyphAtlas::nextCodepoint(c.bytes, at);
    EXPECT_EQ(got, c.expected);
}

// The number of replacements matters as much as their presence: a cut-short sequence, a surrogate
// and a value beyond Unicode each give one for all their bytes, while the two overlong bytes give
// one each. The stray continuation is written as two literals because "\x80a" would be read as a
// single hex escape.
INSTANTIATE_TEST_SUITE_P(Bytes, GlyphAtlasUtf8,
                         ::testing::Values(Utf8Case{"Ascii", "x12", U"x12"},
                                           Utf8Case{"TwoBytes", "\xC3\xA9", U"\u00E9"},
                                           Utf8Case{"ThreeBytes", "\xE2\x9C\x94", U"\u2714"},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x99\x82", U"\U0001F642"},
                                           Utf8Case{"CutShort", "\xE2\x9C", U"\uFFFD"},
                                           Utf8Case{"StrayContinuation",
                                                    "\x80"
                                                    "a",
                                                    U"\uFFFDa"},
                                           Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
