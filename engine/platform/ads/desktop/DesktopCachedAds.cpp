// Local cached-ads network: per-location slots, events on the network's thread.
#include "engine/platform/ads/desktop/DesktopCachedAds.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/ads/AdPresenter.h"
#include "engine/platform/ads/desktop/DesktopAdServer.h"
#include "engine/platform/ads/desktop/detail/DesktopAdSlot.h"

namespace engine {

/// Shared with the presenter's callbacks (weakly). Tasks on the event thread use it by plain
/// pointer: the server's thread is joined before the core goes away, and no task keeps it alive.
struct DesktopCachedAds::Core {
    enum class Kind { Interstitial, RewardedVideo };
    struct Location {
        DesktopAdSlot interstitial;
        DesktopAdSlot rewardedVideo;
        DesktopAdSlot& slot(Kind kind) { return kind == Kind::Interstitial ? interstitial : rewardedVideo; }
    };
    using Raise = std::function<void(const CachedAdsEvents&)>;

    Core(AdPresenter& presenter, DesktopAdNetworkSettings settings, Clock& clock)
        : server(kNetworkName, presenter, std::move(settings), clock) {}
    ~Core() { server.stop(); }

    // Guards the map, the subscribers, autoCache and started. It is released before a handler
    // runs, so handlers can call back into the network without deadlocking.
    mutable std::mutex mutex;
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, Location, std::less<>> locations; ///< never erased: slots keep their address
    std::shared_ptr<const CachedAdsEvents> events;
    bool autoCache = false;
    // Empty means not announced yet, which is different from an announced failure (false).
    std::optional<bool> started; ///< set once the start-up has been announced
    // Declared last, so it is destroyed first, while the slots its tasks refer to still exist.
    DesktopAdServer server;

    // Hands out a shared copy, so the handlers being run stay alive even if setEvents() replaces
    // them meanwhile.
    std::shared_ptr<const CachedAdsEvents> subscribers() const {
        std::lock_guard lock(mutex);
        return events;
    }
    bool autoCaching() const {
        std::lock_guard lock(mutex);
        return autoCache;
    }
    // Creates the location on first use. The reference stays valid after the lock is released
    // because map nodes do not move when others are inserted.
    Location& location(std::string_view name) {
        std::lock_guard lock(mutex);
        auto it = locations.find(name);
        if (it == locations.end()) it = locations.try_emplace(std::string(name)).first;
        return it->second;
    }
    const Location* findLocation(std::string_view name) const {
        std::lock_guard lock(mutex);
        const auto it = locations.find(name);
        return it == locations.end() ? nullptr : &it->second;
    }
    // Looks up without inserting, so asking about an unknown location answers false and leaves the
    // map unchanged.
    bool has(std::string_view name, Kind kind) const {
        const Location* loc = findLocation(name);
        return loc && (kind == Kind::Interstitial ? loc->interstitial : loc->rewardedVideo).ready();
    }

    // Subscribers are fetched when the task runs, not when it is posted, so an event goes to
    // whoever is subscribed at delivery; with none it is dropped.
    void raise(Raise event) {
        server.post([this, event = std::move(event)] {
            if (const auto e = subscribers()) event(*e);
        });
    }

    // Reserves the slot, draws the outcome at once and delivers it after the planned delay. The
    // ticket ties that delivery to this particular load.
    void cache(std::string_view name, Kind kind) {
        DesktopAdSlot& slot = location(name).slot(kind);
        const std::uint64_t ticket = slot.beginLoad();
        // Ticket 0 means the slot takes no new load. Leaving before planLoad() keeps such a call
        // from using up a draw of the seeded sequence, and no event is raised.
        if (ticket == 0) return;
        const DesktopAdServer::LoadPlan plan = server.planLoad();
        // The name is copied because the caller's view may be gone by the time the task runs; the
        // slot can be held by reference because locations are never erased.
        server.postAfter(plan.delay,
                         [this, &slot, ticket, kind, result = plan.result, where = std::string(name)] {
                             const bool filled = result == DesktopAdServer::LoadResult::Filled;
                             // The slot is settled before any subscriber is looked up, so an ad
                             // becomes cached even when nobody listens. A ticket the slot rejects
                             // ends here without an event.
                             if (!slot.finishLoad(ticket, filled)) return;
                             const auto e = subscribers();
                             if (!e) return;
                             const CachedAdsError error = result == DesktopAdServer::LoadResult::Offline
                                                              ? CachedAdsError::InternetUnavailable
                                                              : CachedAdsError::NoAdFound;
                             if (kind == Kind::Interstitial) {
                                 if (filled && e->interstitialCached) e->interstitialCached(where);
                                 if (!filled && e->interstitialLoadFailed)
                                     e->interstitialLoadFailed(where, error);
                             } else {
                                 if (filled && e->rewardedVideoCached) e->rewardedVideoCached(where);
                                 if (!filled && e->rewardedVideoLoadFailed)
                                     e->rewardedVideoLoadFailed(where, error);
                             }
                         });
    }

