// A view that drags its content, with inertia after a release and elastic edges.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

/// The content (a child of the viewport) moves by its anchored position. After a release it glides
/// on with its velocity falling by decelerationRate per second; past an edge an elastic view
/// pulls back with critically damped motion (smoothing time `elasticity`) and resists a drag
/// beyond the edge, a clamped one stops at the edge.
class ScrollRect : public Behaviour<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; ///< the own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UiEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return m_velocity; }
    void setVelocity(Vec2 v) { m_velocity = v; }
    void stopMovement() { m_velocity = Vec2(0); }
    bool isDragging() const { return m_dragging; }
    /// 0..1 on each axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 p);

    void onInitializePotentialDrag(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void lateUpdate() override;
    void onDisable() override;

    /// The pull a drag of `overStretching` past an edge really moves, for a view `viewSize` long.
    static float rubberDelta(float overStretching, float viewSize);

private:
    RectTransform* viewRect();
    void updateBounds();
    Vec2 calculateOffset(Vec2 delta) const;
    void setContentAnchoredPosition(Vec2 p);
    bool axisEnabled(int axis) const { return axis == 0 ? horizontal : vertical; }

    UiRect m_viewBounds;
    UiRect m_contentBounds;
    Vec2 m_velocity{0};
    Vec2 m_pointerStartLocal{0};
    Vec2 m_contentStartPosition{0};
    Vec2 m_prevPosition{0};
    bool m_dragging = false;
};

} // namespace engine
