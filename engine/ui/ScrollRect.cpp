// ScrollRect: bounds in the viewport's space, drag with rubber band, glide and spring-back.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/CriticalDamp.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Scrolls content behind a view by changing the content's anchored position. updateBounds measures
// both rectangles in the view's space, and calculateOffset turns them into the correction that
// brings the content back to the view's edges; dragging, gliding and spring-back all use it, so
// bounds must be fresh beforehand. A drag places the content relative to where the drag began,
// while lateUpdate samples the velocity during the drag, runs the motion after it and reports
// position changes to listeners.
float ScrollRect::rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

RectTransform* ScrollRect::viewRect() {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

void ScrollRect::updateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return;
    m_viewBounds = view->rect();
    const auto corners = c->worldCorners();
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Taking the extremes of the four converted corners gives an axis-aligned box in the view's
    // space even when the content is rotated or scaled relative to the view.
    for (const Vec3& w : corners) {
        const Vec2 p(view->node()->inverseTransformPoint(w));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view keeps its pivot point where it is and counts as view-sized.
    const Vec2 size = hi - lo;
    // Example on y: a view 400 tall and content 100 tall leave an excess of 300. With pivot 1 all
    // of it goes below, so the content's top edge stays where it was.
    const Vec2 excess = glm::max(m_viewBounds.size() - size, Vec2(0));
    lo -= excess * c->pivot();
    hi += excess * (Vec2(1) - c->pivot());
    m_contentBounds = UiRect::fromMinMax(lo, hi);
}

Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!axisEnabled(axis)) continue;
        const float lo = m_contentBounds.min()[axis] + delta[axis];
        const float hi = m_contentBounds.max()[axis] + delta[axis];
        // Content counts as at least view-sized, so a gap at one end means there is none at the
        // other, and one branch is enough. Example: view 0 to 400, content 0 to 1000, delta 30: lo
        // is 30 and the offset is -30. The small tolerance keeps rounding errors from starting a
        // correction.
        if (lo > m_viewBounds.min()[axis] + 0.001f)
            offset[axis] = m_viewBounds.min()[axis] - lo;
        else if (hi < m_viewBounds.max()[axis] - 0.001f)
            offset[axis] = m_viewBounds.max()[axis] - hi;
    }
    return offset;
}

void ScrollRect::setContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 current = c->anchoredPosition();
    // A disabled axis keeps its present coordinate whatever the caller computed, so callers need
    // not mask their results.
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    if (p != current) {
        c->setAnchoredPosition(p);
        updateBounds();
    }
}

Vec2 ScrollRect::normalizedPosition() {
    updateBounds();
    Vec2 out(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
        // Example: view 0 to 400 and content -150 to 850 leave a range of 600, and 150 / 600 =
        // 0.25. Without a range there is nothing to scroll, and 0 avoids the division.
        out[axis] = range > 0 ? (m_viewBounds.min()[axis] - m_contentBounds.min()[axis]) / range : 0;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 t) {
    updateBounds();
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 p = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
        // The inverse of normalizedPosition: with a range of 600, t = 0.25 wants the content's low
        // edge 150 below the view's. The distance still missing is then added to the anchored
        // position.
        const float wantMin = m_viewBounds.min()[axis] - t[axis] * std::max(0.0f, range);
        p[axis] += wantMin - m_contentBounds.min()[axis];
    }
    setContentAnchoredPosition(p);
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) {
    // Halts a running glide as soon as a drag becomes possible, even if none follows.
    m_velocity = Vec2(0);
}

void ScrollRect::onBeginDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c || !isActiveAndEnabled()) return;
    updateBounds();
    const UiCamera* cam =
        e.pointerPressRaycast.module ? e.pointerPressRaycast.module->eventCamera() : nullptr;
    // Zeroed first because the conversion leaves its output untouched when it fails.
    m_pointerStartLocal = Vec2(0);
    RectTransformUtility::screenPointToLocalPointInRectangle(*view, e.position, cam, m_pointerStartLocal);
    m_contentStartPosition = c->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!m_dragging || !view || !c || !isActiveAndEnabled()) return;
    const UiCamera* cam =
        e.pointerPressRaycast.module ? e.pointerPressRaycast.module->eventCamera() : nullptr;
    Vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*view, e.position, cam, local)) return;
    updateBounds();
    // Measured from the start of the drag and not from the previous event, so edge corrections and
    // rubber-band resistance do not pile up from one event to the next.
    Vec2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    const Vec2 offset = calculateOffset(position - c->anchoredPosition());
    position += offset;
    // The offset has just put the content on the edge; this lets it back out by a damped share.
    // Overshooting by 100 in a view 400 long gives (1 - 1 / 1.1375) * 400, about 48. The result
    // stays below the view's length however far the pointer goes.
    if (movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= rubberDelta(offset[axis], m_viewBounds.size()[axis]);
    setContentAnchoredPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&) {
    // The velocity is left alone, as lateUpdate glides on with it.
    m_dragging = false;
}

void ScrollRect::onDisable() {
    m_dragging = false;
    m_velocity = Vec2(0);
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content.get();
    if (!c || !viewRect()) return;
    updateBounds();
    const float dt = Time::deltaTime();
    // The velocity sample further down divides by dt.
    if (dt <= 0) return;
    const Vec2 offset = calculateOffset(Vec2(0));
    const Vec2 anchored = c->anchoredPosition();
    if (!m_dragging && (offset != Vec2(0) || m_velocity != Vec2(0))) {
        Vec2 position = anchored;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_velocity[axis];
                position[axis] = criticalDamp(anchored[axis], anchored[axis] + offset[axis], speed,
                                              elasticity, std::numeric_limits<float>::infinity(), dt);
                // Speeds below 1 unit per second are cut to zero here and in the glide, so the
                // motion comes to an end instead of creeping on.
                m_velocity[axis] = std::fabs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after one second, in however many steps.
                m_velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(m_velocity[axis]) < 1) m_velocity[axis] = 0;
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0;
            }
        }
        // The bounds still describe the content at `anchored`, so the whole step is passed as the
        // delta and any overshoot is taken off before the move.
        if (movementType == MovementType::Clamped) position += calculateOffset(position - anchored);
        setContentAnchoredPosition(position);
    }
    const Vec2 now = c->anchoredPosition();
    // Blends in the latest speed to smooth out jitter: a frame of 0.02 s gives the new sample a
    // weight of 0.2, and from 0.1 s on it replaces the old value. It has to run before
    // m_prevPosition is updated.
    if (m_dragging && inertia)
        m_velocity = glm::mix(m_velocity, (now - m_prevPosition) / dt, std::min(1.0f, dt * 10));
    // Compares positions, so moves made by other code are reported too. m_prevPosition starts at
    // zero, so content that starts elsewhere triggers one event at the outset.
    if (now != m_prevPosition) {
        m_prevPosition = now;
        onValueChanged.invoke(normalizedPosition());
    }
}

} // namespace engine
