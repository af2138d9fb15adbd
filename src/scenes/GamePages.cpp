// GamePages: the list of page builders.
#include "scenes/GamePages.h"

#include "scenes/pages/AdPageTemplate.h"
#include "scenes/pages/LosePageTemplate.h"
#include "scenes/pages/MessageBoxTemplate.h"
#include "scenes/pages/RatePageTemplate.h"
#include "scenes/pages/SharePageTemplate.h"

std::vector<UiScenes::PageBuilder> GamePages::All() {
    return {
        LosePageTemplate::Build,
        RatePageTemplate::Build,
        RatePageTemplate::BuildGeneral,
        SharePageTemplate::Build,
        MessageBoxTemplate::Build,
        MessageBoxTemplate::BuildPlain,
        // Last: full-screen ads come to the front over every other page.
        AdPageTemplate::Build,
    };
}
