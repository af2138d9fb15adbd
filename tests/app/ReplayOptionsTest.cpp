// The flags that change play, written into a replay's header and read back as the command line had them.
#include <gtest/gtest.h>

#include <string>

#include "ReplayOptions.h"
#include "engine/replay/ReplayFile.h"

namespace {

// Sends one command line through the whole round trip: parse, ReplayOptions::of into the file,
// ReplayOptions::apply onto a fresh CommandLine. Seed and frames have fields of their own in
// ReplayFile, so they are copied by hand.
TEST(ReplayOptions, ThePlayFlagsComeBackAsTheyWereGiven) {
    std::string error;
    const auto given = CommandLine::parse(
        {"--headless", "--autoplay", "--autoplay-error", "0.35", "--autoplay-patient", "--ad-load-seconds",
         "0.25", "--remote-config", "file:///tmp/c.json", "--safe-area", "1,22,3,44", "--promo-url",
         "http://127.0.0.1:8000", "--installed-apps", "com.a.b,com.c.d", "--seed", "77", "--frames", "900"},
        error);
    ASSERT_TRUE(given) << error;
    engine::ReplayFile file;
    file.seed = given->seed;
    file.frames = given->frames;
    file.options = ReplayOptions::of(*given);

    CommandLine replayed;
    ASSERT_TRUE(ReplayOptions::apply(file, replayed, error)) << error;
    EXPECT_EQ(replayed.seed, 77u);
    EXPECT_EQ(replayed.frames, 900u);
    EXPECT_TRUE(replayed.autoplay);
    // Compared with the parsed value, not a literal: 0.35 has no exact binary form, so the text in
    // the file must carry enough digits to give the same number back. 0.25 below is exact.
    EXPECT_EQ(replayed.autoplayError, given->autoplayError);
    EXPECT_TRUE(replayed.autoplayPatient);
    ASSERT_TRUE(replayed.adLoadSeconds);
    EXPECT_EQ(*replayed.adLoadSeconds, 0.25f);
    EXPECT_EQ(replayed.remoteConfig, "file:///tmp/c.json");
    // Of "1,22,3,44" the second number is the top inset and the fourth the bottom one.
    EXPECT_EQ(replayed.safeArea.top, 22);
    EXPECT_EQ(replayed.safeArea.bottom, 44);
    EXPECT_EQ(replayed.promoUrl, "http://127.0.0.1:8000");
    EXPECT_EQ(replayed.installedApps, (std::vector<std::string>{"com.a.b", "com.c.d"}));

    // The defaults come back as defaults.
    file.options = ReplayOptions::of(CommandLine{});
    // Starts from values that are not the defaults, so the checks below pass only if apply resets
    // each of them; a fresh CommandLine would look right even if apply left it alone.
    CommandLine plain;
    plain.adLoadSeconds = 3.0f;
    plain.remoteConfig = "http://x";
    plain.promoUrl = "http://y";
    plain.installedApps = {"com.a.b"};
    ASSERT_TRUE(ReplayOptions::apply(file, plain, error)) << error;
    EXPECT_FALSE(plain.adLoadSeconds);
    EXPECT_TRUE(plain.remoteConfig.empty());
    EXPECT_TRUE(plain.promoUrl.empty());
    EXPECT_TRUE(plain.installedApps.empty());
    EXPECT_FALSE(plain.autoplay);
}

TEST(ReplayOptions, AnOptionThisBuildDoesNotKnowOrABadValueIsRefused) {
    const struct {
        const char* name;
        const char* value;
        const char* errorMentions;
    } cases[] = {
        {"warp", "9", "the option 'warp' is not one this build knows"},
        {"autoplay", "yes", "the option autoplay has a bad value 'yes'"},
        {"autoplay-error", "11", "bad value"},
        {"ad-load-seconds", "nan", "bad value"},
        {"safe-area", "1,2", "bad value"},
        {"promo-url", "ftp://x", "bad value"},
    };
    // One option per file, so the refusal can come only from that row: an unknown name, or a known
    // name with a value out of form or range.
    for (const auto& c : cases) {
        engine::ReplayFile file;
        file.build = "9.9.9";
        file.options = {{c.name, c.value}};
        CommandLine options;
        std::string error;
        EXPECT_FALSE(ReplayOptions::apply(file, options, error)) << c.name;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayOptions, EveryKeptFlagReadsBackWhatItWrote) {
    std::string error;
    const auto given = CommandLine::parse({"--autoplay", "--autoplay-error", "0.125", "--safe-area", "3",
                                           "--server", "http://127.0.0.1:9/", "--installed-apps", "a.b"},
                                          error);
    ASSERT_TRUE(given) << error;
    // The null entry stands for a second pass over a default CommandLine, so the values written
    // for unset flags are read back as well.
    for (const CommandLine* options : {&*given, static_cast<const CommandLine*>(nullptr)}) {
        const CommandLine plain;
        const CommandLine& from = options ? *options : plain;
        for (const CommandLine::Flag& flag : CommandLine::Flags()) {
            if (!flag.toReplay) continue;
            ASSERT_TRUE(flag.fromReplay) << flag.name << " is written but never read";
            const std::string written = flag.toReplay(from);
            // An option takes one space-separated line in the file, as in "option warp 9", so a
            // blank or line break inside the value would split it.
            EXPECT_EQ(written.find_first_of(" \n"), std::string::npos) << flag.name << ": one word";
            CommandLine back;
            ASSERT_TRUE(flag.fromReplay(back, written)) << flag.name << " '" << written << "'";
            // Written, read and written again: comparing the two texts covers flags of any type
            // without naming their fields.
            EXPECT_EQ(flag.toReplay(back), written) << flag.name;
        }
    }
}

} // namespace
