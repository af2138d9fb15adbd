// Local ad serving: seeded fills and delays, full-screen requests for the presenter.
#include "engine/platform/ads/desktop/DesktopAdServer.h"

#include <algorithm>

#include "engine/platform/ads/desktop/DesktopAdCreatives.h"

namespace engine {

// Turns one network's settings into decisions and requests. planLoad draws a delay and a result
// from a seeded generator, nextCreative derives a creative seed from a counter, and present fills
// in a full-screen request for the presenter. planLoad only decides; its caller delivers the
// result later through postAfter. One mutex guards the settings, the generator and the counters,
// and present works on a copy of the settings so that the lock is not held while the presenter
// runs.
DesktopAdServer::DesktopAdServer(std::string networkName, AdPresenter& presenter,
                                 DesktopAdNetworkSettings settings, Clock& clock)
    : m_name(std::move(networkName)), m_presenter(presenter), m_settings(std::move(settings)),
      m_random(m_settings.seed), m_events(clock) {}

DesktopAdServer::LoadPlan DesktopAdServer::planLoad() {
    std::lock_guard lock(m_mutex);
    ++m_loadsPlanned;
    // Swapped or negative limits still give a usable range: 2 and 1 become 1 to 1, and -1 and 1
    // become 0 to 1.
    const float lo = std::max(0.0f, std::min(m_settings.minLoadSeconds, m_settings.maxLoadSeconds));
    const float hi = std::max(lo, m_settings.maxLoadSeconds);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float seconds = lo + (hi - lo) * unit(m_random);
    // Drawn even when offline, so every plan makes the same two draws and an offline spell does
    // not shift later ones. At a fill rate of 0.3 a draw of 0.29 fills and 0.3 does not; at 0 none
    // fills.
    const float draw = unit(m_random);
    LoadResult result = LoadResult::Filled;
    if (!m_settings.online)
        result = LoadResult::Offline;
    else if (draw >= std::clamp(m_settings.fillRate, 0.0f, 1.0f))
        result = LoadResult::NoFill;
    return LoadPlan{AdEventThread::Seconds(seconds), result};
}

DesktopAdServer::ShowRefusal DesktopAdServer::present(AdFormat format, const std::string& placement,
                                                      std::shared_ptr<const AdCreative> creative,
                                                      AdPresenter::Done done) {
    // When an ad is showing and the network is also offline, the ad on screen is the reason
    // reported.
    if (m_presenter.presenting()) return ShowRefusal::AnotherAdOnScreen;
    const DesktopAdNetworkSettings s = settings();
    if (!s.online) return ShowRefusal::Offline;
    AdShowRequest request;
    request.format = format;
    request.network = m_name;
    request.placement = placement;
    if (format == AdFormat::Interstitial) {
        request.durationSeconds = s.interstitialSeconds;
        request.closeButtonAfterSeconds = s.interstitialCloseAfterSeconds;
    } else {
        request.durationSeconds = s.rewardedSeconds;
        request.closeButtonAfterSeconds = s.rewardedCloseAfterSeconds;
        request.rewardText = "Watch to the end to earn your reward";
    }
    request.creative = std::move(creative);
    // The presenter turns it away when it has no page to show it on (it checked for another ad).
    return m_presenter.present(request, std::move(done)) ? ShowRefusal::None : ShowRefusal::NoScreen;
}

const char* DesktopAdServer::refusalMessage(ShowRefusal refusal) {
    switch (refusal) {
    case ShowRefusal::None:
        return "";
    case ShowRefusal::AnotherAdOnScreen:
        return "Another ad is already on screen";
    case ShowRefusal::NoScreen:
        return "No screen to show the ad on";
    case ShowRefusal::Offline:
        return "Network Error";
    }
    return "";
}

std::shared_ptr<const AdCreative> DesktopAdServer::nextCreative() {
    std::uint32_t seed = 0;
    {
        std::lock_guard lock(m_mutex);
        // The counter rises before use and the arithmetic wraps modulo 2^32: seed 0 gives 1, 2, 3,
        // and seed 1 starts at 0x9e3779ba.
        seed = m_settings.seed * 0x9e3779b9u + ++m_creatives;
    }
    return DesktopAdCreatives::make(seed);
}

DesktopAdNetworkSettings DesktopAdServer::settings() const {
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void DesktopAdServer::setSettings(const DesktopAdNetworkSettings& settings) {
    std::lock_guard lock(m_mutex);
    // The generator is seeded in the constructor and keeps its sequence here; a new seed changes
    // the creatives drawn from now on.
    m_settings = settings;
}

void DesktopAdServer::setFillRate(float fillRate) {
    std::lock_guard lock(m_mutex);
    m_settings.fillRate = fillRate;
}

void DesktopAdServer::setOnline(bool online) {
    std::lock_guard lock(m_mutex);
    m_settings.online = online;
}

int DesktopAdServer::loadsPlanned() const {
    std::lock_guard lock(m_mutex);
    return m_loadsPlanned;
}

} // namespace engine
