// STAND-IN until the menu/fade/ads work lands: replaced at merge.
#pragma once

#include "engine/scene/Component.h"

/// The page shown when a run ends: only its page kind exists so far.
class UILoseMenu : public engine::Behaviour<UILoseMenu> {};
