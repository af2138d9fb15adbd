// The renderer's backend-independent helpers: float colours, axis-aligned quads, nine-slices, PNGs.
#include "engine/render/Renderer.h"

#include "engine/render/ImageIo.h"
#include "engine/render/NineSlice.h"

namespace engine {

bool Renderer::updateMeshColors(MeshId mesh, std::span<const Rgba> colors) {
    // The scratch buffer keeps its capacity, so per-frame recolouring does not allocate.
    const std::size_t count = colors.size();
    // Sized to the input and not to the mesh: whether there is one colour per vertex is checked by
    // the overload called below, whose false is passed on.
    m_colorScratch.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_colorScratch[i] = toRgba8(colors[i]);
    return updateMeshColors(mesh, std::span<const Rgba8>(m_colorScratch));
}

void Renderer::drawQuad(TextureId texture, const Rect& screen, const Rect& uv, const Rgba& color) {
    submitQuad(axisAlignedQuad(texture, screen, uv, toRgba8(color)));
}

void Renderer::drawNineSlice(TextureId texture, const Rect& screen, const NineSliceBorders& borders,
                             const Rgba& color, float borderScale, bool fillCenter) {
    // Nine cells is the most a nine-slice can give; only the first `count` are filled, since a
    // centre left out makes fewer.
    Quad2D cells[9];
    const int count =
        nineSliceQuads(textureSize(texture), screen, borders, toRgba8(color), borderScale, fillCenter, cells);
    for (int i = 0; i < count; ++i) {
        // The slicing is given the texture's size but not its handle; a cell without one would
        // draw white.
        cells[i].texture = texture;
        submitQuad(cells[i]);
    }
}

bool Renderer::savePng(const std::string& path) {
    // When there is no frame to read back, the && stops before a file is written from whatever
    // m_readback still holds.
    return readPixels(m_readback) && writePng(path, m_readback);
}

} // namespace engine
