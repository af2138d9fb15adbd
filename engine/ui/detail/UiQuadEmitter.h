// Turns a graphic's rectangles in its own space into screen quads of the draw list.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class FontLibrary;
class SceneNode;
struct UiCamera;

/// Set up once per graphic by the UI system; graphics call addRect for each piece they draw.
class UiQuadEmitter {
public:
    UiQuadEmitter(UiDrawList& list, FontLibrary* fonts) : m_list(list), m_fonts(fonts) {}

    /// The canvas whose graphics come next.
    void setCanvas(const Canvas& canvas, Vec2 screenSize);
    /// The graphic about to be populated: its node's transform and the alpha of its groups.
    void begin(const SceneNode& node, float groupAlpha);

    /// A rectangle in the graphic's own space (y up); uv as in UiQuad, for the rectangle's
    /// top-left corner. `colour` is the graphic's colour; the group alpha is applied here.
    void addRect(const UiRect& local, const UiRect& uv, const UiTexture* texture, Rgba colour);

    float groupAlpha() const { return m_alpha; }
    /// Canvas units to screen pixels (the root canvas's scale factor): text rasterises at this scale.
    float pixelScale() const { return m_pixelScale; }
    FontLibrary* fonts() const { return m_fonts; }
    std::size_t emitted() const { return m_emitted; }

private:
    Vec2 toScreen(const Vec3& local) const;

    UiDrawList& m_list;
    FontLibrary* m_fonts;
    Mat4 m_localToWorld{1};
    const UiCamera* m_camera = nullptr;
    Vec2 m_screen{1};
    float m_alpha = 1;
    float m_pixelScale = 1;
    std::size_t m_emitted = 0;
};

} // namespace engine
