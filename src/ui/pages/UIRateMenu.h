// Page kind the game navigates to; the page itself is built with the menus.
#pragma once

#include "engine/scene/Component.h"

/// The rate prompt that replaces the lose page every so many runs: only its page kind exists so far.
class UIRateMenu : public engine::Behaviour<UIRateMenu> {};
