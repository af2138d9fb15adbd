// GamePages: one builder per page template (each in scenes/pages/), one line each.
#include "scenes/GamePages.h"

#include "scenes/pages/AdBannerTemplate.h"
#include "scenes/pages/AdPageTemplate.h"
#include "scenes/pages/HomePageTemplate.h"
#include "scenes/pages/HudPageTemplate.h"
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
        // The ad layer: the banner strip, then full-screen ads, which come to the front over it.
        AdBannerTemplate::Build,
        AdPageTemplate::Build,
    };
}
