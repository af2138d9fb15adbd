// Page kind the game navigates to; the page itself is built with the menus.
#pragma once

#include "engine/scene/Component.h"

/// The page shown when a run ends: only its page kind exists so far.
class UILoseMenu : public engine::Behaviour<UILoseMenu> {};
