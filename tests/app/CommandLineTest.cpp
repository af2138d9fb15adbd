// Command-line flags: what each accepts, and a clear error for everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Passes arguments to CommandLine::parse, which returns either the settings or nothing, with the
// reason in error. Accepted input is checked field by field, and refused input by a piece of its
// message, so changing the wording of an error can break a test here. Parsing leaves the
// configuration and promotion addresses as given; takeServicesFromServer is a separate step,
// called after a successful parse, that fills them from the server. Flags that were not given must
// stay distinguishable from flags given the value 0.
std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error) {
    return CommandLine::parse(args, error);
}

// The limit of 600 applies when --headless comes without --frames; a count given explicitly
// replaces it. Without --headless the value is 0, meaning no limit.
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

// Two command lines are needed, because --record and --replay exclude each other and a replay also
// refuses --seed and --autoplay. The second one shows that --headless and --screenshot remain
// allowed with a replay.
TEST(CommandLineTest, EveryFlagWithItsValue) {
    std::string error;
    const auto cl = parse({"--autoplay", "--autoplay-error", "0.25", "--seed", "42", "--ad-load-seconds", "0",
                           "--screenshot", "shot.png", "--data-dir", "/tmp/d", "--record", "s.replay"},
                          error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->autoplay);
    EXPECT_FLOAT_EQ(cl->autoplayError, 0.25f);
    EXPECT_EQ(cl->seed, 42u);
    // Zero seconds is a real setting, so the optional must hold a value; without the flag it is
    // empty.
    ASSERT_TRUE(cl->adLoadSeconds);
    EXPECT_FLOAT_EQ(*cl->adLoadSeconds, 0.0f);
    EXPECT_EQ(cl->screenshot, "shot.png");
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->record, "s.replay");
    const auto replay = parse({"--headless", "--replay", "s.replay", "--screenshot", "x.png"}, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->replay, "s.replay");
}

TEST(CommandLineTest, BadInputIsRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        // A piece of the message that must appear in it, not the whole text.
        const char* errorMentions;
    };
    // The rows pin down which reason is given as well as the refusal. Numbers must fill the whole
    // text, so a leading space or a 0x prefix is no whole number. 18446744073709551615 is the
    // largest 64-bit unsigned value, and the seed one above it must be reported as too large, not
    // wrap to 0. 1e39 does not fit a float nor 1e999 a double, and both count as too large, while
    // nan and inf are not accepted as numbers. Conflicts with --replay are tried with the flags in
    // either order.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number from 0 to"},
        {{"--frames", " 5"}, "whole number"},
        {{"--frames", "0x10"}, "whole number"},
        {{"--frames", "-3"}, "'-3' is too small (at least 0)"},
        {{"--frames", "99999999999999999999999"}, "is too large (at most 18446744073709551615)"},
        {{"--seed", "1.5"}, "whole number"},
        {{"--seed", "18446744073709551616"}, "too large"},
        {{"--autoplay-error", "nan"}, "needs a number from 0 to 10"},
        {{"--autoplay-error", "11"}, "'11' is too large (at most 10)"},
        {{"--autoplay-error", "1e39"}, "too large"},
        {{"--ad-load-seconds", "-1"}, "'-1' is too small (at least 0)"},
        {{"--ad-load-seconds", "inf"}, "needs a number from 0 to 60"},
        {{"--ad-load-seconds", "1e999"}, "too large (at most 60)"},
        {{"--ad-load-seconds"}, "needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a folder, got an empty value"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--fly"}, "unknown flag '--fly'"},
        {{"--remote-config"}, "needs a value"},
        {{"--remote-config", "ftp://h/c.json"}, "http, https or file"},
        {{"--remote-config", "config.json"}, "http, https or file"},
        {{"--promo-url"}, "needs a value"},
        {{"--promo-url", "file:///srv/promo"}, "http or https"},
        {{"--promo-url", "http://127.0.0.1:8000/?x=1"}, "without query"},
        {{"--installed-apps"}, "needs a value"},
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
        {{"--record"}, "--record needs a value"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--record", "a.replay", "--replay", "b.replay"}, "do not go together"},
        // A replay brings the flags that change play itself.
        {{"--replay", "a.replay", "--seed", "3"}, "--seed cannot be given with --replay"},
        {{"--autoplay", "--replay", "a.replay"}, "--autoplay cannot be given with --replay"},
        {{"--replay", "a.replay", "--frames", "9"}, "--frames cannot be given with --replay"},
        {{"--replay", "a.replay", "--remote-config", "file:///c.json"}, "--remote-config cannot be given"},
        {{"--replay", "a.replay", "--window", "540x960"}, "--window cannot be given with --replay"},
        {{"--safe-area", "4", "--replay", "a.replay"}, "--safe-area cannot be given with --replay"},
        {{"--replay", "a.replay", "--promo-url", "http://h"}, "--promo-url cannot be given with --replay"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so that a message left from the row before cannot satisfy
        // the search.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        // Every row has at least one argument, but some have no second, hence the size check in
        // the output.
        EXPECT_NE(error.find(c.errorMentions), std::string::npos)
            << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "") << ": " << error;
    }
}

