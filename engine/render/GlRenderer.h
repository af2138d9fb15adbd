// The OpenGL 3.3 core renderer (only what GLES 3.0 also has).
#pragma once

#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/GlFunctions.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/HandlePool.h"

#include <memory>
#include <vector>

namespace engine {

/// Draws into the default framebuffer of the GL context that is current when it is created; that
/// context must stay current and alive for the renderer's whole life (the Window outlives it).
/// Frames are recorded and drawn in endFrame, so GL work happens in one place per frame.
class GlRenderer final : public Renderer {
public:
    /// Loads the GL functions and builds the shaders; nullptr (with a logged error) when the current
    /// context lacks something.
    static std::unique_ptr<GlRenderer> create();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    using Renderer::updateMeshColors;

    const char* backendName() const override { return "gl"; }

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

    /// Waits until the GPU has finished the frame (benchmarks; never needed for correctness).
    void finish();

private:
    GlRenderer() = default;
    bool init();
    void initBillboards();

    struct GlMesh {
        GLuint vao = 0;
        GLuint vertexBuffer = 0; // position, normal, uv interleaved; never changes
        GLuint colorBuffer = 0;  // the vertex colours, rewritten by updateMeshColors
        GLuint indexBuffer = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t indexCount = 0;
    };
    struct GlTexture {
        GLuint name = 0;
        int width = 0, height = 0;
    };
    struct MeshDraw {
        MeshId mesh;
        Material material;
        Mat4 world;
    };
    struct BillboardBatch {
        BillboardMaterial material;
        std::uint32_t firstQuad = 0;
        std::uint32_t quadCount = 0;
    };
    struct ViewRecord {
        ViewDesc desc;
        std::uint32_t firstDraw = 0;
        std::uint32_t drawCount = 0;
        std::uint32_t firstBatch = 0;
        std::uint32_t batchCount = 0;
    };
    struct BillboardVertex {
        Vec3 center;
        Vec2 offset;
        Vec2 uv;
        Rgba8 color;
    };
    struct MeshUniforms {
        GLint viewProjection, world, normalMatrix, color, useVertexColor, texture, lit, toLight, lightColor,
            ambient, eye, soft;
    };

    void releaseMesh(GlMesh& mesh);
    GLuint textureName(TextureId texture) const;
    void drawBackground();
    void drawView(const ViewRecord& view);
    void drawMeshes(const ViewRecord& view, bool blended);
    void drawBillboardBatches(const ViewRecord& view);
    void uploadBillboards();
    void drawQuads();
    void ensureQuadIndices(std::size_t quads);
    void checkErrors(const char* where);

    HandlePool<GlMesh, MeshTag> m_meshes;
    HandlePool<GlTexture, TextureTag> m_textures;

    GlProgram m_meshProgram;
    GlProgram m_quadProgram;
    GlProgram m_backgroundProgram;
    GlProgram m_billboardProgram;
    GLint m_billboardView = -1, m_billboardProjection = -1, m_billboardTexture = -1;
    MeshUniforms m_mesh{};
    GLint m_quadScreenSize = -1, m_quadTexture = -1;
    GLint m_backgroundTop = -1, m_backgroundBottom = -1;

    GLuint m_whiteTexture = 0;
    GLuint m_emptyVao = 0; // core profile needs a bound VAO even for the buffer-less background
    GLuint m_quadVao = 0, m_quadVertices = 0, m_quadIndices = 0;
    std::size_t m_quadVertexCapacity = 0;             // bytes allocated in m_quadVertices
    std::size_t m_quadIndexCapacity = 0;              // quads covered by m_quadIndices
    GLuint m_billboardVao = 0, m_billboardBuffer = 0; // shares m_quadIndices
    std::size_t m_billboardCapacity = 0;              // bytes allocated in m_billboardBuffer
    std::vector<std::uint32_t> m_indexScratch;

    FrameDesc m_frame;
    std::vector<ViewRecord> m_views;
    std::vector<MeshDraw> m_draws;
    std::vector<BillboardBatch> m_batches;
    std::vector<BillboardVertex> m_billboardVertices;
    QuadBatch m_quads;
    bool m_inFrame = false;
    bool m_frameDrawn = false;
    bool m_reportedError = false;
    RenderStats m_stats;
};

} // namespace engine
