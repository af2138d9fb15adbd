// Page kind the game navigates to; the page itself is built with the menus.
#pragma once

#include "engine/scene/Component.h"

/// The home page shown over the idle tower: only its page kind exists so far.
class UIHomeMenu : public engine::Behaviour<UIHomeMenu> {};
