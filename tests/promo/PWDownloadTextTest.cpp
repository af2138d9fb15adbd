// The list download: one answer, five attempts at most, limits on size and time.
#include <gtest/gtest.h>

#include <chrono>

#include "PromoTestKit.h"
#include "engine/net/ManualWebRequests.h"
#include "promo/PWDownloadText.h"

namespace {

using PW::PWDownloadText;

/// The downloader on a node of its own, driven by a routine of a host component.
struct Host : engine::Behaviour<Host> {};

// Each test makes its own world, because the host and the web service differ between them; the
// server, a member, outlives that local world.
class DownloadTextTest : public ::testing::Test {
protected:
    // Only starts the download; the caller has to run the frames. The returned pointer belongs to
    // a component of w's world and is good only as long as that lives.
    PWDownloadText* start(promotest::PromoWorld& w, const std::string& url) {
        Host* host = w.h.world.createNode("Host")->addComponent<Host>();
        auto* text = w.h.world.createNode("TextDownloader")->addComponent<PWDownloadText>();
        host->startCoroutine(text->DownLoad(url));
        return text;
    }
    test::LoopbackServer server;
};

TEST_F(DownloadTextTest, AListArrivesAsTextOnTheFirstAttempt) {
    promotest::PromoWorld w(server.url(""));
    server.text("/list.txt", "APPLIST x\n{\n}\n", 200, "text/plain");
    PWDownloadText* text = start(w, server.url("/list.txt"));
    // No frame has run yet: starting the routine is enough to put the download into its waiting
    // state.
    EXPECT_TRUE(text->IsWaiting());
    ASSERT_TRUE(w.runUntil([&] { return !text->IsWaiting(); }));
    EXPECT_TRUE(text->IsSuccess());
    EXPECT_EQ(text->m_text, "APPLIST x\n{\n}\n");
    EXPECT_EQ(server.hits("/list.txt"), 1);
}

TEST_F(DownloadTextTest, EachAttemptIsOneRequestMadeRightAfterTheLast) {
    engine::ManualWebRequests manual;
    engine::WebRequestSystem manualSystem(manual);
    promotest::PromoWorld w("https://promo.test");
    w.platform.web = &manual;
    w.install();
    w.h.app.addSystem(&manualSystem);
    PWDownloadText* text = start(w, "https://promo.test/list.txt");
    for (int i = 0; i < 5; ++i) {
        // The count goes 1, 2, 3, 4, 5. The first request is out before any frame, and each later
        // one appears after the refusal and the two frames at the end of the pass before.
        ASSERT_EQ(manual.requested().size(), static_cast<std::size_t>(i + 1)) << "attempt " << i;
        EXPECT_TRUE(text->IsWaiting());
        engine::WebResponse refused;
        refused.result = engine::WebResult::Failed;
        refused.error = "refused";
        ASSERT_TRUE(manual.respond("https://promo.test/list.txt", refused));
        w.h.frames(2);
    }
    EXPECT_TRUE(text->IsFailed());
    EXPECT_EQ(manual.requested().size(), 5u) << "no sixth attempt";
    // Of the list's limits the world shortens only the time, so the size limit that reaches the
    // request is still the default.
    EXPECT_EQ(manual.lastOptions().maxBytes, PW::CrossPromotionPlatform::ListDefaults().maxBytes);
    EXPECT_FALSE(manual.lastOptions().allowFile);
}

TEST_F(DownloadTextTest, AnOversizeListIsRefusedWithinItsCap) {
    promotest::PromoWorld w(server.url(""));
    server.chunked("/huge.txt", 50u * 1024u * 1024u);
    PWDownloadText* text = start(w, server.url("/huge.txt"));
    ASSERT_TRUE(w.runUntil([&] { return !text->IsWaiting(); }));
    EXPECT_TRUE(text->IsFailed());
    // What had arrived before the refusal is not kept as text.
    EXPECT_TRUE(text->m_text.empty());
}

enum class Trouble { ErrorStatus, NotFound, SlowAnswer, Unreachable };

struct GivingUpCase {
    const char* name;
    Trouble trouble;
    int serverSees; ///< requests the list's server receives; -1: it receives none (nothing there)
};

// gtest finds this through the argument's namespace, so it has to stay beside GivingUpCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const GivingUpCase& c, std::ostream* os) {
    *os << c.name;
}

class GivingUp : public DownloadTextTest, public ::testing::WithParamInterface<GivingUpCase> {};

/// However an attempt fails, the list is asked for five times in all, then the download fails
/// with no text, well within the attempts' time limits.
TEST_P(GivingUp, AfterFiveAttemptsTheDownloadFailsWithNoText) {
    const GivingUpCase& c = GetParam();
    // Port 1 of the loopback: nothing listens there, every connection is refused at once.
    const std::string host = c.trouble == Trouble::Unreachable ? "http://127.0.0.1:1" : server.url("");
    promotest::PromoWorld w(host);
    // Keeps the slow case short: five attempts of 0.3 s take about 1.5 s, far below the 10 s
    // checked at the end.
    w.platform.listRequest.totalTimeoutSeconds = 0.3f;
    w.install();
    if (c.trouble == Trouble::ErrorStatus) server.text("/list.txt", "down", 503, "text/plain");
    if (c.trouble == Trouble::NotFound) server.text("/list.txt", "gone", 404, "text/plain");
    // Far longer than the 0.3 s limit, so each attempt ends by running out of time.
    if (c.trouble == Trouble::SlowAnswer) server.slow("/list.txt", 30.0f);
    const auto began = std::chrono::steady_clock::now();
    PWDownloadText* text = start(w, host + "/list.txt");
    ASSERT_TRUE(w.runUntil([&] { return !text->IsWaiting(); }, 15));
    EXPECT_TRUE(text->IsFailed());
    EXPECT_TRUE(text->m_text.empty());
    // Unreachable has -1: its requests go to port 1 and not to the fixture's server, so there is
    // no count to compare.
    if (c.serverSees >= 0) {
        EXPECT_EQ(server.hits("/list.txt"), c.serverSees);
    }
    EXPECT_EQ(w.web.active(), 0u) << "no attempt left open";
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
}

INSTANTIATE_TEST_SUITE_P(Troubles, GivingUp,
                         ::testing::Values(GivingUpCase{"ErrorStatus", Trouble::ErrorStatus, 5},
                                           GivingUpCase{"NotFound", Trouble::NotFound, 5},
                                           GivingUpCase{"SlowAnswer", Trouble::SlowAnswer, 5},
                                           GivingUpCase{"Unreachable", Trouble::Unreachable, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
