// The game's page templates, each registered beside its template, in the order the UI root takes them.
#pragma once

#include <vector>

#include "scenes/UiScenes.h"
#include "scenes/kit/PageRegistration.h"

class GamePages {
public:
    /// Every page's builder, by ascending order (PageRegistration::order).
    static std::vector<UiScenes::PageBuilder> All();
    /// Every template's registration, in the order of their file names (made by the build from
    /// src/scenes/pages/*Template.cpp).
    static std::vector<PageRegistration> Registrations();
};
