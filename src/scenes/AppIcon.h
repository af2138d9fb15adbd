// The game's icon, painted from its own look: a short stacked tower in the tile palette on the sky.
#pragma once

#include <array>

#include "engine/math/Types.h"
#include "engine/render/Image.h"

/// A rounded square of the game's sky gradient with a tower of tiles seen from the game's
/// three-quarter view, coloured along the palette as the tower climbs, the top tile still
/// swinging out to one side. Small icons get fewer, thicker tiles so they still read as a tower.
/// Edges are smoothed by painting at several samples per pixel.
class AppIcon {
public:
    /// The sizes the desktop's icon theme asks for (square, in pixels).
    static constexpr std::array<int, 9> SIZES = {16, 22, 24, 32, 48, 64, 128, 256, 512};

    using Palette = std::array<engine::Rgba8, 4>;

    /// An RGBA picture `size` pixels square (transparent outside the rounded square); empty for
    /// sizes below 8 or above 1024. The tower is painted in `palette` (the game's own by default:
    /// the shop paints each skin's preview this way).
    /// `samples` per pixel side smooth the edges: 0 picks 8 for small icons and 4 for large ones
    /// (a picture seen only in the game, such as the shop's preview, does with 2).
    static engine::Image Paint(int size);
    static engine::Image Paint(int size, const Palette& palette, int samples = 0);
    /// The same tower on sky that reaches every edge, small enough to stay whole inside the
    /// central circle a launcher's mask keeps (a web app's "maskable" icon).
    static engine::Image PaintMaskable(int size);
    /// The colour of tower level `level`, as the game colours it.
    static engine::Rgba8 LevelColor(int level);
    static engine::Rgba8 LevelColor(int level, const Palette& palette);

private:
    static engine::Image paint(int size, const Palette& palette, int samples, bool maskable);
};
