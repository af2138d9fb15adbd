// The platform backends the online-service wrappers and the cross-promotion talk to, installed by
// the game (GameServices adds what only the game scene hands out).
#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/MainThreadInbox.h"
#include "services/CrossPromotionPlatform.h"

namespace engine {
class AnalyticsService;
class AppServicesCore;
class GamesService;
class InvitesService;
class MessagingService;
class Reachability;
class RemoteConfigService;
class ShareSheet;
class UrlOpener;
} // namespace engine

namespace PW {

/// None of the backends is owned; each must outlive the wrappers' use of it (until the next
/// Install). A missing backend leaves its wrapper offline: sign-ins fail, fetches fail at once,
/// events are dropped, addresses are not opened. Completions the backends raise on their own
/// threads are handed to the main thread through `mainThread`, which the host drains once per
/// frame.
struct ServicesPlatform {
    engine::GamesService* games = nullptr;
    engine::AppServicesCore* appCore = nullptr;
    engine::RemoteConfigService* remoteConfig = nullptr;
    engine::AnalyticsService* analytics = nullptr;
    engine::InvitesService* invites = nullptr;
    engine::MessagingService* messaging = nullptr;
    engine::UrlOpener* urls = nullptr;
    engine::ShareSheet* share = nullptr;
    engine::Reachability* reachability = nullptr;
    std::shared_ptr<engine::MainThreadInbox> mainThread;
    /// The maker's app list and its pictures (no host: no promotion).
    CrossPromotionPlatform promotion;

    static const ServicesPlatform& Current();
    /// Replaces the installed backends (nullptr: none) and drops every wrapper instance made on
    /// the old ones, so the next use starts afresh on the new ones.
    static void Install(const ServicesPlatform* platform);
    /// Replaces only the installed promotion (nullptr: none), leaving the wrappers as they are:
    /// for tests of the promotion on its own.
    static void InstallPromotion(const CrossPromotionPlatform* promotion);
    /// Wraps `fn` so that a call from any thread runs it on the main thread, at the next drain
    /// of the inbox installed now, with copies of the arguments. Make it on the main thread.
    template <class... A> static std::function<void(A...)> HandOver(std::function<void(A...)> fn) {
        std::shared_ptr<engine::MainThreadInbox> inbox = Current().mainThread;
        return [inbox, fn = std::move(fn)](A... args) { inbox->post([fn, args...] { fn(args...); }); };
    }
};

} // namespace PW
