// Full-screen ads without a screen: counts each ad down in game time and reports its end.
#pragma once

#include <array>

#include "engine/platform/ads/AdPresenter.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

/// Add it to the App as a frame system (it counts down in the UI-events stage) or call tick.
/// An ad ends by itself when its countdown runs out (watched to the end), unless auto-finish is
/// off, in which case it waits on screen for close() like a viewer who has not tapped yet. The
/// UI page and the autoplay bot end it early with close(), or with click() on an interstitial.
class HeadlessAdPresenter : public AdPresenter, public FrameSystem {
public:
    bool present(const AdShowRequest& request, Done done) override;
    bool presenting() const override { return m_active; }

    void uiEvents() override;
    /// Advances the ad on screen by `dt` seconds of game time.
    void tick(float dt);

    /// The viewer taps the close button: watched to the end only if the countdown has run out.
    bool close();
    /// The viewer taps the ad itself: an interstitial ends, a rewarded video goes on.
    bool click();
    /// Taps on ads since this presenter was made.
    int clickCount() const { return m_clicks; }

    void setAutoFinish(bool autoFinish) { m_autoFinish = autoFinish; }

    /// The ad on screen (valid while presenting()).
    const AdShowRequest& current() const { return m_request; }
    float remainingSeconds() const;
    bool closeButtonVisible() const { return m_active && m_elapsed >= m_request.closeButtonAfterSeconds; }

    /// Ads of a format presented / watched to the end since this presenter was made.
    int presentedCount(AdFormat format) const { return m_presented[index(format)]; }
    int watchedToEndCount(AdFormat format) const { return m_watched[index(format)]; }

private:
    static std::size_t index(AdFormat format) { return format == AdFormat::Interstitial ? 0 : 1; }
    void finish();

    AdShowRequest m_request;
    Done m_done;
    bool m_active = false;
    bool m_autoFinish = true;
    bool m_clicked = false;
    int m_clicks = 0;
    float m_elapsed = 0.0f;
    std::array<int, 2> m_presented{};
    std::array<int, 2> m_watched{};
};

} // namespace engine
