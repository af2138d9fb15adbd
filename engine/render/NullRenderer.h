// The headless renderer: keeps resource bookkeeping and counters, draws nothing.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/detail/HandlePool.h"

namespace engine {

/// Accepts every call of the interface with the same validation as the GL renderer (so headless runs
/// see the same failures), but keeps only sizes. readPixels gives the frame's clear colour.
class NullRenderer final : public Renderer {
public:
    using Renderer::updateMeshColors;

    const char* backendName() const override { return "null"; }

    MeshId createMesh(const MeshData& data) override;
    bool updateMeshColors(MeshId mesh, std::span<const Rgba8> colors) override;
    void destroyMesh(MeshId mesh) override;
    std::size_t meshVertexCount(MeshId mesh) const override;

    TextureId createTexture(int width, int height, const std::uint8_t* rgba, bool smooth = true) override;
    bool updateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) override;
    void destroyTexture(TextureId texture) override;
    Vec2 textureSize(TextureId texture) const override;

    void beginFrame(const FrameDesc& frame) override;
    void beginView(const ViewDesc& view) override;
    void drawMesh(MeshId mesh, const Mat4& world, const Material& material) override;
    void drawBillboards(std::span<const Billboard> billboards, const BillboardMaterial& material) override;
    void submitQuad(const Quad2D& quad) override;
    void endFrame() override;
    bool readPixels(Image& out) override;
    const RenderStats& stats() const override { return m_stats; }

    std::size_t meshCount() const { return m_meshes.size(); }
    std::size_t textureCount() const { return m_textures.size(); }

private:
    struct MeshRecord {
        std::size_t vertexCount = 0;
    };
    struct TextureRecord {
        int width = 0, height = 0;
    };

    HandlePool<MeshRecord, MeshTag> m_meshes;
    HandlePool<TextureRecord, TextureTag> m_textures;
    FrameDesc m_frame;
    bool m_frameDrawn = false;
    RenderStats m_stats;
};

} // namespace engine
