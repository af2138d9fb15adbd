// What the local mobile-ads network's banners, interstitials and videos have in common.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/ads/AdShowRequest.h"
#include "engine/platform/ads/MobileAdEvents.h"
#include "engine/platform/ads/desktop/DesktopAdServer.h"
#include "engine/platform/ads/desktop/detail/DesktopAdSlot.h"

namespace engine {

/// Loads are planned on the calling (main) thread and completed on the server's event thread;
/// events go out on that thread. Tasks hold the ad weakly: an ad its owner let go raises nothing.
/// The ad holds its server weakly too, so an ad that outlives the network is simply inert.
class DesktopMobileAd : public std::enable_shared_from_this<DesktopMobileAd> {
public:
    using Raise = std::function<void(const MobileAdEvents&)>;

    DesktopMobileAd(std::weak_ptr<DesktopAdServer> server, std::string adUnitId);
    virtual ~DesktopMobileAd() = default;
    DesktopMobileAd(const DesktopMobileAd&) = delete;
    DesktopMobileAd& operator=(const DesktopMobileAd&) = delete;

    std::string adUnitId() const;
    DesktopAdSlot::State state() const { return m_slot.state(); }
    /// Load calls received, including those merged into a load already under way.
    int loadCalls() const;

protected:
    void replaceEvents(std::shared_ptr<const MobileAdEvents> events);
    void setAdUnitId(std::string adUnitId);
    /// Starts a load unless one is under way or an ad is ready.
    void startLoad();
    /// Presents the ready ad: `onOpen` is raised once it is on screen, `onEnd` once the presenter
    /// is done. A ready ad the screen refuses stays ready and raises failedToShow instead.
    bool startShow(AdFormat format, Raise onOpen, std::function<Raise(const AdOutcome&)> onEnd);
    /// The creative of the ad that is ready (empty before the first load).
    std::shared_ptr<const AdCreative> creative() const;
    /// Raises on the event thread, unless the ad has been destroyed or let go by then.
    void raise(Raise event);
    std::shared_ptr<DesktopAdServer> server() const { return m_server.lock(); }
    DesktopAdSlot& slot() { return m_slot; }
    const DesktopAdSlot& slot() const { return m_slot; }

private:
    std::shared_ptr<const MobileAdEvents> events() const;

    std::weak_ptr<DesktopAdServer> m_server;
    mutable std::mutex m_mutex;
    std::string m_adUnitId;
    std::shared_ptr<const MobileAdEvents> m_events;
    int m_loadCalls = 0;
    std::shared_ptr<const AdCreative> m_creative;
    DesktopAdSlot m_slot;
};

} // namespace engine
