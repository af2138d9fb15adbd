// Mesh validation and the cube and quad primitives.
#include "engine/render/MeshData.h"

namespace engine {

std::string MeshData::validate() const {
    const std::size_t n = positions.size();
    if (n == 0) return "mesh has no vertices";
    if (normals.size() != n) return "mesh needs one normal per vertex";
    if (!colors.empty() && colors.size() != n) return "mesh needs one colour per vertex or none";
    if (!uvs.empty() && uvs.size() != n) return "mesh needs one uv per vertex or none";
    if (indices.empty() || indices.size() % 3 != 0)
        return "mesh index count must be a positive multiple of 3";
    for (std::uint32_t index : indices)
        if (index >= n) return "mesh index out of range";
    return {};
}

namespace {

struct Face {
    Vec3 normal;
    Vec3 right; // across the face as seen from outside
    Vec3 up;
};

} // namespace

MeshData unitCube() {
    // Seen from outside each face, right × up points inwards in left-handed numbers, so the order
    // bottom-left, top-left, top-right (cross of up then right) points outwards.
    static constexpr Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // front (towards a camera looking along +Z)
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, // bottom
    };
    MeshData mesh;
    mesh.positions.reserve(24);
    mesh.normals.reserve(24);
    mesh.uvs.reserve(24);
    mesh.indices.reserve(36);
    for (const Face& face : faces) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        const Vec3 centre = face.normal * 0.5f;
        const Vec3 r = face.right * 0.5f;
        const Vec3 u = face.up * 0.5f;
        // bottom-left, top-left, top-right, bottom-right
        mesh.positions.insert(mesh.positions.end(),
                              {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
        mesh.uvs.insert(mesh.uvs.end(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
        for (int i = 0; i < 4; ++i)
            mesh.normals.push_back(face.normal);
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.colors.assign(mesh.positions.size(), Rgba8{255, 255, 255, 255});
    return mesh;
}

MeshData unitQuad() {
    MeshData mesh;
    mesh.positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    mesh.normals.assign(4, Vec3{0, 0, -1});
    mesh.uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    mesh.colors.assign(4, Rgba8{255, 255, 255, 255});
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

} // namespace engine
