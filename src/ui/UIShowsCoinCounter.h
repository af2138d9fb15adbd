// Marks a page that leaves the HUD's coin counter on screen: its layout keeps the top-left corner free.
#pragma once

#include "engine/scene/Component.h"

/// On a page's root. While any enabled page lacks it, the HUD hides the counter (HudCoinCounter),
/// so a page that does not show coins may use the corner the counter sits in.
class UIShowsCoinCounter : public engine::Behaviour<UIShowsCoinCounter> {};
