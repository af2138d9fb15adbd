// The frame's opening stage: handed-over work and finished web requests reach the game only while
// the platform does not hold it.
#include <gtest/gtest.h>

#include "engine/net/ManualWebRequests.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/InboxPump.h"

namespace {

// Checks that handed-over work and finished web requests are held back while the application is
// paused and arrive with the first `beginFrame` after the resume. The pause flag is global, so
// `TearDown` clears it even when a test fails halfway.
struct HeldGame : ::testing::Test {
    void TearDown() override { engine::Application::setPaused(false); }
};

TEST_F(HeldGame, HandedOverWorkWaitsForTheResume) {
    engine::InboxPump pump;
    int ran = 0;
    pump.inbox()->post([&ran] { ++ran; });
    engine::Application::setPaused(true);
    // Must keep the posted work queued: dropping it would leave the count at 0 after the resume.
    pump.beginFrame();
    EXPECT_EQ(ran, 0);
    engine::Application::setPaused(false);
    pump.beginFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(HeldGame, AFinishedRequestIsDeliveredAfterTheResume) {
    engine::ManualWebRequests web;
    engine::WebRequestSystem system(web);
    web.serveText("https://example.com/a", "a");
    bool heard = false;
    engine::WebRequestOptions options;
    options.url = "https://example.com/a";
    engine::WebRequest request = web.get(options, [&heard](const engine::WebResponse&) { heard = true; });
    engine::Application::setPaused(true);
    // The answer is already prepared, so only the pause can hold the callback back.
    system.beginFrame();
    EXPECT_FALSE(heard);
    engine::Application::setPaused(false);
    system.beginFrame();
    EXPECT_TRUE(heard);
}

} // namespace
