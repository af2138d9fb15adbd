// Web requests over curl against a loopback server: answers, refusals, limits, redirects, cancelling.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "WebTestWait.h"
#include "engine/host/App.h"
#include "engine/net/CurlWebRequests.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/runtime/Backend.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "support/LoopbackServer.h"

using engine::WebRequestOptions;
using engine::WebResponse;
using engine::WebResult;

namespace {

class CurlWebRequestsTest : public ::testing::Test {
protected:
    /// Runs one GET to its end and returns what the callback was given.
    std::optional<WebResponse> fetch(WebRequestOptions options) {
        std::optional<WebResponse> got;
        // The handle is not read again but has to stay alive until the answer comes, because
        // destroying it cancels the request. The callback writes to a local, which outlives the
        // handle.
        engine::WebRequest request = web.get(options, [&got](const WebResponse& r) { got = r; });
        webtest::pollUntil(web, [&got] { return got.has_value(); });
        // Empty if no answer came while polling, so the tests assert that there is one before they
        // read it.
        return got;
    }
    std::optional<WebResponse> fetch(const std::string& url) {
        WebRequestOptions options;
        options.url = url;
        return fetch(options);
    }

    // Declared before the client and so destroyed after it: transfers still open at the end of a
    // test are dropped while the server exists.
    test::LoopbackServer server;
    engine::CurlWebRequests web;
};

TEST_F(CurlWebRequestsTest, AnAnswerArrivesAsTextAndBytesWithItsStatus) {
    server.text("/doc", "{\"a\":1}");
    const auto r = fetch(server.url("/doc"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Success);
    EXPECT_EQ(r->status, 200);
    EXPECT_TRUE(r->error.empty()) << r->error;
    EXPECT_EQ(r->text(), "{\"a\":1}");
    // The text {"a":1} has seven characters, which arrive as seven bytes.
    EXPECT_EQ(r->bytes.size(), 7u);
    // Once its answer has been delivered, a transfer no longer counts as active.
    EXPECT_EQ(web.active(), 0u);
}

TEST_F(CurlWebRequestsTest, AnErrorStatusFailsWithItsStatusAndBody) {
    server.text("/missing", "gone", 404, "text/plain");
    const auto r = fetch(server.url("/missing"));
    ASSERT_TRUE(r);
    // The exchange itself went through, but an error status still makes the result Failed; the
    // status tells this apart from a request that reached no server.
    EXPECT_EQ(r->result, WebResult::Failed);
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->error, "HTTP status 404");
}

TEST_F(CurlWebRequestsTest, NothingListeningFailsWithCurlsReason) {
    WebRequestOptions options;
    options.url = "http://127.0.0.1:1/nothing"; // port 1: nothing listens there
    const auto r = fetch(options);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Failed);
    // The wording is curl's own and may differ, so the test asks only that there is a reason.
    EXPECT_FALSE(r->error.empty());
}

struct RefusedCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* url;
};

class RefusedAddress : public CurlWebRequestsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAddress, IsAnsweredAtTheNextPollAsFailedWithoutAnyTransfer) {
    bool called = false;
    WebResponse got;
    WebRequestOptions options;
    options.url = GetParam().url;
    engine::WebRequest request = web.get(options, [&](const WebResponse& r) {
        called = true;
        got = r;
    });
    // While get() is running the caller does not yet hold the handle, so even an immediate refusal
    // has to wait for a poll.
    EXPECT_FALSE(called) << "never from inside get()";
    // One poll is enough and no waiting is needed, since the address is refused without a
    // transfer.
    web.poll();
    ASSERT_TRUE(called);
    EXPECT_EQ(got.result, WebResult::Failed);
    EXPECT_FALSE(got.error.empty());
    // Zero stands for no HTTP answer at all.
    EXPECT_EQ(got.status, 0);
}

// The options leave allowFile at its default, which is why the file address is refused here and
// read in the next test. The newline row would add a header line of its own if its text went into
// a request unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedAddress,
    ::testing::Values(RefusedCase{"Ftp", "ftp://127.0.0.1/file"},
                      RefusedCase{"FileNotAllowed", "file:///etc/hostname"},
                      RefusedCase{"Javascript", "javascript:alert(1)"},
                      RefusedCase{"Relative", "/just/a/path"}, RefusedCase{"Spaces", "http://127.0.0.1/a b"},
                      RefusedCase{"Newline", "http://127.0.0.1/a\r\nHost: evil"}, RefusedCase{"Empty", ""}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(CurlWebRequestsTest, ALocalFileIsReadWhereTheCallerAllowsIt) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "brickloft_web_file.json";
    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before the request reads it.
    std::ofstream(file) << "{\"k\":2}";
    WebRequestOptions options;
    options.url = "file://" + file.string();
    options.allowFile = true;
    const auto r = fetch(options);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Success) << r->error;
    EXPECT_EQ(r->text(), "{\"k\":2}");
    std::filesystem::remove(file);
}

