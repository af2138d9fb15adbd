// The log's off switch silences the chatter, never what the player has to hear.
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Both tests switch the log off and check which lines still get through, once via a LogCapture and
// once via the raw stderr text. The switch is static and outlives a test, so TearDown turns it
// back on; otherwise later tests would run with the log off.
class LogSwitchTest : public testing::Test {
protected:
    void TearDown() override { Log::setEnabled(true); }
};

TEST_F(LogSwitchTest, PlayerLinesPassTheOffSwitchAndDiagnosticsDoNot) {
    LogCapture log;
    Log::setEnabled(false);
    Log::warning("physics: chatter");
    Log::playerWarning("prefs: cannot use the save file");
    Log::playerError("--screenshot: cannot write x.png");
    Log::playerInfo("prefs: writing works again");
    // Four lines go in and three are kept, since the plain warning is dropped. The count must hold
    // before the per-line checks mean much, hence ASSERT.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "save file"));
    EXPECT_TRUE(log.playerHeard(LogLevel::Error, "x.png"));
    EXPECT_TRUE(log.playerHeard(LogLevel::Info, "works again"));
    EXPECT_FALSE(log.playerHeard(LogLevel::Warning, "chatter"));
}

TEST_F(LogSwitchTest, PlayerLinesReachStderrWithTheLogOff) {
    Log::setEnabled(false);
    testing::internal::CaptureStderr();
    Log::warning("physics: chatter");
    Log::playerWarning("prefs: the save file is read-only");
    const std::string err = testing::internal::GetCapturedStderr();
    // An exact match checks the level prefix, the single newline and the absence of the dropped
    // line at once.
    EXPECT_EQ(err, "warning: prefs: the save file is read-only\n");
}

} // namespace
} // namespace engine
