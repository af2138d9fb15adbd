// MeshFilter: colour edits bump a version the render system uploads from.
#include "engine/render/MeshFilter.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/KindTags.h"

namespace engine {

// Holds a node's vertex data and counts its colour edits: setColors and setAllColors each raise
// m_colorVersion, which starts one above uploadedColorVersion, so a new filter already differs
// from what was uploaded.
MeshFilter::MeshFilter() {
    setKindTag(kind::kMeshFilter);
}

MeshFilter::MeshFilter(MeshData data) : m_data(std::move(data)) {
    setKindTag(kind::kMeshFilter);
}

MeshFilter::~MeshFilter() {
    // Once gpuOwner has expired the lock gives null, and gpuMesh is not touched.
    if (const auto owner = gpuOwner.lock(); owner && gpuMesh) (*owner)->destroyMesh(gpuMesh);
}

bool MeshFilter::setColors(const std::vector<Rgba8>& colors) {
    if (colors.size() != m_data.vertexCount()) return false;
    m_data.colors = colors;
    ++m_colorVersion;
    return true;
}

void MeshFilter::setAllColors(Rgba8 color) {
    m_data.colors.resize(m_data.vertexCount());
    std::fill(m_data.colors.begin(), m_data.colors.end(), color);
    ++m_colorVersion;
}

} // namespace engine
