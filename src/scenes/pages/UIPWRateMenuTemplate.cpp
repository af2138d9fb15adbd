// UIPWRateMenuTemplate: the rate prompt's card on the general rate page.
#include "scenes/pages/UIPWRateMenuTemplate.h"

#include "engine/scene/SceneNode.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/pages/UIRateMenuTemplate.h"
#include "ui/pages/UIPWRateMenu.h"

// Creates the page with its own component and dimming, then leaves the content to the layout of
// UIRateMenuTemplate, so a change to that layout shows here too.
void UIPWRateMenuTemplate::Build(engine::World& world, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<UIPWRateMenu>(world, folder, "PWRatePage", 0.62f);
    UIRateMenuTemplate::Layout(world, *page->node());
}

PageRegistration UIPWRateMenuTemplate::Registration() {
    return PageAt<&UIPWRateMenuTemplate::Build>(70);
}
