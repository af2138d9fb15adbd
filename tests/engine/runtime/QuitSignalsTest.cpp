// A quit signal ends the loop after the frame instead of killing the process.
#include "engine/runtime/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>

#include "engine/host/App.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Real signals are raised in the test process, and the request they leave behind is read through
// QuitSignals and through the app's loop. The handlers and the request are process-wide, so
// install comes before any raise and uninstall follows each test; a raise without the handler
// could end the test program.
class QuitSignalsTest : public testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        QuitSignals::install();
    }
    void TearDown() override { QuitSignals::uninstall(); }
};

TEST_F(QuitSignalsTest, SigtermEndsAHeadlessRunAfterTheFrame) {
    World world;
    HeadlessBackend backend;
    App app(world, backend);
    EXPECT_EQ(app.run(10), 10u);
    EXPECT_FALSE(QuitSignals::requested());
    std::raise(SIGTERM);
    EXPECT_TRUE(QuitSignals::requested());
    EXPECT_STREQ(QuitSignals::signalName(), "SIGTERM");
    // The 0 does not mean zero frames: one frame still runs, and with the 10 before it framesRun
    // reaches 11.
    EXPECT_EQ(app.run(0), 1u) << "the frame that saw the signal runs to its end, then the loop stops";
    EXPECT_EQ(app.framesRun(), 11u);
}

TEST_F(QuitSignalsTest, CtrlCCountsTooAndASecondSignalIsLeftToTheSystem) {
    std::raise(SIGINT);
    EXPECT_EQ(QuitSignals::signalNumber(), SIGINT);
    struct sigaction now {};
    // A null new action makes sigaction only read the current handler, leaving it as it was.
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "a shutdown that hangs can still be interrupted";
}

TEST_F(QuitSignalsTest, UninstallForgetsTheRequest) {
    std::raise(SIGTERM);
    // TearDown uninstalls again, so a second call has to be harmless.
    QuitSignals::uninstall();
    EXPECT_FALSE(QuitSignals::requested());
    EXPECT_FALSE(QuitSignals::installed());
    HeadlessBackend backend;
    EXPECT_TRUE(backend.pollEvents());
}

} // namespace
} // namespace engine
