// An axis-aligned rectangle: local UI space (y up) or screen space (y down), as each use says.
#pragma once

#include "engine/math/Types.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    static constexpr UiRect fromMinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Min edges inclusive, max edges exclusive, so neighbouring rectangles never both contain a point.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    /// Each side moved outward by its own amount (negative amounts move it inward).
    constexpr UiRect expanded(float left, float bottom, float right, float top) const {
        return {x - left, y - bottom, width + left + right, height + bottom + top};
    }
    constexpr bool operator==(const UiRect&) const = default;
};

} // namespace engine
