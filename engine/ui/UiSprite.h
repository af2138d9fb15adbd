// A region of a UiTexture with nine-slice borders, shared by the images that show it.
#pragma once

#include <memory>

#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

struct UiSprite {
    const UiTexture* texture = nullptr;
    UiRect rect;    ///< in texture pixels, origin at the top left; empty: the whole texture
    Vec4 border{0}; ///< nine-slice border widths in sprite pixels: left, bottom, right, top
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100; ///< 100 sprite pixels make 100 canvas units at multiplier 1

    static std::shared_ptr<UiSprite> create(const UiTexture* texture, UiRect rect = {}, Vec4 border = Vec4(0),
                                            Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100) {
        auto s = std::make_shared<UiSprite>();
        s->texture = texture;
        s->rect = rect;
        s->border = border;
        s->pivot = pivot;
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }

    /// The region in texture pixels (the whole texture when no rect was given).
    UiRect pixelRect() const {
        if (rect.width > 0 && rect.height > 0) return rect;
        return texture
                   ? UiRect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}
                   : UiRect{};
    }
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

} // namespace engine
