// A small 5 × 7 pixel font of our own, and 3D letters built from it: one box per lit pixel, merged
// into one mesh per letter.
#pragma once

#include <array>
#include <optional>

#include "engine/render/MeshData.h"

class PixelFont {
public:
    static constexpr int WIDTH = 5;
    static constexpr int HEIGHT = 7;
    /// Rows from the top; '#' is a lit pixel.
    using Glyph = std::array<const char*, HEIGHT>;

    /// The glyph of an upper-case letter the font has (those of the game's name), else none.
    static std::optional<Glyph> Find(char letter);
    /// The letter as boxes of one unit a side and `depth` deep, front face towards −Z, centred on
    /// the origin. Faces between two lit pixels, and the back faces, are left out. White vertex
    /// colours. Empty (no vertices) for a letter the font lacks.
    static engine::MeshData LetterMesh(char letter, float depth);
    /// The letter's rim: every lit pixel's box grown by `grow` on each side across the face, from
    /// `inset` behind the letter's front to `back` behind its back, so it shows as a border round
    /// the letter seen from the front. White vertex colours; empty for a letter the font lacks.
    static engine::MeshData RimMesh(char letter, float depth, float grow, float inset, float back);
};
