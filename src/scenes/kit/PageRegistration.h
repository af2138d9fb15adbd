// One page's registration, made beside its template: where it stands among the pages, how it is built.
#pragma once

#include <array>

#include "engine/math/Types.h"
#include "engine/render/Image.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

/// What a page template may need from above the pages, handed down so they stay below the scenes.
struct PageNeeds {
    /// Paints a skin's preview: `size` pixels square, the tower in `palette`, `samples` per pixel side.
    using PreviewPainter = engine::Image (*)(int size, const std::array<engine::Rgba8, 4>& palette,
                                             int samples);
    /// The game scene's painter (the app icon's), for the shop's previews.
    PreviewPainter paintPreview = nullptr;
};

/// A page template's class gives one through `static PageRegistration Registration()`; the build
/// lists every template of src/scenes/pages (cmake/GamePageList.cmake) and GamePages orders them.
struct PageRegistration {
    using Build = void (*)(engine::World& world, engine::SceneNode& folder, const PageNeeds& needs);

    /// The UI root clones the pages by ascending order, and a page cloned later draws over the ones
    /// before it (of two pages of one kind, the first wins). Every page has an order of its own.
    /// The menus take 10 to 130, the cross-promotion 140 and 150, the ad layer 160 and 170, over
    /// everything; the gaps leave room for a page between two others.
    int order = 0;
    Build build = nullptr;
};

/// The registration of a template that needs nothing from above: `Build(world, folder)`.
template <void (*Build)(engine::World&, engine::SceneNode&)> PageRegistration PageAt(int order) {
    return {order,
            [](engine::World& world, engine::SceneNode& folder, const PageNeeds&) { Build(world, folder); }};
}
