// The local event log: one JSON object per line, collection switch, name rules, a bounded file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/appservices/JsonLinesAnalytics.h"
#include "engine/runtime/Log.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a directory named after itself, so tests run side by side do not share a log.
// It is removed before the test as well, in case an earlier run was cut short and left files that
// would spoil the line counts.
class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("brickloft_analytics_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Parses without exceptions: a broken line comes back as a discarded value that a test can
    // check for. A raw line break inside a value would split its event in two and show up in the
    // count.
    std::vector<nlohmann::json> lines(const fs::path& file) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }
    fs::path dir;
};

TEST_F(JsonLinesAnalyticsTest, EachEventIsOneJsonLineWithItsParametersAndTheUser) {
    engine::JsonLinesAnalytics a(dir / "analytics.jsonl");
    a.setClock([] { return std::int64_t{1234}; });
    a.setCollectionEnabled(true);
    a.setUserId("player-1");
    a.setUserProperty("sign_up_method", "Google");
    // The text holds quotes and a line break on purpose. Two lines in the file, one for
    // session_start and one for this event, prove that the break was escaped.
    a.logEvent("post_score",
               {{"score", 42.0}, {"level", std::int64_t{3}}, {"mode", std::string("tap \"x\"\n")}});
    const auto got = lines(a.file());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["event"], "session_start") << "the first time collection is switched on";
    const nlohmann::json& e = got[1];
    ASSERT_FALSE(e.is_discarded());
    EXPECT_EQ(e["time_ms"], 1234);
    EXPECT_EQ(e["event"], "post_score");
    EXPECT_EQ(e["params"]["score"], 42.0);
    EXPECT_EQ(e["params"]["level"], 3);
    EXPECT_EQ(e["params"]["mode"], "tap \"x\"\n") << "escaped, on one line";
    EXPECT_EQ(e["user_id"], "player-1");
    EXPECT_EQ(e["user_properties"]["sign_up_method"], "Google");
}

TEST_F(JsonLinesAnalyticsTest, NothingIsRecordedWhileCollectionIsOff) {
    engine::JsonLinesAnalytics a(dir / "analytics.jsonl");
    a.setCollectionEnabled(false);
    a.logEvent("login", {});
    a.setCurrentScreen("Lose", "UILoseMenu");
    EXPECT_FALSE(fs::exists(a.file()));
    a.setCollectionEnabled(true);
    a.logEvent("login", {});
    // The two lines are session_start and the second login. What was logged while collection was
    // off is dropped, not held back for later.
    EXPECT_EQ(lines(a.file()).size(), 2u);
}

TEST_F(JsonLinesAnalyticsTest, BadNamesAreDroppedAndBadTextIsMadeSafe) {
    // Set up before the log object, so that warnings from its constructor would be counted too.
    engine::LogCapture log;
    engine::JsonLinesAnalytics a(dir / "analytics.jsonl");
    a.logEvent("", {});
    a.logEvent("1st", {});
    a.logEvent("has space", {});
    // The last of four refused names: empty, starting with a digit, with a space, and 41 letters
    // long. Each gives one warning, and none of them creates the file.
    a.logEvent(std::string(41, 'a'), {});
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 4u);
    EXPECT_FALSE(fs::exists(a.file()));
    // A bad parameter name costs only that parameter; the event itself is still written.
    a.logEvent("ok",
               {{"bad name", std::int64_t{1}}, {"text", std::string("\xff\xfe") + std::string(300, 'x')}});
    const auto got = lines(a.file());
    ASSERT_EQ(got.size(), 1u);
    ASSERT_FALSE(got[0].is_discarded()) << "invalid UTF-8 is replaced, the line stays JSON";
    EXPECT_FALSE(got[0]["params"].contains("bad name"));
    // Replacing an invalid byte with U+FFFD turns one byte into three in UTF-8, so a value cut to
    // the limit may grow up to three times.
    EXPECT_LE(got[0]["params"]["text"].get<std::string>().size(),
              3u * engine::JsonLinesAnalytics::kMaxValueBytes);
}

TEST_F(JsonLinesAnalyticsTest, TheFileIsRotatedAtItsCapSoAtMostTwoCapsAreKept) {
    engine::JsonLinesAnalytics a(dir / "analytics.jsonl", 2000);
    // Even at 40 bytes a line, 200 events need 8000 bytes against a cap of 2000, so the file is
    // rotated several times, not just once.
    for (int i = 0; i < 200; ++i)
        a.logEvent("progress", {{"percent", static_cast<double>(i)}});
    // Counts every event written, including those in files that later rotations replaced.
    EXPECT_EQ(a.eventsWritten(), 200u);
    EXPECT_LE(fs::file_size(a.file()), 2000u);
    fs::path older = a.file();
    // Appends to the file name itself, giving analytics.jsonl.1; the / operator would add a path
    // component instead.
    older += ".1";
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(older), 2000u);
    const auto last = lines(a.file());
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back()["params"]["percent"], 199.0) << "the newest events are in the current file";
    // Only the current file and one older one are left, however many rotations there were.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(JsonLinesAnalyticsTest, AnUnwritableLogWarnsOnceAndPlayGoesOn) {
    // The temporary stream creates a plain file under the directory's name and closes it at once,
    // so the log cannot make its directory there.
    std::ofstream(dir.string()) << "a file where the directory should be";
    engine::LogCapture log;
    engine::JsonLinesAnalytics a(dir / "analytics.jsonl");
    a.logEvent("login", {});
    a.logEvent("login", {});
    EXPECT_EQ(a.eventsWritten(), 0u);
    // Two events failed but only the first problem is reported, so a broken log does not warn on
    // every event.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
    fs::remove(dir);
}

} // namespace
