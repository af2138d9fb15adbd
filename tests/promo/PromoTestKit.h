// The cross-promotion under test: a headless world polling real web requests, a scratch picture
// cache, a loopback server that serves the sample promotion folder, and the platform installed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "../engine/ui/UiTestKit.h"
#include "engine/net/CurlWebRequests.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/platform/ListedInstalledApps.h"
#include "promo/PWCrossPromotionHandler.h"
#include "services/ServicesPlatform.h"
#include "support/LoopbackServer.h"

namespace promotest {

/// The folder the README points a static web server at.
inline std::filesystem::path sampleFolder() {
    return std::filesystem::path(BRICKLOFT_SOURCE_DIR) / "sample" / "promotion";
}
inline std::string sampleFile(const std::string& name) {
    std::ifstream in(sampleFolder() / "site" / "zuvizovevirare" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline const char* kSamplePath = "/site/zuvizovevirare/";
inline const char* kSampleApps[] = {"paperkite", "orbitdash", "pondhop"};

/// A folder of the test's own, removed with it.
class Scratch {
public:
    Scratch() {
        static int made = 0;
        m_path = std::filesystem::path(::testing::TempDir()) /
                 ("brickloft_promo_" + std::to_string(getpid()) + "_" + std::to_string(++made));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Every file below `dir`, relative to it.
inline std::vector<std::string> filesBelow(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) out.push_back(std::filesystem::relative(it->path(), dir).string());
    return out;
}

/// The world, the web service and the promotion's platform for one test. The cache is
/// `scratch/cache`; everything a test might write wrongly would land in `scratch`.
struct PromoWorld {
    explicit PromoWorld(const std::string& host) {
        h.app.addSystem(&webSystem);
        platform.host = host;
        platform.web = &web;
        platform.cacheDir = scratch.path() / "cache";
        platform.installedApps = &installed;
        // Short limits: the tests of slow answers wait for them.
        platform.listRequest.totalTimeoutSeconds = 2.0f;
        platform.pictureRequest.totalTimeoutSeconds = 2.0f;
        install();
    }
    ~PromoWorld() { PW::ServicesPlatform::InstallPromotion(nullptr); }
    PromoWorld(const PromoWorld&) = delete;
    PromoWorld& operator=(const PromoWorld&) = delete;

    /// After changing `platform`.
    void install() { PW::ServicesPlatform::InstallPromotion(&platform); }

    /// Frames (each moves the transfers on) until `done`, in real time; false after `limit` seconds.
    bool runUntil(const std::function<bool()>& done, float limit = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(limit);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// The handler, made as the game makes it, run until its list and pictures are all in.
    PW::PWCrossPromotionHandler* handlerWhenDone(float limit = 20) {
        PW::PWCrossPromotionHandler* handler = PW::PWCrossPromotionHandler::Instance();
        const bool done = runUntil([&] { return handler->m_finished && !handler->IsFetching(); }, limit);
        EXPECT_TRUE(done) << "the downloads did not end";
        return handler;
    }

    Scratch scratch;
    engine::CurlWebRequests web;
    engine::WebRequestSystem webSystem{web};
    engine::ListedInstalledApps installed;
    PW::CrossPromotionPlatform platform;
    uitest::UiHarness h; ///< last: the world goes first
};

/// The sample folder on a loopback server, as `python3 -m http.server` would serve it.
inline void serveSample(test::LoopbackServer& server) {
    server.text(std::string(kSamplePath) + "applist_android.txt", sampleFile("applist_android.txt"), 200,
                "text/plain");
    for (const char* app : kSampleApps)
        server.text(std::string(kSamplePath) + app + ".png", sampleFile(std::string(app) + ".png"), 200,
                    "image/png");
}

inline int pictureHits(const test::LoopbackServer& server) {
    int n = 0;
    for (const char* app : kSampleApps)
        n += server.hits(std::string(kSamplePath) + app + ".png");
    return n;
}

} // namespace promotest
