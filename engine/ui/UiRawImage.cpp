// UiRawImage: one quad.
#include "engine/ui/UiRawImage.h"

#include "engine/ui/detail/UiQuadEmitter.h"

namespace engine {

// Shows a chosen part of a texture as a single quad and detects edits by comparing its fields with
// those last drawn.
Vec2 UiRawImage::nativeSize() const {
    if (!texture) return Vec2(0);
    return {static_cast<float>(texture->width()) * uvRect.width,
            static_cast<float>(texture->height()) * uvRect.height};
}

bool UiRawImage::lookChanged() const {
    return Graphic::lookChanged() || texture != m_drawnTexture ||
           (texture && texture->uid() != m_drawnTextureUid) || uvRect != m_drawnUvRect;
}

void UiRawImage::rememberLook() {
    Graphic::rememberLook();
    m_drawnTexture = texture;
    // The texture is dereferenced here and in lookChanged, so the field must be changed or cleared
    // before its texture is destroyed.
    m_drawnTextureUid = texture ? texture->uid() : 0;
    m_drawnUvRect = uvRect;
}

void UiRawImage::populate(UiQuadEmitter& out) {
    if (const UiRect* r = out.rect()) out.addRect(*r, uvRect, texture, color * tint());
}

} // namespace engine
