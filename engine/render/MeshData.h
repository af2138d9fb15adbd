// CPU-side mesh description handed to Renderer::createMesh, and the built-in primitives.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Triangles over shared vertices. Positions and normals are in the mesh's own left-handed space; a
/// triangle's vertices a, b, c are ordered so that cross(b − a, c − a) points out of its front face.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;          ///< one per position
    std::vector<Rgba8> colors;          ///< one per position, or empty for white
    std::vector<Vec2> uvs;              ///< one per position, or empty for (0, 0)
    std::vector<std::uint32_t> indices; ///< three per triangle

    std::size_t vertexCount() const { return positions.size(); }

    /// Empty when the data is usable; otherwise what is wrong with it.
    std::string validate() const;
};

/// A cube of size 1 centred on the origin: 24 vertices (4 per face, so each face has its own normal),
/// 36 indices, white vertex colours, uvs covering each face.
MeshData unitCube();

/// A square of size 1 in the XY plane centred on the origin, facing −Z (towards a camera that looks
/// along +Z): 4 vertices, 6 indices, white, uv (0, 0) at the top left.
MeshData unitQuad();

} // namespace engine
