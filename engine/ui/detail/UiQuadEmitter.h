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
    /// The graphic about to be populated: its node's transform, the alpha of its groups and its
    /// node's rectangle (the walk knows it: no climb up the parents for it).
    void begin(const SceneNode& node, float groupAlpha, const UiRect* rect);
    /// The rectangle of the graphic's node in its own space (RectTransform::rect); nullptr when the
    /// node has no rect transform.
    const UiRect* rect() const { return m_hasRect ? &m_rect : nullptr; }
    /// Quads from now on are cut to `screenRect` (screen pixels, top-left origin); nullptr: uncut.
    /// A rotated quad is kept whole when it touches the rectangle and dropped when it does not.
    void setClip(const UiRect* screenRect);
    /// The screen bounds (top-left origin) of a rectangle in `node`'s own space.
    UiRect screenBounds(const SceneNode& node, const UiRect& local) const;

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
    void addProjected(const UiRect& local, const UiRect& uv, const UiTexture* texture, Rgba colour);
    Vec2 toScreen(const Mat4& localToWorld, const Vec3& local) const;
    /// Cuts the quad to the clip; false when nothing of it is left.
    bool clip(UiQuad& q) const;

    UiDrawList& m_list;
    FontLibrary* m_fonts;
    Mat4 m_localToWorld{1};
    // On a screen-space canvas a graphic's local plane maps to the screen by one affine map: the
    // screen step of a local unit along x and y, and where the local origin lands. What a quad
    // takes from it (its turn, its mirroring, the lengths of the steps) is worked out once per graphic.
    Vec2 m_stepX{1, 0};
    Vec2 m_stepY{0, -1};
    Vec2 m_origin{0};
    bool m_mirrored = false;
    float m_unitX = 1;
    float m_unitY = 1;
    float m_rotation = 0;
    const UiCamera* m_camera = nullptr;
    Vec2 m_screen{1};
    float m_alpha = 1;
    UiRect m_rect;
    bool m_hasRect = false;
    float m_pixelScale = 1;
    UiRect m_clip;
    bool m_clipped = false;
    std::size_t m_emitted = 0;
};

} // namespace engine
