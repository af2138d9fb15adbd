// GamePages: one builder per page template (each in scenes/pages/), one line each.
#include "scenes/GamePages.h"

#include "scenes/pages/AdPageTemplate.h"
#include "scenes/pages/HomePageTemplate.h"
#include "scenes/pages/HudPageTemplate.h"
#include "scenes/pages/LeaderboardPageTemplate.h"
#include "scenes/pages/LosePageTemplate.h"
#include "scenes/pages/MessageBoxTemplate.h"
#include "scenes/pages/RatePageTemplate.h"
#include "scenes/pages/SettingsMenuTemplate.h"
#include "scenes/pages/SharePageTemplate.h"
#include "scenes/pages/TextPopupTemplate.h"

std::vector<UiScenes::PageBuilder> GamePages::All() {
    return {
        HomePageTemplate::Build,
        HudPageTemplate::Build,
        TextPopupTemplate::Build,
        SettingsMenuTemplate::Build,
        LosePageTemplate::Build,
        RatePageTemplate::Build,
        RatePageTemplate::BuildGeneral,
        SharePageTemplate::Build,
        MessageBoxTemplate::Build,
        MessageBoxTemplate::BuildPlain,
        LeaderboardPageTemplate::Build,
        // Last: full-screen ads come to the front over every other page.
        AdPageTemplate::Build,
    };
}
