// Hand-driven cached-ads network for tests.
#include "engine/platform/ads/manual/ManualCachedAds.h"

namespace engine {

// Finds or creates the record of a location. It takes no lock itself, so the caller must already
// hold m_mutex. A std::string is built only when the location is new, and the returned reference
// stays good because map nodes do not move and nothing here erases them.
ManualCachedAds::State& ManualCachedAds::state(std::string_view location) {
    auto it = m_locations.find(location);
    if (it == m_locations.end()) it = m_locations.try_emplace(std::string(location)).first;
    return it->second;
}

void ManualCachedAds::setEvents(std::shared_ptr<const CachedAdsEvents> events) {
    std::lock_guard lock(m_mutex);
    m_events = std::move(events);
}

// Counts each call, even one that repeats the current value.
void ManualCachedAds::setAutoCacheAds(bool autoCache) {
    std::lock_guard lock(m_mutex);
    m_autoCache = autoCache;
    ++m_autoCacheCalls;
}

bool ManualCachedAds::autoCacheAds() const {
    std::lock_guard lock(m_mutex);
    return m_autoCache;
}

bool ManualCachedAds::hasInterstitial(std::string_view location) const {
    std::lock_guard lock(m_mutex);
    // A plain find, not state(), so that asking about an unknown location answers false without
    // adding a record.
    const auto it = m_locations.find(location);
    return it != m_locations.end() && it->second.interstitial;
}

// Only counts the request: hasInterstitial keeps its answer until setInterstitialCached changes
// it.
void ManualCachedAds::cacheInterstitial(std::string_view location) {
    std::lock_guard lock(m_mutex);
    ++state(location).calls.cacheInterstitial;
}

void ManualCachedAds::showInterstitial(std::string_view location) {
    bool cached = false, report = false;
    {
        // The flags are copied out in this scope because events() locks the same non-recursive
        // mutex, and so that a subscriber can call back into this object without deadlock.
        std::lock_guard lock(m_mutex);
        State& s = state(location);
        ++s.calls.showInterstitial;
        cached = s.interstitial;
        report = m_displaysOnShow;
    }
    const auto e = events();
    if (!report || !e) return;
    const std::string where(location);
    // Showing does not use up the ad: with reporting on, two shows of a cached location raise
    // displayed twice. A location never set up gets a fresh record with interstitial false, so its
    // first show counts 1 and raises NoAdFound.
    if (cached && e->interstitialDisplayed) e->interstitialDisplayed(where);
    if (!cached && e->interstitialShowFailed) e->interstitialShowFailed(where, CachedAdsError::NoAdFound);
}

bool ManualCachedAds::hasRewardedVideo(std::string_view location) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_locations.find(location);
    return it != m_locations.end() && it->second.rewardedVideo;
}

void ManualCachedAds::cacheRewardedVideo(std::string_view location) {
    std::lock_guard lock(m_mutex);
    ++state(location).calls.cacheRewardedVideo;
}

void ManualCachedAds::showRewardedVideo(std::string_view location) {
    bool cached = false, report = false;
    {
        std::lock_guard lock(m_mutex);
        State& s = state(location);
        ++s.calls.showRewardedVideo;
        cached = s.rewardedVideo;
        report = m_displaysOnShow;
    }
    // The shared_ptr copy keeps these subscribers alive through the calls below, even if setEvents
    // replaces them meanwhile.
    const auto e = events();
    if (!report || !e) return;
    const std::string where(location);
    if (cached && e->rewardedVideoDisplayed) e->rewardedVideoDisplayed(where);
    if (!cached && e->rewardedVideoShowFailed) e->rewardedVideoShowFailed(where, CachedAdsError::NoAdFound);
}

void ManualCachedAds::setDisplaysOnShow(bool displays) {
    std::lock_guard lock(m_mutex);
    m_displaysOnShow = displays;
}

void ManualCachedAds::setInterstitialCached(std::string_view location, bool cached) {
    std::lock_guard lock(m_mutex);
    state(location).interstitial = cached;
}

void ManualCachedAds::setRewardedVideoCached(std::string_view location, bool cached) {
    std::lock_guard lock(m_mutex);
    state(location).rewardedVideo = cached;
}

std::shared_ptr<const CachedAdsEvents> ManualCachedAds::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

ManualCachedAds::Calls ManualCachedAds::calls(std::string_view location) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_locations.find(location);
    // Returns a copy, all zeros for a location not seen yet, so later calls do not alter a result
    // already taken.
    return it == m_locations.end() ? Calls{} : it->second.calls;
}

int ManualCachedAds::autoCacheCalls() const {
    std::lock_guard lock(m_mutex);
    return m_autoCacheCalls;
}

} // namespace engine
