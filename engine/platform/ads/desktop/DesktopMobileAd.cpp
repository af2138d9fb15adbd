// Loading, showing and event delivery of one local mobile ad.
#include "engine/platform/ads/desktop/DesktopMobileAd.h"

namespace engine {

// Takes one ad through loading, showing and ending, with the slot tracking its state and the
// server supplying plans and timing. startLoad obtains a ticket, and its delayed task stores the
// creative and completes the slot; startShow then claims the slot and hands that creative to the
// presenter. Events go through the server's queue, and subscribers are looked up at delivery, so
// the set current at that moment is called. The mutex covers the id, subscribers, call count and
// creative, and is released before callbacks run.
DesktopMobileAd::DesktopMobileAd(std::weak_ptr<DesktopAdServer> server, std::string adUnitId)
    : m_server(std::move(server)), m_adUnitId(std::move(adUnitId)) {}

std::string DesktopMobileAd::adUnitId() const {
    std::lock_guard lock(m_mutex);
    return m_adUnitId;
}

int DesktopMobileAd::loadCalls() const {
    std::lock_guard lock(m_mutex);
    return m_loadCalls;
}

void DesktopMobileAd::replaceEvents(std::shared_ptr<const MobileAdEvents> events) {
    std::lock_guard lock(m_mutex);
    m_events = std::move(events);
}

void DesktopMobileAd::setAdUnitId(std::string adUnitId) {
    std::lock_guard lock(m_mutex);
    m_adUnitId = std::move(adUnitId);
}

std::shared_ptr<const MobileAdEvents> DesktopMobileAd::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

void DesktopMobileAd::startLoad() {
    {
        std::lock_guard lock(m_mutex);
        ++m_loadCalls;
    }
    const std::shared_ptr<DesktopAdServer> server = m_server.lock();
    if (!server) return;
    const std::uint64_t ticket = m_slot.beginLoad();
    // No load was started, so neither a plan nor a creative is used up and no event follows.
    if (ticket == 0) return;
    const DesktopAdServer::LoadPlan plan = server->planLoad();
    // Taken for every started load, even one planned to fail, so creatives advance by one per load
    // whatever the outcome.
    std::shared_ptr<const AdCreative> creative = server->nextCreative();
    std::weak_ptr<DesktopMobileAd> weak = weak_from_this();
    server->postAfter(plan.delay, [weak, ticket, result = plan.result, creative = std::move(creative)] {
        const std::shared_ptr<DesktopMobileAd> self = weak.lock();
        const bool filled = result == DesktopAdServer::LoadResult::Filled;
        if (!self) return;
        if (filled) {
            // Before the slot turns ready: whoever sees it ready sees this creative.
            std::lock_guard lock(self->m_mutex);
            self->m_creative = creative;
        }
        // A ticket the slot no longer accepts ends here, before any subscriber hears of it.
        if (!self->m_slot.finishLoad(ticket, filled)) return;
        const std::shared_ptr<const MobileAdEvents> events = self->events();
        if (!events) return;
        if (filled) {
            if (events->loaded) events->loaded();
        } else if (events->failedToLoad) {
            events->failedToLoad(result == DesktopAdServer::LoadResult::Offline ? "Network Error"
                                                                                : "No fill");
        }
    });
}

std::shared_ptr<const AdCreative> DesktopMobileAd::creative() const {
    std::lock_guard lock(m_mutex);
    return m_creative;
}

bool DesktopMobileAd::startShow(AdFormat format, Raise onOpen, std::function<Raise(const AdOutcome&)> onEnd) {
    const std::shared_ptr<DesktopAdServer> server = m_server.lock();
    // A missing server or an ad that is not ready gives false without an event; failedToShow is
    // kept for refusals by the server or presenter.
    if (!server || !m_slot.beginShow()) return false;
    // The presentation keeps the ad alive: an ad on screen still reports how it ended.
    std::shared_ptr<DesktopMobileAd> self = shared_from_this();
    std::weak_ptr<DesktopAdServer> weakServer = server;
    const DesktopAdServer::ShowRefusal refusal =
        server->present(format, adUnitId(), creative(),
                        [self, weakServer, onEnd = std::move(onEnd)](const AdOutcome& outcome) {
                            // The slot is released even when the network is gone; only the events
                            // depend on the server.
                            self->m_slot.finishShow();
                            if (weakServer.expired()) return;
                            self->raise(onEnd(outcome));
                        });
    if (refusal == DesktopAdServer::ShowRefusal::None) {
        raise(std::move(onOpen));
        return true;
    }
    // Gives the claim from beginShow back, so the same ad can be tried again.
    m_slot.cancelShow();
    raise([message = std::string(DesktopAdServer::refusalMessage(refusal))](const MobileAdEvents& e) {
        if (e.failedToShow) e.failedToShow(message);
    });
    return false;
}

void DesktopMobileAd::raise(Raise event) {
    const std::shared_ptr<DesktopAdServer> server = m_server.lock();
    if (!server || !event) return;
    std::weak_ptr<DesktopMobileAd> weak = weak_from_this();
    server->post([weak, event = std::move(event)] {
        const std::shared_ptr<DesktopMobileAd> self = weak.lock();
        // Checked at delivery, so an event queued before the ad was destroyed is still held back
        // afterwards.
        if (!self || self->m_slot.state() == DesktopAdSlot::State::Destroyed) return;
        if (const std::shared_ptr<const MobileAdEvents> events = self->events()) event(*events);
    });
}

} // namespace engine
