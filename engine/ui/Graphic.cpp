// Graphic: canvas registration and the hierarchy hit filter.
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"

namespace engine {

Graphic::Graphic() {
    setKindTag(static_cast<std::uint16_t>(UiKind::Graphic));
}

// The canvas registration, depth, kept quads and last drawn look are left at their defaults, so a
// copy starts unregistered and undrawn even when its source is on a canvas.
Graphic::Graphic(const Graphic& other)
    : Component(other), color(other.color), raycastTarget(other.raycastTarget), m_tint(other.m_tint) {}

Canvas* Graphic::canvas() const {
    if (Canvas* c = m_registeredWith.get()) return c;
    return Canvas::findFor(node());
}

bool Graphic::isRegistered() const {
    return static_cast<bool>(m_registeredWith);
}
bool Graphic::isRegisteredWith(const Canvas* canvas) const {
    return canvas && m_registeredWith.get() == canvas;
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::of(node());
}

// Setting the same tint again returns early, so a selectable may call this repeatedly without
// stamping the node as changed.
void Graphic::setTint(Rgba tint) {
    if (tint == m_tint) return;
    m_tint = tint;
    if (SceneNode* n = node()) n->markChanged();
}

bool Graphic::lookChanged() const {
    return color != m_drawnColor || m_tint != m_drawnTint;
}

void Graphic::rememberLook() {
    m_drawnColor = color;
    m_drawnTint = m_tint;
}

bool Graphic::raycast(Vec2 screenPoint, const UiCamera* eventCamera) const {
    return isActiveAndEnabled() && CanvasGroup::effective(node()).blocksRaycasts &&
           RectMask2D::admits(*node(), screenPoint, eventCamera);
}

void Graphic::setNativeSize() {
    const Vec2 size = nativeSize();
    if (RectTransform* rt = rectTransform(); rt && size.x > 0 && size.y > 0) rt->setSize(size);
}

void Graphic::onEnable() {
    if (isRegistered()) return;
    Canvas* c = Canvas::findFor(node());
    if (c && c->isActiveAndEnabled()) registerWith(c);
}

// The depth goes back to -1 because GraphicRaycaster skips graphics with that value.
void Graphic::onDisable() {
    unregister();
    m_depth = -1;
}

// Leaving the old canvas must come before the assignment: unregister() finds the canvas to leave
// through m_registeredWith and then clears it. This keeps the graphic in one canvas's list at a
// time.
void Graphic::registerWith(Canvas* canvas) {
    if (!canvas || m_registeredWith == canvas) return;
    unregister();
    m_registeredWith = canvas;
    canvas->addGraphic(this);
    if (SceneNode* n = node()) n->markChanged();
}

// When the reference no longer yields a canvas there is no list to leave, and only the reference
// is cleared.
void Graphic::unregister() {
    if (Canvas* c = m_registeredWith.get()) {
        c->removeGraphic(this);
        if (SceneNode* n = node()) n->markChanged();
    }
    m_registeredWith = nullptr;
}

} // namespace engine
