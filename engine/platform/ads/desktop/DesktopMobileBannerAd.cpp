// Local banner: a loaded strip that can be hidden, shown and moved.
#include "engine/platform/ads/desktop/DesktopMobileBannerAd.h"

#include "engine/platform/ads/MobileAdSizing.h"

namespace engine {

// Keeps a banner's hidden flag and position under a mutex of its own, apart from the slot that
// tracks loading. A banner is visible when the slot is ready and the flag is clear; the flag
// starts clear, so a finished load is enough to put it on screen.
DesktopMobileBannerAd::DesktopMobileBannerAd(std::weak_ptr<DesktopAdServer> server, std::string adUnitId,
                                             MobileAdSize size, MobileAdPosition position)
    : DesktopMobileAd(std::move(server), std::move(adUnitId)), m_size(size), m_position(position) {}

void DesktopMobileBannerAd::load(const MobileAdRequest&) {
    startLoad();
}

void DesktopMobileBannerAd::show() {
    std::lock_guard lock(m_viewMutex);
    m_hidden = false;
}

// Works before the load finishes too: loading does not touch the flag, so the banner stays hidden
// until show().
void DesktopMobileBannerAd::hide() {
    std::lock_guard lock(m_viewMutex);
    m_hidden = true;
}

void DesktopMobileBannerAd::setPosition(MobileAdPosition position) {
    std::lock_guard lock(m_viewMutex);
    m_position = position;
}

bool DesktopMobileBannerAd::visible() const {
    if (!slot().ready()) return false;
    std::lock_guard lock(m_viewMutex);
    return !m_hidden;
}

AdBannerView DesktopMobileBannerAd::view(Vec2 screen) const {
    AdBannerView v;
    // Read once under the mutex and used for the rectangle as well, so a move in between cannot
    // make the two disagree.
    v.position = position();
    v.size = m_size;
    v.rect = MobileAdSizing::place(m_size, v.position, screen, Screen::safeAreaInsets());
    v.creative = creative();
    return v;
}

MobileAdPosition DesktopMobileBannerAd::position() const {
    std::lock_guard lock(m_viewMutex);
    return m_position;
}

} // namespace engine
