// GamePages: one builder per page template (each in scenes/pages/), one line each.
#include "scenes/GamePages.h"

#include "scenes/AppIcon.h"
#include "scenes/pages/UIAdBannerTemplate.h"
#include "scenes/pages/UIAdPageTemplate.h"
#include "scenes/pages/UIHomeMenuTemplate.h"
#include "scenes/pages/UIHudMenuTemplate.h"
#include "scenes/pages/UILeaderboardMenuTemplate.h"
#include "scenes/pages/UILoseMenuTemplate.h"
#include "scenes/pages/UIMessageBoxTemplate.h"
#include "scenes/pages/UINamePageTemplate.h"
#include "scenes/pages/UIPWCrossPromotionBannerTemplate.h"
#include "scenes/pages/UIPWCrossPromotionTemplate.h"
#include "scenes/pages/UIPWMessageBoxTemplate.h"
#include "scenes/pages/UIPWRateMenuTemplate.h"
#include "scenes/pages/UIRateMenuTemplate.h"
#include "scenes/pages/UISettingsMenuTemplate.h"
#include "scenes/pages/UIShareMenuTemplate.h"
#include "scenes/pages/UIShopMenuTemplate.h"
#include "scenes/pages/UITextPopupMenuTemplate.h"

std::vector<UiScenes::PageBuilder> GamePages::All() {
    return {
        UIHomeMenuTemplate::Build,
        UIHudMenuTemplate::Build,
        UITextPopupMenuTemplate::Build,
        UISettingsMenuTemplate::Build,
        UILoseMenuTemplate::Build,
        UIRateMenuTemplate::Build,
        UIPWRateMenuTemplate::Build,
        UIShareMenuTemplate::Build,
        UIPWMessageBoxTemplate::Build,
        UIMessageBoxTemplate::Build,
        UILeaderboardMenuTemplate::Build,
        UINamePageTemplate::Build,
        [](engine::World& world, engine::SceneNode& folder) {
            UIShopMenuTemplate::Build(world, folder, &AppIcon::Paint);
        },
        // The maker's other apps: the corner banner over the home and lose pages, the full page.
        UIPWCrossPromotionBannerTemplate::Build,
        UIPWCrossPromotionTemplate::Build,
        // The ad layer: the banner strip, then full-screen ads, which come to the front over it.
        UIAdBannerTemplate::Build,
        UIAdPageTemplate::Build,
    };
}
