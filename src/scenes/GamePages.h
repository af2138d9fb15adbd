// The game's page templates, in the order the UI root registers them.
#pragma once

#include <vector>

#include "scenes/UiScenes.h"

class GamePages {
public:
    static std::vector<UiScenes::PageBuilder> All();
};
