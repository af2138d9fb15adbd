// Command-line flags: what each accepts, and a clear error for everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error) {
    return CommandLine::parse(args, error);
}

TEST(CommandLineTest, TheDefaultsAndAHeadlessRunOfSixHundredFrames) {
    std::string error;
    const auto window = parse({}, error);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frames, 0u);
    EXPECT_FALSE(window->adLoadSeconds);
    const auto headless = parse({"--headless"}, error);
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->frames, 600u);
    const auto counted = parse({"--headless", "--frames", "5"}, error);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->frames, 5u);
}

TEST(CommandLineTest, EveryFlagWithItsValue) {
    std::string error;
    const auto cl = parse({"--autoplay", "--autoplay-error", "0.25", "--seed", "42", "--ad-load-seconds", "0",
                           "--screenshot", "shot.png", "--data-dir", "/tmp/d"},
                          error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->autoplay);
    EXPECT_FLOAT_EQ(cl->autoplayError, 0.25f);
    EXPECT_EQ(cl->seed, 42u);
    ASSERT_TRUE(cl->adLoadSeconds);
    EXPECT_FLOAT_EQ(*cl->adLoadSeconds, 0.0f);
    EXPECT_EQ(cl->screenshot, "shot.png");
    EXPECT_EQ(cl->dataDir, "/tmp/d");
}

TEST(CommandLineTest, BadInputIsRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* errorMentions;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--seed", "1.5"}, "whole number"},
        {{"--autoplay-error", "nan"}, "0 to 10"},
        {{"--autoplay-error", "11"}, "0 to 10"},
        {{"--ad-load-seconds", "-1"}, "0 to 60"},
        {{"--ad-load-seconds", "inf"}, "0 to 60"},
        {{"--ad-load-seconds"}, "needs a value"},
        {{"--fly"}, "unknown flag '--fly'"},
        {{"--window"}, "needs a value"},
        {{"--window", "540"}, "WIDTHxHEIGHT"},
        {{"--window", "540x"}, "WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "WIDTHxHEIGHT"},
        {{"--window", "540x-960"}, "WIDTHxHEIGHT"},
        {{"--window", "99999x960"}, "WIDTHxHEIGHT"},
        {{"--window", "540x960x2"}, "WIDTHxHEIGHT"},
        {{"--safe-area", "1,2"}, "L,T,R,B"},
        {{"--safe-area", "-4"}, "L,T,R,B"},
        {{"--safe-area", "1,2,3,4,5"}, "L,T,R,B"},
        {{"--safe-area", "a,b,c,d"}, "L,T,R,B"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.args[0] << ": " << error;
    }
}

TEST(CommandLineTest, WindowSizeAndSafeArea) {
    std::string error;
    const auto none = parse({}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->window) << "the platform's default size";
    EXPECT_EQ(none->safeArea.top, 0) << "nothing kept clear on a desktop";
    const auto cl = parse({"--window", "540x1170", "--safe-area", "0,66,0,30"}, error);
    ASSERT_TRUE(cl) << error;
    ASSERT_TRUE(cl->window);
    EXPECT_EQ(cl->window->width, 540);
    EXPECT_EQ(cl->window->height, 1170);
    EXPECT_EQ(cl->safeArea.left, 0);
    EXPECT_EQ(cl->safeArea.top, 66);
    EXPECT_EQ(cl->safeArea.right, 0);
    EXPECT_EQ(cl->safeArea.bottom, 30);
    const auto even = parse({"--safe-area", "24"}, error);
    ASSERT_TRUE(even) << error;
    EXPECT_EQ(even->safeArea.left + even->safeArea.top + even->safeArea.right + even->safeArea.bottom, 96)
        << "one value for every edge";
}

TEST(CommandLineTest, VersionIsTheProjectsVersion) {
    std::string error;
    const auto cl = parse({"--version"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->version);
    EXPECT_EQ(CommandLine::versionLine(), std::string("brickloft ") + BRICKLOFT_VERSION + "\n");
}

TEST(CommandLineTest, UsageListsEveryFlag) {
    const std::string usage = CommandLine::usage();
    for (const char* flag :
         {"--headless", "--frames", "--seed", "--autoplay", "--autoplay-error", "--ad-load-seconds",
          "--screenshot", "--data-dir", "--window", "--safe-area", "--version", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

} // namespace
