// The full-screen ad page: shows the ad a network presents, counts it down, reports how it ended.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/platform/ads/AdPresenter.h"
#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class RectTransform;
class UiText;
} // namespace engine

/// Shown over every other page, outside the menu stack, so the page below (the lose page waiting
/// for its video) keeps its state. The ad is marked "Advertisement", counts down in game time and
/// stays until the viewer taps "CloseButton", which appears once the network allows it; it was
/// watched to the end when the countdown had run out by then. "LearnMoreButton" is a tap on the
/// ad itself: it opens the ad's link (AdLinkOpener); an interstitial then ends, a rewarded video
/// goes on and still earns its reward when it runs out. Networks reach the page through
/// AdPageRelay, which outlives it.
class UIAdPage : public engine::Behaviour<UIAdPage, UIPage>, public engine::AdPresenter {
public:
    static inline engine::Ref<UIAdPage> instance;

    engine::Ref<engine::UiText> m_headlineText;
    engine::Ref<engine::UiText> m_titleText;     ///< the creative's title: the serving network
    engine::Ref<engine::UiText> m_placementText; ///< small print: network and placement
    engine::Ref<engine::UiText> m_countdownText; ///< seconds left, in the corner
    engine::Ref<engine::UiText> m_statusText;    ///< under the progress bar
    engine::Ref<engine::UiText> m_rewardText;
    engine::Ref<engine::RectTransform> m_countdownBadge;
    engine::Ref<engine::RectTransform> m_closeButton;
    engine::Ref<engine::RectTransform> m_progressFill;

    bool present(const engine::AdShowRequest& request, Done done) override;
    bool presenting() const override { return m_bPresenting; }

    void awake() override;
    void update() override;
    void onDestroy() override;
    void OnButtonClicked(engine::Button* button) override;

    /// The viewer taps the close button (only while it is shown).
    bool Close();
    /// The viewer taps the ad itself.
    bool Click();
    /// Takes the ad off the screen without the viewer (the app is going away): reported closed,
    /// watched to the end only if its countdown had run out.
    void Dismiss();

    const engine::AdShowRequest& Current() const { return m_request; }
    float ElapsedSeconds() const { return m_fElapsed; }
    float RemainingSeconds() const;
    bool CloseButtonVisible() const;
    int PresentedCount(engine::AdFormat format) const { return m_presented[Index(format)]; }
    int WatchedToEndCount(engine::AdFormat format) const { return m_watched[Index(format)]; }
    int ClickCount() const { return m_nClicks; }

private:
    static std::size_t Index(engine::AdFormat format) {
        return format == engine::AdFormat::Interstitial ? 0 : 1;
    }
    void Finish(bool hidePage);
    void Refresh(bool force);
    void SetText(const engine::Ref<engine::UiText>& label, std::string_view text);

    engine::AdShowRequest m_request;
    Done m_done;
    bool m_bPresenting = false;
    bool m_bClicked = false; ///< the viewer followed this ad's link
    float m_fElapsed = 0.0f;
    int m_nShownSeconds = -1; ///< the countdown value on screen, so the label changes once a second
    int m_nShownPhase = -1;   ///< 0 playing, 1 close available, 2 watched to the end
    std::array<int, 2> m_presented{};
    std::array<int, 2> m_watched{};
    int m_nClicks = 0;
};
