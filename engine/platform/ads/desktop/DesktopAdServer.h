// The machinery both local ad networks share: fill decisions, load delays, events, presentation.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "engine/platform/ads/AdCreative.h"
#include "engine/platform/ads/AdPresenter.h"
#include "engine/platform/ads/desktop/DesktopAdNetworkSettings.h"
#include "engine/platform/ads/desktop/detail/AdEventThread.h"

namespace engine {

/// Owned by one local network. Loads are decided when they are requested (so one seed gives one
/// sequence of fills) and delivered later on the event thread. Events must never keep the server
/// alive: tasks capture what they need, never a strong reference to the server.
class DesktopAdServer {
public:
    enum class LoadResult { Filled, NoFill, Offline };
    /// Why a full-screen ad did not go on screen (None: it did).
    enum class ShowRefusal { None, AnotherAdOnScreen, NoScreen, Offline };
    struct LoadPlan {
        AdEventThread::Seconds delay;
        LoadResult result;
    };

    /// `clock` times the loads and events and must outlive the server.
    DesktopAdServer(std::string networkName, AdPresenter& presenter, DesktopAdNetworkSettings settings,
                    Clock& clock = RealClock::shared());
    ~DesktopAdServer() { stop(); }
    DesktopAdServer(const DesktopAdServer&) = delete;
    DesktopAdServer& operator=(const DesktopAdServer&) = delete;

    /// Draws the outcome and the delay of one load (any thread).
    LoadPlan planLoad();
    void post(std::function<void()> task) { m_events.post(std::move(task)); }
    void postAfter(AdEventThread::Seconds delay, std::function<void()> task) {
        m_events.postAfter(delay, std::move(task));
    }
    /// Joins the event thread; pending events are dropped.
    void stop() { m_events.stop(); }
    bool waitIdle(AdEventThread::Seconds timeout) const { return m_events.waitIdle(timeout); }
    bool onEventThread() const { return m_events.onThisThread(); }

    /// Main thread. Hands a full-screen ad to the presenter. An ad is refused while another is on
    /// screen, when the presenter has nowhere to show it, or while the network is offline (its
    /// creative cannot be fetched); `done` is then dropped uncalled.
    ShowRefusal present(AdFormat format, const std::string& placement,
                        std::shared_ptr<const AdCreative> creative, AdPresenter::Done done);
    /// The network's text for a refusal, as its events report it.
    static const char* refusalMessage(ShowRefusal refusal);
    /// A creative for the next ad served (any thread): drawn from the fill sequence's seed.
    std::shared_ptr<const AdCreative> nextCreative();
    bool presenterBusy() const { return m_presenter.presenting(); }

    DesktopAdNetworkSettings settings() const;
    void setSettings(const DesktopAdNetworkSettings& settings);
    void setFillRate(float fillRate);
    void setOnline(bool online);
    /// Loads planned so far.
    int loadsPlanned() const;
    const std::string& networkName() const { return m_name; }

private:
    std::string m_name;
    AdPresenter& m_presenter;
    mutable std::mutex m_mutex;
    DesktopAdNetworkSettings m_settings;
    std::mt19937 m_random;
    int m_loadsPlanned = 0;
    std::uint32_t m_creatives = 0;
    AdEventThread m_events; ///< last: its thread stops before anything above goes away
};

} // namespace engine
