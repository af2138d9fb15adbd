// GamePages: one builder per page template (each in scenes/pages/), one line each.
#include "scenes/GamePages.h"

#include "scenes/pages/HomePageTemplate.h"
#include "scenes/pages/HudPageTemplate.h"
#include "scenes/pages/SettingsMenuTemplate.h"
#include "scenes/pages/TextPopupTemplate.h"

std::vector<UiScenes::PageBuilder> GamePages::All() {
    return {
        HomePageTemplate::Build,
        HudPageTemplate::Build,
        TextPopupTemplate::Build,
        SettingsMenuTemplate::Build,
    };
}
