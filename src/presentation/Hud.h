// The in-game HUD: the rescue button (slides in with the HUD page, shows the price, takes the tap)
// and the mapping from screen positions to HUD positions.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "game/HudLink.h"

namespace engine {
class RectTransform;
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

    void awake() override;
    void update() override;

    /// The zone reaches w to the left of and h below the button's pivot, all four edges included.
    bool IsInClickZone(const engine::Vec3& s) const override;
    engine::Vec3 GetPosFromScreenPos(const engine::Vec3& s) const override;

private:
    void ShowPrice();
};