    // Uses the same event queue as the displayed and closed events instead of calling the handler
    // directly, which keeps a failure in sequence with them.
    void showFailed(const std::string& where, Kind kind, CachedAdsError error) {
        raise([where, kind, error](const CachedAdsEvents& e) {
            const auto& failed =
                kind == Kind::Interstitial ? e.interstitialShowFailed : e.rewardedVideoShowFailed;
            if (failed) failed(where, error);
        });
    }

    // Asked directly on the caller's thread, since show() needs the answer before it can go on. No
    // subscribers at all also counts as yes.
    bool mayDisplay(const std::string& where, Kind kind) const {
        const auto e = subscribers();
        if (!e) return true;
        const auto& question =
            kind == Kind::Interstitial ? e->shouldDisplayInterstitial : e->shouldDisplayRewardedVideo;
        return !question || question(where);
    }

    static CachedAdsError errorFor(DesktopAdServer::ShowRefusal refusal) {
        switch (refusal) {
        case DesktopAdServer::ShowRefusal::AnotherAdOnScreen:
            return CachedAdsError::AlreadyVisible;
        case DesktopAdServer::ShowRefusal::Offline:
            return CachedAdsError::InternetUnavailable;
        // None is listed only to complete the switch; show() asks for an error only after a real
        // refusal.
        case DesktopAdServer::ShowRefusal::NoScreen:
        case DesktopAdServer::ShowRefusal::None:
            break;
        }
        return CachedAdsError::NoScreen;
    }

