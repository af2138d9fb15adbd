// Null renderer: validation and bookkeeping only.
#include "engine/render/NullRenderer.h"

#include "engine/runtime/Log.h"

namespace engine {

// Keeps sizes in two handle pools and counts draws, without storing vertices or pixels. The create
// calls return handles that later calls look up; with an unknown handle, updates return false,
// size queries give zero and draws count as skipped. beginFrame clears the counters, and mesh and
// billboard draws are counted as drawn only after a beginView in that frame. readPixels needs an
// endFrame first.
MeshId NullRenderer::createMesh(const MeshData& data) {
    if (const std::string problem = data.validate(); !problem.empty()) {
        Log::error("createMesh: " + problem);
        return {};
    }
    return m_meshes.insert({data.vertexCount()});
}

bool NullRenderer::updateMeshColors(MeshId mesh, std::span<const Rgba8> colors) {
    const MeshRecord* record = m_meshes.get(mesh);
    if (!record) return false;
    // The count was fixed by createMesh, so a recolour must cover the whole mesh.
    if (colors.size() != record->vertexCount) {
        Log::error("updateMeshColors: colour count differs from the vertex count");
        return false;
    }
    return true;
}

void NullRenderer::destroyMesh(MeshId mesh) {
    // Only receives the erased record; nothing reads it, as there is no GPU object to free.
    MeshRecord gone;
    m_meshes.erase(mesh, gone);
}

std::size_t NullRenderer::meshVertexCount(MeshId mesh) const {
    const MeshRecord* record = m_meshes.get(mesh);
    return record ? record->vertexCount : 0;
}

TextureId NullRenderer::createTexture(int width, int height, const std::uint8_t* rgba, bool) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::error("createTexture: empty picture");
        return {};
    }
    return m_textures.insert({width, height});
}

bool NullRenderer::updateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) {
    TextureRecord* record = m_textures.get(texture);
    // A refused update leaves the stored size as it was; an accepted one may change it.
    if (!record || width <= 0 || height <= 0 || !rgba) return false;
    *record = {width, height};
    return true;
}

void NullRenderer::destroyTexture(TextureId texture) {
    TextureRecord gone;
    m_textures.erase(texture, gone);
}

Vec2 NullRenderer::textureSize(TextureId texture) const {
    const TextureRecord* record = m_textures.get(texture);
    return record ? Vec2(record->width, record->height) : Vec2(0, 0);
}

void NullRenderer::beginFrame(const FrameDesc& frame) {
    m_frame = frame;
    m_stats = {};
}

void NullRenderer::beginView(const ViewDesc&) {
    ++m_stats.views;
}

void NullRenderer::drawMesh(MeshId mesh, const Mat4&, const Material& material) {
    // A material without a texture passes; only a texture handle that is set but unknown skips the
    // draw.
    if (m_stats.views == 0 || !m_meshes.get(mesh) ||
        (material.texture && !m_textures.get(material.texture))) {
        ++m_stats.skippedDraws;
        return;
    }
    ++m_stats.meshDraws;
}

void NullRenderer::drawBillboards(std::span<const Billboard> billboards, const BillboardMaterial& material) {
    // An empty batch counts neither as drawn nor as skipped.
    if (billboards.empty()) return;
    if (m_stats.views == 0 || (material.texture && !m_textures.get(material.texture))) {
        ++m_stats.skippedDraws;
        return;
    }
    ++m_stats.billboardDraws;
    // A batch of 50 adds one to billboardDraws and 50 here.
    m_stats.billboards += static_cast<std::uint32_t>(billboards.size());
}

void NullRenderer::submitQuad(const Quad2D& quad) {
    // Unlike meshes and billboards, quads need no view.
    if (quad.texture && !m_textures.get(quad.texture)) {
        ++m_stats.skippedDraws;
        return;
    }
    ++m_stats.quads;
}

void NullRenderer::endFrame() {
    m_frameDrawn = true;
}

bool NullRenderer::readPixels(Image& out) {
    if (!m_frameDrawn || m_frame.width <= 0 || m_frame.height <= 0) return false;
    out.resize(m_frame.width, m_frame.height);
    Rgba8 c = toRgba8(m_frame.clearColor);
    // The result is opaque whatever alpha the clear colour has.
    c.a = 255;
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
        out.pixels[i] = c.r;
        out.pixels[i + 1] = c.g;
        out.pixels[i + 2] = c.b;
        out.pixels[i + 3] = c.a;
    }
    return true;
}

} // namespace engine