// Only a regular file is read: a FIFO (which would wait for a writer), a device (which may never
// end), a folder or a file over the limit fails at once, and the poll never waits on any of them.
struct LocalCase {
    const char* name;
    std::string url;
    bool ok;
};

TEST_F(CurlWebRequestsTest, OnlyRegularFilesAreReadAndNothingBlocks) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "brickloft_local_reads";
    // Clears what an interrupted run may have left behind; mkfifo() fails if its path already
    // exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    // 64 bytes, twice the limit of 32 set in the loop below.
    std::ofstream(dir / "big.json") << std::string(64, 'x');
    // A space and a percent sign must be escaped in the address, as %20 and %25, so this file is
    // found only if the path is unescaped before it is opened.
    std::ofstream(dir / "a b%.json") << "{}";
    // The host part may be empty or localhost, and another name fails even though the path behind
    // it exists. In the last row %00 decodes to a zero byte, which would end the path early in a C
    // call.
    const LocalCase cases[] = {
        {"Regular, escaped", "file://" + dir.string() + "/a%20b%25.json", true},
        {"Localhost", "file://localhost" + dir.string() + "/a%20b%25.json", true},
        {"Fifo", "file://" + (dir / "pipe").string(), false},
        {"Device", "file:///dev/zero", false},
        {"Folder", "file://" + dir.string(), false},
        {"Missing", "file://" + dir.string() + "/none", false},
        {"TooLarge", "file://" + dir.string() + "/big.json", false},
        {"OtherHost", "file://example.org" + dir.string() + "/a%20b%25.json", false},
        {"Nul", "file://" + dir.string() + "/a%00b", false},
    };
    for (const LocalCase& c : cases) {
        WebRequestOptions options;
        options.url = c.url;
        options.allowFile = true;
        options.maxBytes = 32;
        // Measured around the whole fetch, so time spent inside a poll counts as well as time
        // between polls.
        const auto start = std::chrono::steady_clock::now();
        const auto r = fetch(options);
        ASSERT_TRUE(r) << c.name << ": no answer";
        EXPECT_EQ(r->result == WebResult::Success, c.ok) << c.name << ": " << r->error;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
        if (c.ok) {
            EXPECT_EQ(r->text(), "{}") << c.name;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(CurlWebRequestsTest, ATransferPastItsTotalTimeFails) {
    server.slow("/slow", 5.0f);
    WebRequestOptions options;
    options.url = server.url("/slow");
    // The server answers after 5 seconds and the limit is 0.3. The bound of 4 seconds below lies
    // under the server's delay, so meeting it shows that the client stopped by itself.
    options.totalTimeoutSeconds = 0.3f;
    const auto began = std::chrono::steady_clock::now();
    const auto r = fetch(options);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Failed);
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_NE(r->error.find("imed out"), std::string::npos) << r->error;
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4)) << "stopped at the limit";
}

TEST_F(CurlWebRequestsTest, ADeclaredBodyOverTheCapFailsAndKeepsNothing) {
    server.text("/big", std::string(5000, 'a'), 200, "text/plain");
    WebRequestOptions options;
    options.url = server.url("/big");
    options.maxBytes = 1000;
    const auto r = fetch(options);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Failed);
    // The message names the cap of 1000, not the 5000 bytes that the server declared.
    EXPECT_EQ(r->error, "response larger than 1000 bytes");
    EXPECT_TRUE(r->bytes.empty());
}

TEST_F(CurlWebRequestsTest, AnUndeclaredBodyIsCountedWhileItArrivesAndStoppedPastTheCap) {
    // One mebibyte, over a hundred times the cap, with no length given beforehand: the client can
    // find out only by counting what arrives.
    server.chunked("/stream", 1u << 20);
    WebRequestOptions options;
    options.url = server.url("/stream");
    options.maxBytes = 10000;
    const auto r = fetch(options);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Failed);
    EXPECT_EQ(r->error, "response larger than 10000 bytes");
    // What came in before the stop is thrown away, so a caller never sees a partial body.
    EXPECT_TRUE(r->bytes.empty());
}

TEST_F(CurlWebRequestsTest, AnUndeclaredBodyUnderTheCapArrivesWhole) {
    server.chunked("/stream", 9000);
    WebRequestOptions options;
    options.url = server.url("/stream");
    options.maxBytes = 10000;
    const auto r = fetch(options);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Success) << r->error;
    EXPECT_EQ(r->bytes.size(), 9000u);
}

