// Plain data the game side hands to a Renderer: handles, materials, lights, views, quads.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>

namespace engine {

/// An opaque handle to a renderer resource. Value 0 is "none"; a destroyed resource's handle
/// stays invalid even after its slot is reused (the value carries a generation).
template <class Tag> struct Handle {
    std::uint32_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const Handle&) const = default;
};
using MeshId = Handle<struct MeshTag>;
using TextureId = Handle<struct TextureTag>;

/// An axis-aligned rectangle. Which corner (x, y) is depends on the use; each use says so.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
};

enum class BlendMode : std::uint8_t {
    Opaque,   ///< no blending, writes depth
    Alpha,    ///< straight alpha blending, tests but does not write depth, drawn after the opaque meshes
    Additive, ///< colour × alpha added, like Alpha otherwise
};

/// How a mesh is shaded. The final colour is color × (vertex colour if useVertexColors) ×
/// (texture if set), lit by the view's lights when `lit`.
struct Material {
    Rgba color{1, 1, 1, 1};
    TextureId texture;           ///< none = white; sampled with the mesh's uvs
    bool useVertexColors = true; ///< multiply by the mesh's per-vertex colours
    bool lit = true;             ///< false: flat colour, lights ignored
    bool cullBackFaces = true;   ///< false for flat meshes seen from both sides
    BlendMode blend = BlendMode::Opaque;
};

/// A light infinitely far away. `direction` is the way the light travels (world space, need not be
/// normalised), e.g. (0, -1, 0) shines straight down.
struct DirectionalLight {
    Vec3 direction{0, -1, 0};
    Rgba color{1, 1, 1, 1};
    float intensity = 1.0f;
};

/// The lights of a view: up to two directional lights, an ambient colour and the two soft terms
/// that give flat-shaded boxes some polish.
struct Lighting {
    static constexpr int maxLights = 2;
    DirectionalLight lights[maxLights];
    int lightCount = 0;
    Rgba ambient{0.4f, 0.4f, 0.4f, 1};
    /// Ambient is scaled from (1 − hemisphere) on downward faces to (1 + hemisphere) on upward ones.
    float hemisphere = 0.15f;
    /// Strength of the light added at grazing view angles (silhouette brightening).
    float rim = 0.12f;
};

/// One camera's view of the 3D scene. Matrices come from CameraView (or anything equivalent):
/// `view` maps world to GL eye space, `projection` eye to clip space.
struct ViewDesc {
    Mat4 view{1};
    Mat4 projection{1};
    /// Eye position (w = 1) for a perspective camera, or the camera's forward direction (w = 0) for an
    /// orthographic one; used for the rim term.
    Vec4 eye{0, 0, 0, 1};
    /// Pixel rectangle, origin lower left. A zero size means the whole frame.
    Rect viewport;
    /// Clear depth before this view's meshes (a later camera drawing on top of an earlier one).
    bool clearDepth = true;
    Lighting lighting;
};

/// What a frame starts from.
struct FrameDesc {
    int width = 0, height = 0; ///< drawable size in pixels
    Rgba clearColor{0, 0, 0, 1};
    /// A vertical gradient from backgroundTop to backgroundBottom instead of the flat clear colour.
    bool gradientBackground = false;
    Rgba backgroundTop{0, 0, 0, 1};
    Rgba backgroundBottom{0, 0, 0, 1};
};

/// A textured, tinted quadrilateral in screen pixels, origin top left. Corners go top left, top
/// right, bottom right, bottom left (any quadrilateral, so rotated UI works). uv (0, 0) is the first
/// row (the top) of the uploaded image.
struct Quad2D {
    TextureId texture; ///< none = white
    Vec2 corners[4];
    Vec2 uvs[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Rgba8 color{255, 255, 255, 255};
    /// Pixels outside `clip` (origin top left) are not drawn when `clipped`.
    bool clipped = false;
    Rect clip;
};

/// A camera-facing square in a 3D view (a particle): centred on `position`, `size` world units a
/// side, turned by `angle` radians in the screen's plane.
struct Billboard {
    Vec3 position{0};
    float size = 1.0f;
    float angle = 0.0f;
    Rgba8 color{255, 255, 255, 255};
};

/// How a batch of billboards is drawn: the texture's colour × the billboard's, blended; billboards
/// test depth against the view's meshes but do not write it.
struct BillboardMaterial {
    TextureId texture; ///< none = white
    BlendMode blend = BlendMode::Additive;
};

/// Counters of the current (or, after endFrame, the last) frame.
struct RenderStats {
    std::uint32_t views = 0;
    std::uint32_t meshDraws = 0;
    std::uint32_t billboardDraws = 0; ///< batches of billboards (one draw call each)
    std::uint32_t billboards = 0;
    std::uint32_t quads = 0;
    std::uint32_t drawCalls = 0;    ///< GL draw calls issued (0 for the null renderer)
    std::uint32_t skippedDraws = 0; ///< draws naming a destroyed or unknown resource
};

} // namespace engine
