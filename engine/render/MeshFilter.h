// The node's own mesh instance: CPU data the game may recolour, uploaded by the render system.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer;

/// Every MeshFilter owns its mesh, so recolouring one node never changes another (a clone gets a
/// copy of the data and its own GPU mesh).
class MeshFilter : public Behaviour<MeshFilter> {
public:
    MeshFilter();
    explicit MeshFilter(MeshData data);
    MeshFilter(const MeshFilter& other) : Behaviour<MeshFilter>(other), m_data(other.m_data) {}
    ~MeshFilter() override;

    const MeshData& mesh() const { return m_data; }
    std::size_t vertexCount() const { return m_data.vertexCount(); }
    /// Replaces every vertex colour (sizes other than the vertex count are refused).
    bool setColors(const std::vector<Rgba8>& colors);
    /// Paints every vertex one colour without building an array.
    void setAllColors(Rgba8 color);
    std::uint32_t colorVersion() const { return m_colorVersion; }

    // --- owned by the render system --------------------------------------------------------
    MeshId gpuMesh;
    /// The renderer holding gpuMesh; expires with the render system, so a filter that outlives it
    /// leaves the freeing to the renderer.
    std::weak_ptr<Renderer*> gpuOwner;
    std::uint32_t uploadedColorVersion = 0;

private:
    MeshData m_data;
    std::uint32_t m_colorVersion = 1;
};

} // namespace engine
