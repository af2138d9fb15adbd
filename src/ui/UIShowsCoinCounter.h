// Marks a page that leaves the HUD's coin counter on screen: its layout keeps the top-left corner free.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

/// On a page's root. While any enabled page lacks it, the HUD hides the counter (HudCoinCounter),
/// so a page that does not show coins may use the corner the counter sits in.
class UIShowsCoinCounter : public engine::Behaviour<UIShowsCoinCounter> {
public:
    /// Kind tag (the game's block): the counter asks every page for it every frame.
    static constexpr std::uint16_t kKindTag = 0x0202;
    UIShowsCoinCounter() { setKindTag(kKindTag); }
};
