// PixelFont: the glyphs and the box mesh of a letter.
#include "scenes/PixelFont.h"

namespace {

struct Entry {
    char letter;
    PixelFont::Glyph rows;
};

constexpr Entry kGlyphs[] = {
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
};

// One side of a pixel's box. There is no entry for the back, which is how back faces are left out.
struct Face {
    engine::Vec3 normal;
    engine::Vec3 right; // across the face as seen from outside
    engine::Vec3 up;
    int dx, dy; // the neighbour pixel that hides this face (0, 0: never hidden)
};

// Right × up points inwards seen from outside, so bottom-left, top-left, top-right points out.
constexpr Face kFaces[5] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0, 0},   // front
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 0},    // right
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, -1, 0}, // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0, 1},    // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 0, -1}, // bottom
};

// Pixels outside the grid count as unlit, so faces on the letter's border are kept. The range
// check must come before the lookup.
bool lit(const PixelFont::Glyph& g, int x, int y) {
    // y counts up from the bottom row.
    if (x < 0 || x >= PixelFont::WIDTH || y < 0 || y >= PixelFont::HEIGHT) return false;
    // The rows are stored from the top, so y = 0 reads row 6 and y = 6 reads row 0.
    return g[static_cast<std::size_t>(PixelFont::HEIGHT - 1 - y)][x] == '#';
}

} // namespace

// Matches the exact character, so a lower-case letter finds nothing. The copied rows point to
// string literals and stay valid.
std::optional<PixelFont::Glyph> PixelFont::Find(char letter) {
    for (const Entry& e : kGlyphs)
        if (e.letter == letter) return e.rows;
    return std::nullopt;
}

namespace {

/// One box per lit pixel of `glyph`: the pixel's square grown by `grow`, from z0 to z1; faces
/// that a lit neighbour covers, and the back faces, are left out.
engine::MeshData pixelBoxes(const PixelFont::Glyph& glyph, float grow, float z0, float z1) {
    engine::MeshData mesh;
    const engine::Vec3 origin(-PixelFont::WIDTH * 0.5f, -PixelFont::HEIGHT * 0.5f, 0);
    const engine::Vec3 half(0.5f + grow, 0.5f + grow, (z1 - z0) * 0.5f);
    for (int y = 0; y < PixelFont::HEIGHT; ++y)
        for (int x = 0; x < PixelFont::WIDTH; ++x) {
            if (!lit(glyph, x, y)) continue;
            const engine::Vec3 centre = origin + engine::Vec3(x + 0.5f, y + 0.5f, (z0 + z1) * 0.5f);
            for (const Face& f : kFaces) {
                if ((f.dx != 0 || f.dy != 0) && lit(glyph, x + f.dx, y + f.dy)) continue;
                const auto base = static_cast<std::uint32_t>(mesh.positions.size());
                const engine::Vec3 c = centre + f.normal * half;
                const engine::Vec3 r = f.right * half;
                const engine::Vec3 u = f.up * half;
                mesh.positions.insert(mesh.positions.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
                for (int i = 0; i < 4; ++i)
                    mesh.normals.push_back(f.normal);
                mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    mesh.colors.assign(mesh.positions.size(), engine::Rgba8{255, 255, 255, 255});
    return mesh;
}

} // namespace

engine::MeshData PixelFont::LetterMesh(char letter, float depth) {
    const std::optional<Glyph> glyph = Find(letter);
    if (!glyph) return {};
    return pixelBoxes(*glyph, 0, -depth * 0.5f, depth * 0.5f);
}

engine::MeshData PixelFont::RimMesh(char letter, float depth, float grow, float inset, float back) {
    const std::optional<Glyph> glyph = Find(letter);
    if (!glyph) return {};
    return pixelBoxes(*glyph, grow, -depth * 0.5f + inset, depth * 0.5f + back);
}
