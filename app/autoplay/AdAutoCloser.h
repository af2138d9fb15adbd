// The --autoplay bot's hands for ads: waits out each ad, taps close, sometimes watches for coins.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

/// Survives scene loads and acts through the engine's input like a player. An ad on screen: it
/// waits until the countdown has run out, then a reaction time more, and taps the close button.
/// The lose page with its video offer: once per showing it decides (with m_fTakeVideoChance) to
/// tap "ReviveButton" after the page has faded in.
class AdAutoCloser : public engine::Behaviour<AdAutoCloser> {
public:
    explicit AdAutoCloser(std::uint64_t seed = 1);

    float m_fTakeVideoChance = 0.5f;
    float m_fReactionSeconds = 0.4f;   ///< after the countdown, before the tap on close
    float m_fOfferDelaySeconds = 0.3f; ///< after the lose page has faded in, before the tap on the offer

    void lateUpdate() override;

    int ClosesTapped() const { return m_nCloses; }
    int OffersTaken() const { return m_nOffers; }

    /// Lower-left screen pixel at the centre of a UI element.
    static engine::Vec2 ScreenCentre(engine::RectTransform& rect);

private:
    void WatchAd();
    void WatchLosePage();
    float Random01();

    std::uint64_t m_state;
    float m_fWaited = 0;
    bool m_bLoseShowing = false;
    bool m_bDecided = false;
    bool m_bTake = false;
    float m_fOfferWaited = 0;
    int m_nCloses = 0;
    int m_nOffers = 0;
};
