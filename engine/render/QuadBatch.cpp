// Appends quads to the 2D batch, starting a new run when texture or clipping changes.
#include "engine/render/QuadBatch.h"

namespace engine {

void QuadBatch::clear() {
    m_vertices.clear();
    m_runs.clear();
}

void QuadBatch::add(const Quad2D& quad) {
    const auto index = static_cast<std::uint32_t>(quadCount());
    const bool sameRun = !m_runs.empty() && m_runs.back().texture == quad.texture &&
                         m_runs.back().clipped == quad.clipped &&
                         (!quad.clipped || m_runs.back().clip == quad.clip);
    if (sameRun) {
        ++m_runs.back().quadCount;
    } else {
        m_runs.push_back({quad.texture, quad.clipped, quad.clipped ? quad.clip : Rect{}, index, 1});
    }
    for (int i = 0; i < 4; ++i)
        m_vertices.push_back(
            {quad.corners[i].x, quad.corners[i].y, quad.uvs[i].x, quad.uvs[i].y, quad.color});
}

} // namespace engine
