// An endless horizontal carousel of snap items: items wrap round, shrink away from the centre, and
// the strip glides to rest with one item on the centre marker.
#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
}
class UISnapItem;

/// The strip is normally the content of a horizontal scroll view that drags it (without limits,
/// with inertia for flings); the view's begin- and end-drag events are bound to StartDrag and
/// EndDrag in the template, and each item's click to OnItemClick. The markers give world X only:
/// the centre marker is where an item comes to rest, the left and right markers are where an item
/// leaves the strip on one side to come back on the other. Every pass runs late in the frame,
/// after the scroll view has moved the strip.
class ScrollRectSnap_CS : public engine::Behaviour<ScrollRectSnap_CS> {
public:
    engine::Ref<engine::RectTransform> m_listHolder; ///< the strip, moved along X
    std::vector<engine::Ref<UISnapItem>> m_list;     ///< the items in strip order; at least two
    engine::Ref<engine::RectTransform> centerMarker;
    engine::Ref<engine::RectTransform> m_leftMarker;
    engine::Ref<engine::RectTransform> m_rightMarker;
    std::vector<float> m_distances;    ///< each item's distance from the centre marker (world X)
    std::vector<float> distReposition; ///< centre X minus item X, signed
    bool m_dragging = false;
    int m_bttnDistance = 0;        ///< item spacing in the strip's units, truncated
    float m_bttnWorldDistance = 0; ///< item spacing in world units
    int m_bttnLength = 0;          ///< number of items
    int m_currentSelection = -1;   ///< the item nearest the centre
    int m_desiredSelection = -1;   ///< the item to glide to; -1 for none
    bool m_stoped = false;         ///< cleared when a drag starts
    engine::Vec2 m_oldPos{0};
    engine::Vec2 m_newPos{0};
    engine::Vec2 m_deltaPos{0};
    float m_speedFactor = 5;
    bool m_scaleEffect = true;
    float m_minDistance = 1000000;

    void awake() override;
    void start() override;
    void lateUpdate() override;

    void StartDrag();
    void EndDrag();
    bool IsDragging() const { return m_dragging; }
    /// Dragging, or the strip moved 2.5 units or more along X in the last pass.
    bool IsScrolling() const;
    int GetCurrentSel() const { return m_currentSelection; }
    UISnapItem* GetCurrentSelItem() const;
    int GetItemIndex(const engine::RectTransform* rect) const;
    /// True when the item is already the current one; otherwise it becomes the item to glide to.
    bool OnItemClick(const engine::RectTransform* rect);
    /// The item to glide to, or with `immediate` the item centred at once.
    void SetDesiredSel(int index, bool immediate);
    /// Moves the strip's X part of the way to `target`, at m_speedFactor per second.
    void LerpToBttn(float target);

private:
    static float stripX(const UISnapItem& item);
    static float worldX(const engine::RectTransform* rect);
    void wrapRound(UISnapItem& item);
};
