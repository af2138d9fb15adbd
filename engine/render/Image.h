// An RGBA8 picture in memory, rows from the top.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

/// width × height pixels of 4 bytes (r, g, b, a), row 0 at the top, no padding between rows.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    /// (x, y) from the top left; the caller keeps them inside the image.
    Rgba8 at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    /// Resizes, keeping the allocation when it is large enough.
    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.resize(static_cast<std::size_t>(w) * h * 4);
    }
};

} // namespace engine