    /// Every show is answered: a show it could not make is reported as a show failure with the
    /// reason (a vetoed one as Internal); the cached ad stays cached.
    void show(std::string_view name, Kind kind, const std::shared_ptr<Core>& self) {
        const std::string where(name);
        DesktopAdSlot& slot = location(name).slot(kind);
        // Readiness is checked before the question, so subscribers are not asked about an ad that
        // is not there.
        if (!slot.ready()) return showFailed(where, kind, CachedAdsError::NoAdFound);
        if (!mayDisplay(where, kind)) return showFailed(where, kind, CachedAdsError::Internal);
        // Claims the slot for this show. From here on, either finishShow() or cancelShow() has to
        // release it.
        if (!slot.beginShow()) return showFailed(where, kind, CachedAdsError::AlreadyVisible);
        // Read once per show, so changing the settings while a video runs does not alter what it
        // reports. Halves round away from zero: 2.5 is reported as 3.
        const int reward = static_cast<int>(std::lround(server.settings().rewardAmount));
        // The presenter may keep the callback longer than the network lives. A weak pointer lets
        // it do so without keeping the core alive.
        std::weak_ptr<Core> weak = self;
        const AdFormat format = kind == Kind::Interstitial ? AdFormat::Interstitial : AdFormat::RewardedVideo;
        const DesktopAdServer::ShowRefusal refusal =
            server.present(format, where, server.nextCreative(),
                           [weak, &slot, kind, where, reward](const AdOutcome& outcome) {
                               // The slot reference points into the core, so it may be touched
                               // only once this lock has succeeded.
                               const std::shared_ptr<Core> core = weak.lock();
                               if (!core) return;
                               // Must come before the cache() call below, which needs a slot that
                               // is free to load again.
                               slot.finishShow();
                               // One task raises the whole ending, so its order is fixed. A video
                               // that was tapped and watched to the end gives clicked, completed,
                               // dismissed, closed; one closed early skips completed.
                               core->raise([kind, where, reward, outcome](const CachedAdsEvents& e) {
                                   if (kind == Kind::Interstitial) {
                                       if (outcome.clicked && e.interstitialClicked)
                                           e.interstitialClicked(where);
                                       if (e.interstitialDismissed) e.interstitialDismissed(where);
                                       if (e.interstitialClosed) e.interstitialClosed(where);
                                   } else {
                                       if (outcome.clicked && e.rewardedVideoClicked)
                                           e.rewardedVideoClicked(where);
                                       if (outcome.watchedToEnd && e.rewardedVideoCompleted)
                                           e.rewardedVideoCompleted(where, reward);
                                       if (e.rewardedVideoDismissed) e.rewardedVideoDismissed(where);
                                       if (e.rewardedVideoClosed) e.rewardedVideoClosed(where);
                                   }
                               });
                               // The switch is read when the ad ends, so turning auto-caching off
                               // during a show prevents the reload. The ending is queued first,
                               // ahead of the new load's result.
                               if (core->autoCaching()) core->cache(where, kind);
                           });
        // After a refusal the callback above never runs, so the claim on the slot has to be undone
        // here.
        if (refusal != DesktopAdServer::ShowRefusal::None) {
            slot.cancelShow();
            return showFailed(where, kind, errorFor(refusal));
        }
        // Queued only after present() has accepted the ad. Displayed comes before closed as long
        // as the presenter calls back after present() has returned.
        if (kind == Kind::Interstitial) {
            raise([where](const CachedAdsEvents& e) {
                if (e.interstitialDisplayed) e.interstitialDisplayed(where);
            });
        } else {
            raise([where](const CachedAdsEvents& e) {
                if (e.videoWillDisplay) e.videoWillDisplay(where);
                if (e.rewardedVideoDisplayed) e.rewardedVideoDisplayed(where);
            });
        }
    }
};

// Start-up is planned like a load and so takes the first draw of the seeded sequence. Only Offline
// counts as a failed start; a draw of NoFill still starts the network. Going online or offline
// afterwards does not change the result.
DesktopCachedAds::DesktopCachedAds(AdPresenter& presenter, DesktopAdNetworkSettings settings, Clock& clock)
    : m_core(std::make_shared<Core>(presenter, std::move(settings), clock)) {
    Core* core = m_core.get();
    const DesktopAdServer::LoadPlan plan = core->server.planLoad();
    const bool started = plan.result != DesktopAdServer::LoadResult::Offline;
    core->server.postAfter(plan.delay, [core, started] {
        std::shared_ptr<const CachedAdsEvents> e;
        {
            // Storing the result and reading the subscribers under one lock pairs with
            // setEvents(). If setEvents() locks first, this task informs the new subscribers; if
            // this task locks first, setEvents() finds the result and informs them itself. Neither
            // order misses or repeats the announcement.
            std::lock_guard lock(core->mutex);
            core->started = started;
            e = core->events;
        }
        if (e && e->initialized) e->initialized(started);
    });
}

DesktopCachedAds::~DesktopCachedAds() {
    // Join first: no event may be delivered while the locations go away.
    m_core->server.stop();
}

void DesktopCachedAds::setEvents(std::shared_ptr<const CachedAdsEvents> events) {
    std::optional<bool> started;
    {
        std::lock_guard lock(m_core->mutex);
        m_core->events = events;
        started = m_core->started;
    }
    // Subscribers that come after the start-up still hear of it, once.
    if (started && events && events->initialized)
        m_core->server.post([events, ok = *started] { events->initialized(ok); });
}

void DesktopCachedAds::setAutoCacheAds(bool autoCache) {
    std::lock_guard lock(m_core->mutex);
    m_core->autoCache = autoCache;
}

bool DesktopCachedAds::autoCacheAds() const {
    return m_core->autoCaching();
}

bool DesktopCachedAds::hasInterstitial(std::string_view location) const {
    return m_core->has(location, Core::Kind::Interstitial);
}
void DesktopCachedAds::cacheInterstitial(std::string_view location) {
    m_core->cache(location, Core::Kind::Interstitial);
}
void DesktopCachedAds::showInterstitial(std::string_view location) {
    // The shared pointer is passed along so that show() can derive the weak one for the
    // presenter's callback.
    m_core->show(location, Core::Kind::Interstitial, m_core);
}

bool DesktopCachedAds::hasRewardedVideo(std::string_view location) const {
    return m_core->has(location, Core::Kind::RewardedVideo);
}
void DesktopCachedAds::cacheRewardedVideo(std::string_view location) {
    m_core->cache(location, Core::Kind::RewardedVideo);
}
void DesktopCachedAds::showRewardedVideo(std::string_view location) {
    m_core->show(location, Core::Kind::RewardedVideo, m_core);
}

// The reference points into the core, so it must not be used after this object is destroyed.
DesktopAdServer& DesktopCachedAds::server() {
    return m_core->server;
}

} // namespace engine
