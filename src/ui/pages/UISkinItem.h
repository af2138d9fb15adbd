// The parts of a skin row gathered in one place: lock frame, picture, price label, use button.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class UiImage;
class UiText;
} // namespace engine

/// Gathers only: it neither shows its cost nor reacts to its button nor stores anything.
class UISkinItem : public engine::Behaviour<UISkinItem> {
public:
    int m_nID = 0;
    engine::Ref<engine::UiImage> m_lockedFrame; ///< "LockedFrame"
    engine::Ref<engine::UiImage> m_image;       ///< "Image"
    int m_nCost = 500;
    std::string m_sTag;
    engine::Ref<engine::UiText> m_priceText; ///< "PriceText"
    engine::Ref<engine::Button> m_useButton; ///< "UseButton"

    /// Finds the parts by name anywhere below its own node; a missing one stays none.
    void awake() override;
};
