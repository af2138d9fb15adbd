// The built-in primitives and mesh validation.
#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

#include <map>

namespace engine {
namespace {

// Checks the built-in cube and quad, then the message validate gives for each kind of damage,
// where an empty string means a sound mesh. This helper takes the indices three at a time and
// requires the cross product of two edges, which follows the winding, to point to the same side as
// the first corner's normal. It does no range checks, so it needs indices that come in threes and
// stay within the vertex arrays.
void expectOutwardTriangles(const MeshData& mesh) {
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]];
        const Vec3 b = mesh.positions[mesh.indices[t + 1]];
        const Vec3 c = mesh.positions[mesh.indices[t + 2]];
        const Vec3 n = mesh.normals[mesh.indices[t]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0) << "triangle " << t / 3 << " is wound inwards";
    }
}

TEST(MeshData, UnitCubeHasFourVerticesPerFaceWithOutwardNormals) {
    const MeshData cube = unitCube();
    ASSERT_EQ(cube.vertexCount(), 24u);
    EXPECT_EQ(cube.indices.size(), 36u);
    EXPECT_EQ(cube.validate(), "");
    std::map<std::tuple<float, float, float>, int> verticesPerNormal;
    // Starts inside out, so the first vertex replaces both bounds.
    Vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < cube.vertexCount(); ++i) {
        const Vec3 p = cube.positions[i];
        const Vec3 n = cube.normals[i];
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f);
        // A corner such as (0.5, -0.5, 0.5) with normal (1, 0, 0) gives 0.5; a normal pointing
        // inwards would give -0.5.
        EXPECT_NEAR(glm::dot(p, n), 0.5f, 1e-6f) << "vertex " << i << " lies on the face its normal names";
        EXPECT_EQ(cube.colors[i], (Rgba8{255, 255, 255, 255}));
        // A new key starts at zero. Keys compare as floats, so 0 and -0 count as the same normal.
        ++verticesPerNormal[{n.x, n.y, n.z}];
    }
    EXPECT_EQ(lo, Vec3(-0.5f));
    EXPECT_EQ(hi, Vec3(0.5f));
    EXPECT_EQ(verticesPerNormal.size(), 6u);
    for (const auto& [normal, count] : verticesPerNormal)
        EXPECT_EQ(count, 4);
    expectOutwardTriangles(cube);
}

TEST(MeshData, UnitQuadFacesMinusZ) {
    const MeshData quad = unitQuad();
    EXPECT_EQ(quad.validate(), "");
    EXPECT_EQ(quad.vertexCount(), 4u);
    for (const Vec3& n : quad.normals)
        EXPECT_EQ(n, Vec3(0, 0, -1));
    expectOutwardTriangles(quad);
}

TEST(MeshData, ValidateNamesTheProblem) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*spoil)(MeshData&);
        const char* problem;
    };
    const Case cases[] = {
        {"no vertices", [](MeshData& m) { m = MeshData{}; }, "mesh has no vertices"},
        {"missing normal", [](MeshData& m) { m.normals.pop_back(); }, "mesh needs one normal per vertex"},
        {"short colours", [](MeshData& m) { m.colors.resize(3); },
         "mesh needs one colour per vertex or none"},
        {"short uvs", [](MeshData& m) { m.uvs.resize(1); }, "mesh needs one uv per vertex or none"},
        {"broken triangle", [](MeshData& m) { m.indices.pop_back(); },
         "mesh index count must be a positive multiple of 3"},
        {"index past the end", [](MeshData& m) { m.indices[5] = 24; }, "mesh index out of range"},
        {"no colours is fine", [](MeshData& m) { m.colors.clear(); }, ""},
        {"no uvs is fine", [](MeshData& m) { m.uvs.clear(); }, ""},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh cube, so damage never carries over. The cube has 24 vertices,
        // which makes index 24 the first one out of range, and removing one of its 36 indices
        // leaves an incomplete triangle.
        MeshData mesh = unitCube();
        c.spoil(mesh);
        EXPECT_EQ(mesh.validate(), c.problem) << c.name;
    }
}

} // namespace
} // namespace engine
