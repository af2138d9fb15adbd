// The rectangle of a UI element: anchors in its parent's rectangle, pivot, anchored position, size.
#pragma once

#include <array>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// Lives on a UI node next to its transform. The node's local position is the pivot's position in
/// the parent's space (relative to the parent's pivot); anchoredPosition is the same point measured
/// from the anchor reference (the anchors' corners blended by the pivot). Whoever sets the node's
/// local position moves the element directly; when the parent's rectangle, the anchors or the pivot
/// change, the element moves so that its anchored position stays. Units are canvas units; an
/// overlay canvas maps them to screen pixels by its scale factor.
class RectTransform : public Behaviour<RectTransform> {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    RectTransform(const RectTransform& other);

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);
    /// sizeDelta such that the rectangle is `size` long on that axis with the current anchors.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    void setSize(Vec2 size);

    Vec2 anchoredPosition();
    void setAnchoredPosition(Vec2 p);

    /// In the element's own space, relative to its pivot (y up).
    UiRect rect() const;
    /// The same for a known parent rectangle (saves the walk up the parents).
    UiRect rectWithin(const UiRect& parentRect) const;
    Vec2 size() const { return rect().size(); }
    /// World positions of the corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> worldCorners();

    /// The parent's rect transform, or nullptr for a top element.
    RectTransform* parentRectTransform() const;
    /// Applies parent, anchor and pivot changes to this element's position.
    void syncToParent();
    /// The same with the parent's rect given (a top-down layout pass passes it along).
    void syncToParent(const UiRect& parentRect);
    /// Syncs every rect transform from the top element down to this one.
    void syncChain();

    static RectTransform* of(const SceneNode* node);

private:
    /// The rectangle changed: what is drawn from this node and below is stale.
    void changed();
    UiRect parentRect() const;
    Vec2 anchorReference(const UiRect& parentRect) const;

    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_sizeDelta{100, 100};
    // The anchor reference the local position was last measured from.
    Vec2 m_anchorRef{0};
    const SceneNode* m_refParent = nullptr;
    bool m_refValid = false;
    bool m_keepAnchoredOnSync = false; ///< a fresh clone keeps its anchored position under any parent
};

} // namespace engine
