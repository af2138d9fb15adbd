// AdAutoCloser: the close tap after the countdown and the occasional video for coins.
#include "autoplay/AdAutoCloser.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "ui/pages/UIAdPage.h"
#include "ui/pages/UILoseMenu.h"

AdAutoCloser::AdAutoCloser(std::uint64_t seed)
    : m_state(seed * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull) {}

float AdAutoCloser::Random01() {
    // SplitMix64, its own sequence: the bot's choices do not shift the game's random numbers.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

engine::Vec2 AdAutoCloser::ScreenCentre(engine::RectTransform& rect) {
    // Overlay canvases place their elements in screen pixels, origin at the lower left.
    const auto corners = rect.worldCorners();
    return (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
}

void AdAutoCloser::lateUpdate() {
    const UIAdPage* ad = UIAdPage::instance.get();
    if (ad && ad->presenting()) {
        WatchAd();
        return;
    }
    m_fWaited = 0;
    WatchLosePage();
}

void AdAutoCloser::WatchAd() {
    UIAdPage* ad = UIAdPage::instance.get();
    if (ad->RemainingSeconds() > 0 || !ad->CloseButtonVisible()) return;
    m_fWaited += engine::Time::deltaTime();
    if (m_fWaited < m_fReactionSeconds) return;
    engine::RectTransform* close = ad->m_closeButton.get();
    if (!close || !close->node()->activeInHierarchy()) return;
    engine::Input::injectTap(ScreenCentre(*close));
    ++m_nCloses;
    m_fWaited = -1.0f; // give the tap a moment to land before trying again
}

void AdAutoCloser::WatchLosePage() {
    const UILoseMenu* lose = UILoseMenu::instance.get();
    const bool showing = lose && lose->node()->activeInHierarchy() && lose->IsEnabled();
    if (showing != m_bLoseShowing) {
        m_bLoseShowing = showing;
        m_bDecided = false;
        m_fOfferWaited = 0;
    }
    if (!showing || lose->TransitionFactor() < 0.95f) return;
    engine::RectTransform* offer = lose->m_rewardedVideoButton.get();
    if (!offer || !offer->node()->activeInHierarchy()) return;
    if (!m_bDecided) {
        m_bDecided = true;
        m_bTake = Random01() < m_fTakeVideoChance;
    }
    if (!m_bTake) return;
    m_fOfferWaited += engine::Time::deltaTime();
    if (m_fOfferWaited < m_fOfferDelaySeconds) return;
    engine::Input::injectTap(ScreenCentre(*offer));
    ++m_nOffers;
    m_bTake = false; // one video per showing of the page
}
