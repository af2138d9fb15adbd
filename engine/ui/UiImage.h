// A sprite (or a plain colour) stretched over its rectangle, optionally as a nine-slice.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiSprite.h"

namespace engine {

class UiImage : public Behaviour<UiImage, Graphic> {
public:
    enum class Type : std::uint8_t {
        Simple, ///< the sprite stretched over the rectangle
        Sliced, ///< corners kept at size, edges stretched along one axis, centre along both
    };

    std::shared_ptr<const UiSprite> sprite;
    /// Drawn instead of `sprite` while set; the authored sprite stays as it was.
    std::shared_ptr<const UiSprite> overrideSprite;
    Type type = Type::Simple;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1;

    const UiSprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    Vec2 nativeSize() const override;
    void populate(UiQuadEmitter& out) override;
    bool lookChanged() const override;
    void rememberLook() override;

private:
    void populateSliced(UiQuadEmitter& out, const UiSprite& s, const UiRect& r, Rgba colour);

    // The look last drawn; holding the sprites keeps a replaced one from being mistaken for a new
    // one made at its address.
    std::shared_ptr<const UiSprite> m_drawnSprite, m_drawnOverride;
    Type m_drawnType = Type::Simple;
    bool m_drawnFillCenter = true;
    float m_drawnPixelsPerUnit = 1;
};

} // namespace engine
