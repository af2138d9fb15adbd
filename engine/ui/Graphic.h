// Base of everything a canvas draws (images, raw images, text) and of what the raycasters hit.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiCamera.h"

namespace engine {

class Canvas;
class RectTransform;
class UiQuadEmitter;

/// A graphic registers with its nearest canvas while it is enabled; the canvas draws its graphics
/// in hierarchy order and gives each its depth (0 for the first drawn, -1 when not drawn last
/// frame). Its colour is multiplied by a tint that selectables use for their pressed and disabled
/// looks, and by the alpha of the canvas groups above it.
///
/// Its canvas keeps the quads it drew until something changes them. Changes to the scene graph
/// (transforms, rectangles, activity, components) reach the canvas through the nodes' change
/// stamps; the fields a graphic exposes for direct writes (colour, sprite, texture...) are compared
/// with what it last drew (lookChanged), so a plain assignment is seen too.
class Graphic : public Component {
public:
    Graphic();
    Graphic(const Graphic& other);

    Rgba color{1};
    bool raycastTarget = true;

    /// Drawing index on its canvas in the last drawn frame; -1 when it was not drawn.
    int depth() const { return m_depth; }
    /// The canvas it is registered with, or else its nearest canvas.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    Rgba tint() const { return m_tint; }
    void setTint(Rgba tint);

    /// The hit filter after the rectangle test: active and enabled, no canvas group above it stops
    /// raycasts, and the point lies inside every RectMask2D from its node up.
    virtual bool raycast(Vec2 screenPoint, const UiCamera* eventCamera) const;
    /// Emits this graphic's quads for the frame.
    virtual void populate(UiQuadEmitter& out) = 0;
    /// Whether its public fields differ from the look it last drew with (see rememberLook).
    virtual bool lookChanged() const;
    /// Records the fields it is drawn with now (the UI system calls it after each rebuild of the
    /// graphic's canvas). A derived class with fields of its own extends both.
    virtual void rememberLook();
    /// The size the graphic's content wants, in canvas units (zero when it has no preference).
    virtual Vec2 nativeSize() const { return Vec2(0); }
    void setNativeSize();

    void onEnable() override;
    void onDisable() override;

    // --- used by Canvas and the UI system --------------------------------------------------
    void setDepth(int depth) { m_depth = depth; }
    bool isRegistered() const;
    bool isRegisteredWith(const Canvas* canvas) const;
    void registerWith(Canvas* canvas);
    void unregister();
    /// Where its quads are in its canvas's kept list, and which build of the canvas put them there.
    struct DrawnQuads {
        const Canvas* canvas = nullptr;
        std::uint32_t start = 0;
        std::uint32_t count = 0;
        int build = -1;
    };
    DrawnQuads& drawnQuads() { return m_drawnQuads; }

private:
    Ref<Canvas> m_registeredWith;
    int m_depth = -1;
    Rgba m_tint{1};
    DrawnQuads m_drawnQuads;
    Rgba m_drawnColor{-1};
    Rgba m_drawnTint{-1};
};

} // namespace engine
