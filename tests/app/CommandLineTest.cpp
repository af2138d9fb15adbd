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
        {{"--frames"}, "--frames needs a value"}, {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},     {{"--seed", "1.5"}, "whole number"},
        {{"--autoplay-error", "nan"}, "0 to 10"}, {{"--autoplay-error", "11"}, "0 to 10"},
        {{"--ad-load-seconds", "-1"}, "0 to 60"}, {{"--ad-load-seconds", "inf"}, "0 to 60"},
        {{"--ad-load-seconds"}, "needs a value"}, {{"--fly"}, "unknown flag '--fly'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.args[0] << ": " << error;
    }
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
    for (const char* flag : {"--headless", "--frames", "--seed", "--autoplay", "--autoplay-error",
                             "--ad-load-seconds", "--screenshot", "--data-dir", "--version", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

} // namespace