/// At the cap exactly a body still arrives, one byte more does not, whether the server declared the
/// length or sent the body in chunks.
TEST_F(CurlWebRequestsTest, ABodyOfExactlyTheCapArrivesAndOneByteMoreDoesNot) {
    // Three sizes around the cap, for both ways of sending, make six requests. A comparison that
    // is off by one in either way of counting fails at 10000 or 10001.
    for (const bool chunked : {false, true})
        for (const std::size_t size : {std::size_t{9999}, std::size_t{10000}, std::size_t{10001}}) {
            // The path carries both the kind and the size, so each pass has a route of its own on
            // the shared server.
            const std::string path = (chunked ? "/chunked" : "/declared") + std::to_string(size);
            if (chunked)
                server.chunked(path, size);
            else
                server.text(path, std::string(size, 'x'));
            WebRequestOptions options;
            options.url = server.url(path);
            options.maxBytes = 10000;
            const auto r = fetch(options);
            ASSERT_TRUE(r) << path;
            if (size <= 10000) {
                EXPECT_EQ(r->result, WebResult::Success) << path << ": " << r->error;
                EXPECT_EQ(r->bytes.size(), size) << path;
            } else {
                EXPECT_EQ(r->result, WebResult::Failed) << path;
                EXPECT_EQ(r->error, "response larger than 10000 bytes") << path;
                EXPECT_TRUE(r->bytes.empty()) << path;
            }
        }
}

