// A texture shown over the element's rectangle as it is (no sprite, no slicing).
#pragma once

#include <cstdint>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

class UiRawImage : public Behaviour<UiRawImage, Graphic> {
public:
    const UiTexture* texture = nullptr; ///< not owned; nullptr draws the colour alone
    UiRect uvRect{0, 0, 1, 1};          ///< the part of the texture shown (top-left origin)

    Vec2 nativeSize() const override;
    void populate(UiQuadEmitter& out) override;
    bool lookChanged() const override;
    void rememberLook() override;

private:
    const UiTexture* m_drawnTexture = nullptr;
    std::uint64_t m_drawnTextureUid = 0; ///< tells a texture made at a freed one's address apart
    UiRect m_drawnUvRect{0, 0, 1, 1};
};

} // namespace engine
