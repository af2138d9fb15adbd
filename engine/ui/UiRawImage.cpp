// UiRawImage: one quad.
#include "engine/ui/UiRawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiQuadEmitter.h"

namespace engine {

Vec2 UiRawImage::nativeSize() const {
    if (!texture) return Vec2(0);
    return {static_cast<float>(texture->width()) * uvRect.width,
            static_cast<float>(texture->height()) * uvRect.height};
}

void UiRawImage::populate(UiQuadEmitter& out) {
    if (const RectTransform* rt = rectTransform()) out.addRect(rt->rect(), uvRect, texture, color * tint());
}

} // namespace engine
