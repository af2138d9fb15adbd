// The renderer interface the engine draws through; the game never sees GL.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Nine-slice borders in texture pixels (how much of each edge of the picture stays unstretched).
struct NineSliceBorders {
    float left = 0, top = 0, right = 0, bottom = 0;
};

/// A frame is recorded, then drawn:
///
///     beginFrame(frame)
///       beginView(view)  drawMesh(...) drawBillboards(...) ...
///                                              — 3D, any number of views, each over the last
///       drawQuad(...) ...                      — 2D, over all views, in submission order
///     endFrame()                               — draws everything into the back buffer
///     readPixels(image) / savePng(path)        — optional, the frame just drawn
///     (the window then presents)
///
/// Within a view, opaque meshes are drawn first in submission order, then blended ones in submission
/// order (the caller sorts those back to front when it matters), then the billboard batches in
/// submission order. Resources may be created, updated
/// and destroyed at any time outside beginFrame/endFrame and between draws; a draw that names a
/// destroyed resource, or a mesh drawn before any beginView, is skipped and counted in
/// stats().skippedDraws. Everything happens on the thread that owns the GL context. Steady-state
/// frames do not allocate.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// "gl" or "null".
    virtual const char* backendName() const = 0;

    // --- meshes -------------------------------------------------------------------------------
    /// None (and a logged error) when `data` does not validate.
    virtual MeshId createMesh(const MeshData& data) = 0;
    /// Replaces every vertex colour; `colors` holds exactly one entry per vertex, else false.
    virtual bool updateMeshColors(MeshId mesh, std::span<const Rgba8> colors) = 0;
    /// As above, from float colours (each channel clamped to 0..1, × 255, fraction dropped).
    bool updateMeshColors(MeshId mesh, std::span<const Rgba> colors);
    virtual void destroyMesh(MeshId mesh) = 0;
    /// Vertex count of a live mesh, 0 for none or a destroyed one.
    virtual std::size_t meshVertexCount(MeshId mesh) const = 0;

    // --- textures -----------------------------------------------------------------------------
    /// `rgba` is width × height × 4 bytes, rows from the top. `smooth` picks linear filtering
    /// (false: nearest, for pixel art). None on a non-positive size.
    virtual TextureId createTexture(int width, int height, const std::uint8_t* rgba, bool smooth = true) = 0;
    /// Replaces the picture; the size may change (text labels re-rendered at another length).
    virtual bool updateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) = 0;
    virtual void destroyTexture(TextureId texture) = 0;
    /// Size of a live texture, (0, 0) otherwise.
    virtual Vec2 textureSize(TextureId texture) const = 0;

    // --- a frame ------------------------------------------------------------------------------
    virtual void beginFrame(const FrameDesc& frame) = 0;
    /// Starts a 3D view; the meshes drawn after it belong to it.
    virtual void beginView(const ViewDesc& view) = 0;
    /// `world` is the mesh's left-handed world matrix (translation, rotation, scale of its node).
    virtual void drawMesh(MeshId mesh, const Mat4& world, const Material& material) = 0;
    /// One batch of camera-facing squares of the current view, drawn with one draw call. The
    /// billboards are copied; an empty batch is ignored.
    virtual void drawBillboards(std::span<const Billboard> billboards, const BillboardMaterial& material) = 0;
    /// A quad in screen pixels (origin top left), over all 3D.
    virtual void submitQuad(const Quad2D& quad) = 0;
    /// Draws what was recorded into the back buffer.
    virtual void endFrame() = 0;

    /// The frame last drawn by endFrame, rows from the top, alpha 255. False when there is none.
    virtual bool readPixels(Image& out) = 0;

    /// Counters of the frame being recorded, or of the last frame after endFrame.
    virtual const RenderStats& stats() const = 0;

    // --- helpers over the virtual verbs -------------------------------------------------------
    /// An axis-aligned quad: `screen` in pixels from the top left, `uv` with (0, 0) at the texture's top
    /// left.
    void drawQuad(TextureId texture, const Rect& screen, const Rect& uv, const Rgba& color);
    void drawQuad(TextureId texture, const Rect& screen, const Rgba& color) {
        drawQuad(texture, screen, Rect{0, 0, 1, 1}, color);
    }
    /// A stretched picture whose borders keep their size (scaled by `borderScale`): up to 9 quads.
    /// When `screen` is too small for the borders they shrink in proportion. The centre is left out
    /// unless `fillCenter`.
    void drawNineSlice(TextureId texture, const Rect& screen, const NineSliceBorders& borders,
                       const Rgba& color, float borderScale = 1.0f, bool fillCenter = true);
    /// readPixels, then a PNG file at `path`.
    bool savePng(const std::string& path);

private:
    Image m_readback;                  // kept for savePng, so repeated screenshots reuse the buffer
    std::vector<Rgba8> m_colorScratch; // float colours converted for updateMeshColors
};

} // namespace engine
