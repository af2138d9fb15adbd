// The in-game HUD: the rescue button (slides in with the HUD page, shows the price, takes the tap)
// and the mapping from screen positions to HUD positions.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "game/HudLink.h"

namespace engine {
class RectTransform;
class UiImage;
class UiText;
} // namespace engine
class UIMovHelper;

/// Lives on the HUD canvas's root (an overlay canvas), so its local scale is the canvas scale and
/// its rectangle is the screen in HUD units. The rescue button's pivot is its top-right corner.
/// The run reaches it through HudLink; tests derive from it to place a button without a canvas.
class Hud : public engine::Behaviour<Hud, HudLink> {
public:
    static inline engine::Ref<Hud> instance;

    engine::Ref<engine::RectTransform> m_recuseButton; ///< the rescue button
    engine::Ref<engine::RectTransform> m_hudTramsform; ///< the HUD's own rectangle (set when created)
    engine::Ref<engine::UiText> m_priceText;           ///< the price on the button
    engine::Ref<UIMovHelper> m_recuseMover;            ///< slides the button in and out
    int m_price = 50;                                  ///< the price shown
    engine::Ref<engine::UiImage> m_recuseFace;         ///< the button's face: orange, or grey
    engine::Ref<engine::UiImage> m_recuseLip;          ///< the darker lip under the face
    int m_nLiveShown = -1;                             ///< 1 orange, 0 grey, -1 not yet painted

    /// A deep orange: its large white labels read at about 3.4:1 (a light orange gave 2.3:1).
    static constexpr engine::Rgba LIVE_FACE{0.88f, 0.40f, 0.10f, 1};
    static constexpr engine::Rgba LIVE_LIP{0.66f, 0.28f, 0.06f, 1};
    /// Dark enough that its white labels still read (about 5:1).
    static constexpr engine::Rgba GREY_FACE{0.32f, 0.35f, 0.42f, 1};
    static constexpr engine::Rgba GREY_LIP{0.27f, 0.29f, 0.35f, 1};

    void awake() override;
    void update() override;

    /// The zone reaches w to the left of and h below the button's pivot, all four edges included.
    bool IsInClickZone(const engine::Vec3& s) const override;
    engine::Vec3 GetPosFromScreenPos(const engine::Vec3& s) const override;

private:
    void ShowPrice();
    /// Orange while a tap would buy a size gain, grey while the tower is at full width or the
    /// coins do not pay for it (a tap then buys nothing and drops no tile).
    void ShowLive(bool live);
};
