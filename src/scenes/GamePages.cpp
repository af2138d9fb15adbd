// GamePages: the templates' own registrations, put in their order and handed what they need.
#include "scenes/GamePages.h"

#include <algorithm>

#include "scenes/AppIcon.h"

// Sorts the page registrations and wraps each in a builder taking only a world and a folder, with
// the shared needs already bound in.
std::vector<UiScenes::PageBuilder> GamePages::All() {
    std::vector<PageRegistration> pages = Registrations();
    // Stable, so pages with equal order keep the file-name order of Registrations().
    std::stable_sort(pages.begin(), pages.end(),
                     [](const PageRegistration& a, const PageRegistration& b) { return a.order < b.order; });
    PageNeeds needs;
    needs.paintPreview = &AppIcon::Paint;
    std::vector<UiScenes::PageBuilder> builders;
    builders.reserve(pages.size());
    // Captures are copies, because pages and needs are gone once this returns.
    for (const PageRegistration& page : pages)
        builders.emplace_back([build = page.build, needs](engine::World& world, engine::SceneNode& folder) {
            build(world, folder, needs);
        });
    return builders;
}
