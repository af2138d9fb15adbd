// STAND-IN until the menu/fade/ads work lands: replaced at merge.
#pragma once

#include "engine/scene/Component.h"

/// The home page shown over the idle tower: only its page kind exists so far.
class UIHomeMenu : public engine::Behaviour<UIHomeMenu> {};
