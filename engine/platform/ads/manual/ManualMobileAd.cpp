// Hand-driven mobile ad for tests.
#include "engine/platform/ads/manual/ManualMobileAd.h"

namespace engine {

// Stands in for a banner, an interstitial or a rewarded video and records what is called on it.
// Loading and readiness are separate: load() only records the request, while setLoaded() decides
// what isLoaded() answers. One mutex guards the state, and the raise methods fetch the subscribers
// under it but invoke them after releasing it, so a handler may call back into this object.
void ManualMobileAd::setEvents(std::shared_ptr<const MobileAdEvents> events) {
    std::lock_guard lock(m_mutex);
    m_events = std::move(events);
}

void ManualMobileAd::load(const MobileAdRequest& request) {
    std::lock_guard lock(m_mutex);
    ++m_loads;
    m_lastRequest = request;
}

// The rewarded-video form also replaces the current unit and adds it to the history: after loads
// of "a" and "b", adUnitId() gives "b", loadedUnits() gives both and loadCount() is 2.
void ManualMobileAd::load(const MobileAdRequest& request, std::string_view adUnitId) {
    std::lock_guard lock(m_mutex);
    ++m_loads;
    m_lastRequest = request;
    m_adUnitId = std::string(adUnitId);
    m_loadedUnits.push_back(m_adUnitId);
}

bool ManualMobileAd::isLoaded() const {
    std::lock_guard lock(m_mutex);
    // Destruction wins over the loaded flag, and nothing resets it, so a later setLoaded(true) has
    // no effect here.
    return m_loaded && !m_destroyed;
}

void ManualMobileAd::show() {
    bool open = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_shows;
        // The show is counted whether or not it opens. The loaded flag stays set, so a second show
        // opens again until the test clears it.
        open = m_opensOnShow && m_loaded && !m_destroyed;
    }
    // Raised outside the lock, because raiseOpening() takes the same mutex through events() and
    // would deadlock.
    if (open) raiseOpening();
}

void ManualMobileAd::setOpensOnShow(bool opens) {
    std::lock_guard lock(m_mutex);
    m_opensOnShow = opens;
}

void ManualMobileAd::hide() {
    std::lock_guard lock(m_mutex);
    ++m_hides;
}

void ManualMobileAd::setPosition(MobileAdPosition position) {
    std::lock_guard lock(m_mutex);
    m_position = position;
}

void ManualMobileAd::destroy() {
    std::lock_guard lock(m_mutex);
    // Only marks the ad: the subscribers stay, so a test can still raise events that arrive after
    // destruction.
    m_destroyed = true;
}

void ManualMobileAd::setLoaded(bool loaded) {
    std::lock_guard lock(m_mutex);
    m_loaded = loaded;
}

std::shared_ptr<const MobileAdEvents> ManualMobileAd::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

void ManualMobileAd::raiseLoaded() {
    // The local pointer keeps the subscribers alive while the handler runs, even if it replaces
    // them through setEvents(). A missing subscriber set or an unset handler is skipped, here and
    // in the other raise methods.
    if (auto e = events(); e && e->loaded) e->loaded();
}
void ManualMobileAd::raiseFailedToLoad(const std::string& message) {
    if (auto e = events(); e && e->failedToLoad) e->failedToLoad(message);
}
void ManualMobileAd::raiseOpening() {
    if (auto e = events(); e && e->opening) e->opening();
}
void ManualMobileAd::raiseFailedToShow(const std::string& message) {
    if (auto e = events(); e && e->failedToShow) e->failedToShow(message);
}
void ManualMobileAd::raiseStarted() {
    if (auto e = events(); e && e->started) e->started();
}
void ManualMobileAd::raiseRewarded(const MobileAdReward& reward) {
    if (auto e = events(); e && e->rewarded) e->rewarded(reward);
}
void ManualMobileAd::raiseClosed() {
    if (auto e = events(); e && e->closed) e->closed();
}
void ManualMobileAd::raiseLeftApplication() {
    if (auto e = events(); e && e->leftApplication) e->leftApplication();
}

std::string ManualMobileAd::adUnitId() const {
    std::lock_guard lock(m_mutex);
    return m_adUnitId;
}
int ManualMobileAd::loadCount() const {
    std::lock_guard lock(m_mutex);
    return m_loads;
}
int ManualMobileAd::showCount() const {
    std::lock_guard lock(m_mutex);
    return m_shows;
}
int ManualMobileAd::hideCount() const {
    std::lock_guard lock(m_mutex);
    return m_hides;
}
bool ManualMobileAd::destroyed() const {
    std::lock_guard lock(m_mutex);
    return m_destroyed;
}
bool ManualMobileAd::subscribed() const {
    std::lock_guard lock(m_mutex);
    return m_events != nullptr;
}
MobileAdPosition ManualMobileAd::position() const {
    std::lock_guard lock(m_mutex);
    return m_position;
}
MobileAdRequest ManualMobileAd::lastRequest() const {
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}
std::vector<std::string> ManualMobileAd::loadedUnits() const {
    std::lock_guard lock(m_mutex);
    // Returned by value, so the caller can go through the list while another thread loads more
    // units.
    return m_loadedUnits;
}

} // namespace engine
