// Font faces over the font file's bytes: the file mapped once, and faces turned between more sizes
// than they number measuring as freshly opened ones do.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/FontFile.h"
#include "engine/ui/FontLibrary.h"

using namespace engine;

namespace {

TEST(FontFileTest, MapsAFontAndRefusesAMissingOrEmptyFile) {
    EXPECT_EQ(FontFile::open(::testing::TempDir() + "/no-such-font.ttf"), nullptr);
    const std::string empty = ::testing::TempDir() + "/empty-font.ttf";
    { std::ofstream(empty, std::ios::binary); }
    EXPECT_EQ(FontFile::open(empty), nullptr);
    std::remove(empty.c_str());

    const std::string path = FontLibrary::findFontFile(false);
    if (path.empty()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    const auto file = FontFile::open(path);
    ASSERT_NE(file, nullptr);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    EXPECT_EQ(file->bytes().size(), static_cast<std::size_t>(in.tellg()));
    const std::vector<std::uint8_t> trueType{0x00, 0x01, 0x00, 0x00};
    EXPECT_TRUE(std::equal(trueType.begin(), trueType.end(), file->bytes().begin())) << "a TrueType file";
}

TEST(FontLibraryTest, FacesTurnedBetweenManySizesMeasureAsFreshOnes) {
    FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    // More sizes than a style keeps faces, each visited twice, in both styles, as a best-fit
    // search and the other labels of a page ask for them.
    const int sizes[] = {12, 48, 20, 36, 64, 28, 40, 18, 56, 24, 12, 64};
    for (const bool bold : {false, true})
        for (int round = 0; round < 2; ++round)
            for (const int size : sizes) {
                FontLibrary fresh;
                int w = 0, h = 0, freshW = 0, freshH = 0;
                ASSERT_TRUE(fonts.measure("x100000 coins", size, bold, 1.0f, w, h));
                ASSERT_TRUE(fresh.measure("x100000 coins", size, bold, 1.0f, freshW, freshH));
                EXPECT_EQ(w, freshW) << size << (bold ? " bold" : "");
                EXPECT_EQ(h, freshH) << size << (bold ? " bold" : "");
                EXPECT_GT(w, 0);
                EXPECT_EQ(fonts.lineHeight(size, bold), fresh.lineHeight(size, bold));
            }
}

} // namespace
