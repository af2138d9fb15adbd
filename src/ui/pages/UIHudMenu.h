// STAND-IN until the menu/fade/ads work lands: replaced at merge.
#pragma once

#include "engine/scene/Component.h"

/// The in-game HUD page: only its page kind exists so far.
class UIHudMenu : public engine::Behaviour<UIHudMenu> {};
