// Page kind the game navigates to; the page itself is built with the menus.
#pragma once

#include "engine/scene/Component.h"

/// The in-game HUD page: only its page kind exists so far.
class UIHudMenu : public engine::Behaviour<UIHudMenu> {};