// The order is left, top, right, bottom. Top and bottom get different values, so a mix-up of the
// two would show. A single value applies to each edge: 24 on four edges adds up to 96.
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

// The accepted schemes are https, http and file, and the address is stored exactly as written.
// Other schemes and bare file names are covered by the table of refusals.
TEST(CommandLineTest, RemoteConfigurationComesFromAWebAddressOrALocalFile) {
    std::string error;
    EXPECT_TRUE(parse({}, error)->remoteConfig.empty()) << "none by default";
    for (const char* url : {"https://example.com/brickloft.json", "http://127.0.0.1:8080/c.json",
                            "file:///home/me/brickloft.json"}) {
        const auto cl = parse({"--remote-config", url}, error);
        ASSERT_TRUE(cl) << url << ": " << error;
        EXPECT_EQ(cl->remoteConfig, url);
    }
}

// The list is split at commas, spaces around a name are removed and blank entries are dropped, so
// the three parts given here leave two names.
TEST(CommandLineTest, ThePromotionHostAndTheInstalledAppsAreSettings) {
    std::string error;
    const auto none = parse({}, error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->promoUrl.empty()) << "no promotion host by default";
    EXPECT_TRUE(none->installedApps.empty());
    const auto cl =
        parse({"--promo-url", "http://127.0.0.1:8000", "--installed-apps", " com.a.b, ,com.c.d "}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->promoUrl, "http://127.0.0.1:8000");
    EXPECT_EQ(cl->installedApps, (std::vector<std::string>{"com.a.b", "com.c.d"}));
}

// An address named by its own flag wins, and the server supplies the other one. The two are
// independent: naming the configuration still takes the promotion from the server, and the
// reverse. Without a server nothing is filled in.
TEST(CommandLineTest, AServerServesTheConfigurationAndThePromotionUnlessOthersAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* remoteConfig;
        const char* promoUrl;
    };
    // The first server address ends in a slash, which must not be doubled when /v1/config or
    // /promo is added.
    const std::vector<Case> cases{
        {{}, "", ""},
        {{"--server", "http://127.0.0.1:8080/"},
         "http://127.0.0.1:8080/v1/config",
         "http://127.0.0.1:8080/promo"},
        {{"--server", "https://s.example", "--remote-config", "file:///etc/brickloft.json"},
         "file:///etc/brickloft.json",
         "https://s.example/promo"},
        {{"--server", "https://s.example", "--promo-url", "https://p.example"},
         "https://s.example/v1/config",
         "https://p.example"},
        {{"--promo-url", "https://p.example"}, "", "https://p.example"},
    };
    for (const Case& k : cases) {
        std::string error;
        auto cl = parse(k.args, error);
        ASSERT_TRUE(cl) << error;
        // Changes the parsed settings in place, so cl cannot be const here.
        cl->takeServicesFromServer();
        EXPECT_EQ(cl->remoteConfig, k.remoteConfig) << ::testing::PrintToString(k.args);
        EXPECT_EQ(cl->promoUrl, k.promoUrl) << ::testing::PrintToString(k.args);
    }
}

// The same text gets the same answer from every numeric flag.
TEST(CommandLineTest, EveryNumericFlagReadsItsValueTheSameWay) {
    // The long value is 1 followed by 400 zeros, beyond both a 64-bit integer and a double, so
    // whole-number and decimal flags alike must report overflow as too large. A trailing space is
    // refused, and 0 is within range for each of the four.
    for (const char* flag : {"--frames", "--seed", "--autoplay-error", "--ad-load-seconds"}) {
        std::string error;
        EXPECT_FALSE(parse({flag, "1" + std::string(400, '0')}, error));
        EXPECT_NE(error.find("too large"), std::string::npos) << flag << ": " << error;
        EXPECT_FALSE(parse({flag, "-5"}, error));
        EXPECT_NE(error.find("too small"), std::string::npos) << flag << ": " << error;
        EXPECT_FALSE(parse({flag, "5 "}, error));
        // Matches both wordings, "needs a number" and "needs a whole number".
        EXPECT_NE(error.find(std::string(flag) + " needs a"), std::string::npos) << flag << ": " << error;
        EXPECT_TRUE(parse({flag, "0"}, error)) << flag << ": " << error;
    }
}

// The explicit 0 must not be taken for a missing flag, or the headless default of 600 would
// replace it.
TEST(CommandLineTest, FramesZeroMeansNoLimit) {
    std::string error;
    const auto cl = parse({"--headless", "--frames", "0"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->frames, 0u);
    EXPECT_NE(CommandLine::usage().find("0: no limit"), std::string::npos);
}

// The version text is a macro from outside this test, so raising the version needs no change here.
// The line includes its closing newline.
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
          "--screenshot", "--data-dir", "--window", "--safe-area", "--remote-config", "--record", "--replay",
          "--promo-url", "--installed-apps", "--version", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

} // namespace
