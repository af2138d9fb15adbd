// The corner widget for the maker's other apps, as the menus call it; it shows nothing.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The home and lose pages ask it to appear and to hide. No scene places one, so `instance` stays
/// empty and callers skip it.
class UIPWCrossPromotionBanner : public engine::Behaviour<UIPWCrossPromotionBanner> {
public:
    /// Screen corners, in the order of the template's corner markers.
    enum POS { TL = 0, BL = 1, BR = 2, TR = 3 };

    static inline engine::Ref<UIPWCrossPromotionBanner> instance;

    void awake() override { instance = this; }

    /// Shows the widget at a corner, `offset` from it; false while there is nothing to promote.
    bool ShowCrossPromotion(POS, const engine::Vec3&) { return false; }
    void Show(bool) {}
};
