// The headless run: starts on the logo, fades into the game, and reports the scene and the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "GameMain.h"
#include "engine/runtime/Log.h"

namespace {

/// A data folder of the test's own: never the player's, and never another test's (a second copy
/// on one folder is refused).
std::filesystem::path scratchDataDir() {
    // GoogleTest gives the current test only while one is running, so this must be called from
    // inside a test.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / (std::string("brickloft_") + test->name());
    // An interrupted earlier run may have left its folder behind, and its saved state would change
    // the results. The folder is only removed here, not created.
    std::filesystem::remove_all(dir);
    return dir;
}

// Runs the game from an empty data folder and returns the summary it wrote to the stream.
std::string runHeadless(std::uint64_t frames) {
    CommandLine options;
    options.headless = true;
    options.frames = frames;
    options.dataDir = scratchDataDir().string();
    std::ostringstream out;
    EXPECT_EQ(runGame(options, out), 0);
    engine::Log::setEnabled(true); // boot switched it off
    std::filesystem::remove_all(options.dataDir);
    return out.str();
}

TEST(GameMainTest, TheFirstFrameShowsTheLogo) {
    const std::string line = runHeadless(1);
    EXPECT_NE(line.find("\"frames\":1"), std::string::npos) << line;
    EXPECT_NE(line.find("\"scene\":\"LogoScene\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"page\":null"), std::string::npos) << line;
}

TEST(GameMainTest, SummaryCountsTheAdsShownInThisProcess) {
    const std::string line = runHeadless(1);
    EXPECT_NE(line.find("\"interstitials\":0"), std::string::npos) << line;
    EXPECT_NE(line.find("\"rewarded\":0"), std::string::npos) << line;
    EXPECT_NE(line.find("\"dead\":false"), std::string::npos) << "the keys before them stay" << line;
}

// Autoplay is off and nothing gives input, so the score is still 0 in the game scene.
TEST(GameMainTest, TheLogoFadesIntoTheGame) {
    const std::string line = runHeadless(300);
    EXPECT_NE(line.find("\"frames\":300"), std::string::npos) << line;
    EXPECT_NE(line.find("\"scene\":\"IngameScene\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"score\":0"), std::string::npos) << line;
}

// This test needs the autoplay options, so it sets up its own run and clears its folder before and
// after.
TEST(GameMainTest, AnAutoplayedRunPlaysRunAfterRunAndReportsBestCoinsAndRuns) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "brickloft_runs";
    std::filesystem::remove_all(dir);
    CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayError = 0.6f; // a sloppy player: short runs
    options.frames = 6000;
    options.dataDir = dir.string();
    std::ostringstream out;
    ASSERT_EQ(runGame(options, out), 0);
    engine::Log::setEnabled(true);
    const std::string line = out.str();
    // The number starts behind the key, its two quotes and the colon, hence the + 3: for runs that
    // is 4 + 3 = 7 characters. The conversion stops at the first character that is not a digit. A
    // missing key gives -1, which fails the comparisons below as well.
    auto number = [&line](const std::string& key) {
        const std::size_t at = line.find("\"" + key + "\":");
        EXPECT_NE(at, std::string::npos) << key << " in " << line;
        return at == std::string::npos ? -1 : std::stoll(line.substr(at + key.size() + 3));
    };
    EXPECT_GE(number("runs"), 3) << "the bot replays from wherever the run ended: " << line;
    EXPECT_GT(number("best"), 0);
    EXPECT_GT(number("coins"), 0);
    EXPECT_GE(number("frames"), 6000);
    EXPECT_NE(line.find("\"scene\":\"IngameScene\""), std::string::npos) << line;
    std::filesystem::remove_all(dir);
}

} // namespace
