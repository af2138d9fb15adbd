// The frame's 2D quads as one vertex array plus runs that share a texture and clip rectangle.
#pragma once

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// The vertex layout of the 2D pass (20 bytes).
struct QuadVertex {
    float x, y; ///< pixels, origin top left
    float u, v;
    Rgba8 color;
};

/// Consecutive quads drawn with one texture and one clip state: one draw call.
struct QuadRun {
    TextureId texture;
    bool clipped = false;
    Rect clip;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

/// Keeps submission order. Its vectors keep their capacity across clear(), so a steady frame does
/// not allocate.
class QuadBatch {
public:
    void clear();
    void add(const Quad2D& quad);

    std::span<const QuadVertex> vertices() const { return m_vertices; }
    std::span<const QuadRun> runs() const { return m_runs; }
    std::size_t quadCount() const { return m_vertices.size() / 4; }

private:
    std::vector<QuadVertex> m_vertices;
    std::vector<QuadRun> m_runs;
};

} // namespace engine
