// A game that stays offline never maps libcurl or SDL2_image: they are opened with the first web
// request or picture, and then work as linked libraries would.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/net/UrlScheme.h"
#include "engine/render/Image.h"
#include "engine/render/ImageIo.h"
#include "support/GameHostFixture.h"

namespace {

bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(OfflineLibraries, AnOfflineGameMapsNeitherCurlNorTheImageLibrary) {
    ASSERT_FALSE(mapped("libcurl")) << "the tests themselves must not link it for this to mean anything";
    {
        CommandLine options = test_support::headlessOptions();
        options.autoplay = true;
        test_support::GameHostFixture g(options);
        g.host().addBotsIfAsked();
        g.run(900); // the logo, the home page, a run with its coins and sounds
    }
    EXPECT_FALSE(mapped("libcurl"));
    EXPECT_FALSE(mapped("libSDL2_image"));

    // The first address or picture opens them.
    EXPECT_EQ(engine::UrlScheme::of("https://games.example/list.txt"), "https");
    EXPECT_TRUE(mapped("libcurl"));
    engine::Image picture;
    picture.resize(3, 2);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i * 7);
    const std::string path = ::testing::TempDir() + "/offline_libraries.png";
    ASSERT_TRUE(engine::writePng(path, picture));
    engine::Image read;
    ASSERT_TRUE(engine::loadImage(path, read));
    EXPECT_TRUE(mapped("libSDL2_image"));
    EXPECT_EQ(read.pixels, picture.pixels);
}

} // namespace
