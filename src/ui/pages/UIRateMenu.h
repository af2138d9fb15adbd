// STAND-IN until the menu/fade/ads work lands: replaced at merge.
#pragma once

#include "engine/scene/Component.h"

/// The rate prompt that replaces the lose page every so many runs: only its page kind exists so far.
class UIRateMenu : public engine::Behaviour<UIRateMenu> {};
