// The online-service backends for tests: doubles and local implementations, installed while it lives.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/net/ManualWebRequests.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/platform/ClipboardShareSheet.h"
#include "engine/platform/MemoryClipboard.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/appservices/AnalyticsService.h"
#include "engine/platform/appservices/AppServicesCore.h"
#include "engine/platform/appservices/DesktopRemoteConfig.h"
#include "engine/platform/appservices/LocalInvites.h"
#include "engine/platform/appservices/LocalMessaging.h"
#include "engine/platform/games/ManualGamesService.h"
#include "engine/runtime/InboxPump.h"
#include "services/ServicesPlatform.h"
#include "ui/pages/ShareConfirmation.h"

namespace test {

/// Records what analytics is told.
struct RecordingAnalytics : engine::AnalyticsService {
    bool enabled = true;
    std::vector<std::string> events;
    std::string userId;
    std::vector<std::pair<std::string, std::string>> properties;
    void setCollectionEnabled(bool on) override { enabled = on; }
    void logEvent(std::string_view name, const std::vector<engine::AnalyticsParameter>&) override {
        if (enabled) events.emplace_back(name);
    }
    void setUserId(std::string_view id) override { userId = std::string(id); }
    void setUserProperty(std::string_view name, std::string_view value) override {
        properties.emplace_back(std::string(name), std::string(value));
    }
    void setCurrentScreen(std::string_view screen, std::string_view) override { events.emplace_back(screen); }
};

/// Dependencies whose state the test sets; the fix makes them available when `fixable`.
struct ScriptedAppCore : engine::AppServicesCore {
    engine::DependencyStatus status = engine::DependencyStatus::Available;
    bool fixable = true;
    int fixes = 0;
    engine::DependencyStatus checkDependencies() override { return status; }
    void fixDependencies(std::function<void()> done) override {
        ++fixes;
        if (fixable) status = engine::DependencyStatus::Available;
        if (done) done();
    }
};

struct FixedReachability : engine::Reachability {
    engine::NetworkReachability value = engine::NetworkReachability::ViaLocalAreaNetwork;
    engine::NetworkReachability reachability() const override { return value; }
};

/// Add `pump` and `webSystem` to the loop under test (web requests first, as the host does).
/// Completions raised on the local services' threads reach the main thread at the next frame
/// after settle().
struct TestServicesPlatform {
    /// Where remote configuration fetches from; `web` answers it once a test serves it, and until
    /// then a fetch stays pending.
    static constexpr const char* kRemoteConfigUrl = "https://config.test/brickloft.json";

    explicit TestServicesPlatform(const std::string& remoteConfigUrl = kRemoteConfigUrl)
        : remote(&web, engine::DesktopRemoteConfigSettings{remoteConfigUrl}) {
        platform.games = &games;
        platform.appCore = &appCore;
        platform.remoteConfig = &remote;
        platform.analytics = &analytics;
        platform.invites = &invites;
        platform.messaging = &messaging;
        platform.urls = &urls;
        platform.share = &sheet;
        platform.reachability = &reachability;
        platform.mainThread = pump.inbox();
        PW::ServicesPlatform::Install(&platform);
    }
    ~TestServicesPlatform() { PW::ServicesPlatform::Install(nullptr); }
    TestServicesPlatform(const TestServicesPlatform&) = delete;
    TestServicesPlatform& operator=(const TestServicesPlatform&) = delete;

    /// Waits until the local services' threads have raised what they had queued.
    /// Remote configuration's address answers `document`.
    void serveRemoteConfig(std::string_view document) { web.serveText(kRemoteConfigUrl, document); }
    void settle() {
        invites.waitIdle(std::chrono::seconds(5));
        messaging.waitIdle(std::chrono::seconds(5));
    }

    engine::InboxPump pump;
    engine::ManualWebRequests web;
    engine::WebRequestSystem webSystem{web};
    engine::ManualGamesService games;
    ScriptedAppCore appCore;
    engine::DesktopRemoteConfig remote;
    RecordingAnalytics analytics;
    engine::MemoryClipboard clipboard;
    engine::ClipboardShareSheet sheet{clipboard,
                                      [](const std::string& line) { ShareConfirmation::Show(line); }};
    engine::LocalInvites invites{sheet};
    engine::LocalMessaging messaging;
    engine::RecordingUrlOpener urls;
    FixedReachability reachability;
    PW::ServicesPlatform platform;
};

} // namespace test
