// The game's page templates, in registration order, for UiScenes::Register.
#pragma once

#include <vector>

#include "scenes/UiScenes.h"

class GamePages {
public:
    static std::vector<UiScenes::PageBuilder> All();
};
