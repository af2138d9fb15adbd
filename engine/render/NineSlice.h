// Geometry of nine-slice sprites: a picture cut into 3 × 3 cells whose corners keep their size.
#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Fills `out` with the cells of a nine-slice over `screen` (pixels, origin top left) and returns how
/// many: cells of zero width or height are left out, and the centre too unless `fillCenter`.
/// `textureSize` converts the borders (texture pixels) to uvs; borders scaled by `borderScale` that
/// do not fit into `screen` shrink in proportion. Each quad gets `color`; its texture is left none.
int nineSliceQuads(const Vec2& textureSize, const Rect& screen, const NineSliceBorders& borders,
                   const Rgba8& color, float borderScale, bool fillCenter, Quad2D out[9]);

/// The quad covering `screen` (origin top left) with texture rectangle `uv`.
Quad2D axisAlignedQuad(TextureId texture, const Rect& screen, const Rect& uv, const Rgba8& color);

} // namespace engine