TEST_F(CurlWebRequestsTest, RedirectsAreFollowedToHttpOnlyAndOnlyAFewTimes) {
    server.text("/final", "here");
    server.redirect("/hop", server.url("/final"));
    auto r = fetch(server.url("/hop"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Success) << r->error;
    EXPECT_EQ(r->text(), "here");

    // The client must refuse this from the scheme of the new address; the server's own answer is
    // an ordinary redirect.
    server.redirect("/to-file", "file:///etc/passwd");
    r = fetch(server.url("/to-file"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Failed) << "a redirect never leads to a local file";
    EXPECT_TRUE(r->bytes.empty());

    WebRequestOptions fileAllowed;
    fileAllowed.url = server.url("/to-file");
    // The permission covers the address the caller gave, not one that a server picks afterwards.
    fileAllowed.allowFile = true;
    r = fetch(fileAllowed);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Failed) << "not even where the first address may be a file";

    server.redirect("/to-ftp", "ftp://127.0.0.1/x");
    r = fetch(server.url("/to-ftp"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Failed);

    // Builds a chain in which /loop0 leads to /loop1 and so on, until /loop4 leads to /loop5: five
    // redirects before the page with the text.
    for (int i = 0; i < 5; ++i)
        server.redirect("/loop" + std::to_string(i), server.url("/loop" + std::to_string(i + 1)));
    server.text("/loop5", "end");
    r = fetch(server.url("/loop0"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, WebResult::Failed) << "five hops are more than three";
    // No hit on the last page shows that the client gave up along the way and did not fail at the
    // end.
    EXPECT_EQ(server.hits("/loop5"), 0);
}

/// Something that wants an answer and keeps the request as a member.
struct Owner {
    // Held by value, so destroying the owner destroys the handle and with it cancels the request.
    engine::WebRequest request;
    int answers = 0;
};

TEST_F(CurlWebRequestsTest, ARequestWhoseOwnerIsDestroyedIsCancelledAndNeverDelivered) {
    server.slow("/slow", 0.2f);
    int delivered = 0;
    {
        auto owner = std::make_unique<Owner>();
        // The callback needs a pointer that the reset() below does not clear; the object behind it
        // is gone from then on.
        Owner* raw = owner.get();
        WebRequestOptions options;
        options.url = server.url("/slow");
        owner->request = web.get(options, [raw, &delivered](const WebResponse&) {
            ++raw->answers; // would touch freed memory if it ever ran
            ++delivered;
        });
        // This poll and the count after it make sure that what gets cancelled is a request the
        // client already holds as active.
        web.poll();
        EXPECT_EQ(web.active(), 1u);
        owner.reset();
    }
    webtest::pollUntil(web, [this] { return web.active() == 0; });
    EXPECT_EQ(web.active(), 0u) << "the transfer is dropped at the next poll";
    // Longer than the server's delay of 0.2 seconds, so a late answer would have come in by the
    // last poll and been counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    web.poll();
    EXPECT_EQ(delivered, 0);
}

TEST_F(CurlWebRequestsTest, AnOwnerDestroyedByAnotherCallbackOfTheSamePollHearsNothing) {
    server.text("/a", "a");
    server.text("/b", "b");
    Owner first;
    // Held by pointer so that the first callback can destroy it while a poll is handing out
    // answers.
    auto second = std::make_unique<Owner>();
    Owner* secondRaw = second.get();
    std::vector<std::string> heard;
    WebRequestOptions a;
    a.url = server.url("/a");
    WebRequestOptions b;
    b.url = server.url("/b");
    first.request = web.get(a, [&](const WebResponse&) {
        heard.push_back("first");
        // Takes the second handle away in the middle of a delivery. Its answer may already have
        // been read by then, so the client must check for cancellation just before each callback,
        // not once per poll.
        second.reset();
    });
    second->request = web.get(b, [&heard, secondRaw](const WebResponse&) {
        ++secondRaw->answers; // freed memory if it ran after its owner went
        heard.push_back("second");
    });
    // Both answers are usually read by one poll after this pause.
    web.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    webtest::pollUntil(web, [&] { return web.active() == 0; });
    ASSERT_FALSE(heard.empty());
    // The order of the two answers is not fixed. If the second comes first, both may rightly be
    // heard, so the check applies only when the first one led.
    if (heard.front() == "first") {
        EXPECT_EQ(heard.size(), 1u) << "the second owner was gone";
    }
}

TEST_F(CurlWebRequestsTest, ACallbackMayStartTheNextRequest) {
    server.text("/one", "1");
    server.text("/two", "2");
    // Declared outside the callback: a handle local to it would be destroyed on return and cancel
    // the second request at once.
    engine::WebRequest next;
    std::string seen;
    WebRequestOptions one;
    one.url = server.url("/one");
    engine::WebRequest first = web.get(one, [&](const WebResponse& r) {
        seen += std::string(r.text());
        WebRequestOptions two;
        two.url = server.url("/two");
        // Runs while a poll is still delivering the first answer, so get() must be able to add a
        // transfer at that point.
        next = web.get(two, [&](const WebResponse& r2) { seen += std::string(r2.text()); });
    });
    // Each body is one character, so a length of two means that both have arrived, and "12" also
    // shows their order.
    webtest::pollUntil(web, [&] { return seen.size() == 2; });
    EXPECT_EQ(seen, "12");
}

TEST_F(CurlWebRequestsTest, ShuttingTheServiceDownCancelsWhatRuns) {
    server.slow("/slow", 0.5f);
    // Declared outside the inner scope so that it outlives the service; its state must stay
    // readable after the service is gone.
    engine::WebRequest request;
    bool heard = false;
    {
        engine::CurlWebRequests local;
        WebRequestOptions options;
        options.url = server.url("/slow");
        request = local.get(options, [&heard](const WebResponse&) { heard = true; });
        // Gets the transfer going, so that the service is destroyed with the request unfinished.
        local.poll();
    }
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.response().result, WebResult::Cancelled);
    // The cancelled result is seen through the handle alone; the callback does not run for it.
    EXPECT_FALSE(heard);
}

/// Waits for a download in a routine, as the game's download components do.
struct Downloader : engine::Behaviour<Downloader> {
    // The test fills this and the address in between addComponent() and the first tick, since
    // run() uses both as soon as it starts.
    engine::WebRequests* web = nullptr;
    std::string url;
    std::string body;
    int framesWaited = 0;
    bool finished = false;
    engine::WebRequest request;

    void start() override { startCoroutine(run()); }
    engine::Routine run() {
        WebRequestOptions options;
        options.url = url;
        // No callback is given: the routine waits on the handle and reads the response from it. As
        // a member, the handle also goes when the component does.
        request = web->get(options);
        // Gives control back to the frame loop until the request has finished, so the response
        // below is complete when it is read.
        co_await request;
        body = std::string(request.response().text());
        finished = true;
    }
    void update() override {
        // Counts the frames that went by during the download; had the wait blocked the loop, none
        // would be counted.
        if (!finished) ++framesWaited;
    }
};

TEST_F(CurlWebRequestsTest, ARoutineAwaitsTheRequestAndResumesOnceItHasFinished) {
    server.text("/doc", "routine body");
    engine::World world;
    engine::HeadlessBackend backend;
    engine::App app(world, backend);
    engine::WebRequestSystem system(web);
    // The test never polls the client itself, so the transfer advances only through this system as
    // the app ticks.
    app.addSystem(&system);
    auto* d = world.createNode("Downloader")->addComponent<Downloader>();
    d->web = &web;
    d->url = server.url("/doc");
    // A limit on the wait, so that a routine which never resumes fails the assertion below and
    // does not hang the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d->finished && std::chrono::steady_clock::now() < until) {
        app.tick();
        // Leaves the server time to answer between frames instead of spinning through them.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(d->finished);
    EXPECT_EQ(d->body, "routine body");
    EXPECT_GE(d->framesWaited, 1) << "no frame blocked on the transfer";
}

} // namespace
