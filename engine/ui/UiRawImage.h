// A texture shown over the element's rectangle as it is (no sprite, no slicing).
#pragma once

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
};

} // namespace engine
