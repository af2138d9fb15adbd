// RectTransform: anchor maths and the anchored-position bookkeeping.
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/UiKinds.h"

namespace engine {

// Derives a UI element's rectangle from its parent's rectangle, the anchors, the pivot and the
// size delta, and keeps the node's local position in step with them. The position itself lives on
// the scene node; what is stored here is the anchor reference it was last measured from, and a
// sync shifts the node by as much as that reference has moved. rect() depends on sizes and pivots
// alone and needs no sync, while world corners need the whole parent chain synced first.
RectTransform::RectTransform() {
    setKindTag(static_cast<std::uint16_t>(UiKind::RectTransform));
}

// The reference is copied but m_refParent stays null. With a valid reference the flag makes the
// clone's first sync shift it from the source's reference to its own, which preserves the anchored
// position.
RectTransform::RectTransform(const RectTransform& other)
    : Behaviour(other), m_anchorMin(other.m_anchorMin), m_anchorMax(other.m_anchorMax),
      m_pivot(other.m_pivot), m_sizeDelta(other.m_sizeDelta), m_anchorRef(other.m_anchorRef),
      m_refValid(other.m_refValid), m_keepAnchoredOnSync(other.m_refValid) {}

RectTransform* RectTransform::of(const SceneNode* node) {
    return node ? findUiComponent<RectTransform>(*node, UiKind::RectTransform) : nullptr;
}

RectTransform* RectTransform::parentRectTransform() const {
    return node() && node()->parent() ? of(node()->parent()) : nullptr;
}

UiRect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : UiRect{};
}

UiRect RectTransform::rect() const {
    return rectWithin(parentRect());
}

// Example on x: a parent 800 wide, anchors 0 and 1 and a size delta of -20 give a width of 780,
// and pivot 0.5 puts the left edge at -390. Equal anchors cancel the parent's size and leave the
// size delta alone.
UiRect RectTransform::rectWithin(const UiRect& parent) const {
    const Vec2 parentSize = parent.size();
    const Vec2 size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// Example on x: a parent from -400 to 400, anchors 0.25 and 0.75 and pivot 0 give -400 + 800 *
// 0.25 = -200; pivot 1 gives 200.
Vec2 RectTransform::anchorReference(const UiRect& parent) const {
    return parent.min() + parent.size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

void RectTransform::syncToParent() {
    syncToParent(parentRect());
}

void RectTransform::syncToParent(const UiRect& parent) {
    SceneNode* n = node();
    if (!n) return;
    const Vec2 ref = anchorReference(parent);
    const SceneNode* parentNode = n->parent();
    // Must be worked out before the two assignments below overwrite its inputs. The clone flag is
    // spent by this one sync, so a later move to another parent keeps the pose again.
    const bool reparented = parentNode != m_refParent && !m_keepAnchoredOnSync;
    m_refParent = parentNode;
    m_keepAnchoredOnSync = false;
    if (!m_refValid || reparented) {
        // First measurement, or moved under another parent keeping its pose: the position stands.
        m_anchorRef = ref;
        m_refValid = true;
        return;
    }
    if (ref == m_anchorRef) return;
    const Vec2 delta = ref - m_anchorRef;
    m_anchorRef = ref;
    const Vec3 p = n->localPosition();
    n->setLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
}

void RectTransform::syncChain() {
    // The recursion ends at the first ancestor whose parent has no RectTransform, and positions
    // are then settled from there downward.
    if (RectTransform* parent = parentRectTransform()) parent->syncChain();
    syncToParent();
}

Vec2 RectTransform::anchoredPosition() {
    // Reading can move the node: a pending parent change is applied first, because m_anchorRef
    // would otherwise belong to the old rectangle.
    syncToParent();
    return node() ? Vec2(node()->localPosition()) - m_anchorRef : Vec2(0);
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    syncToParent();
    if (SceneNode* n = node())
        n->setLocalPosition({m_anchorRef.x + p.x, m_anchorRef.y + p.y, n->localPosition().z});
}

void RectTransform::setAnchorMin(Vec2 v) {
    setAnchors(v, m_anchorMax);
}
void RectTransform::setAnchorMax(Vec2 v) {
    setAnchors(m_anchorMin, v);
}

void RectTransform::changed() {
    if (SceneNode* n = node()) n->markChanged();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    // Fixes the reference under the old anchors. Without it, an element not yet measured, or just
    // moved to another parent, would take its reference from the new anchors, and the last sync
    // would leave it in place instead of shifting it.
    syncToParent();
    if (min == m_anchorMin && max == m_anchorMax) return;
    m_anchorMin = min;
    m_anchorMax = max;
    changed();
    syncToParent();
}

void RectTransform::setPivot(Vec2 v) {
    syncToParent();
    if (v == m_pivot) return;
    m_pivot = v;
    changed();
    syncToParent();
}

void RectTransform::setSizeDelta(Vec2 v) {
    // No sync is needed, since the size delta plays no part in this element's own anchor
    // reference. Children pick up the new size at their next sync.
    if (v == m_sizeDelta) return;
    m_sizeDelta = v;
    changed();
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = parentRect().size()[i];
    // Example: a parent 800 long with anchors 0.25 and 0.75 already contributes 400, so a wanted
    // size of 300 needs a delta of -100.
    const float delta = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    if (delta == m_sizeDelta[i]) return;
    m_sizeDelta[i] = delta;
    changed();
}

void RectTransform::setSize(Vec2 size) {
    setSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    setSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

std::array<Vec3, 4> RectTransform::worldCorners() {
    syncChain();
    const UiRect r = rect();
    const SceneNode* n = node();
    if (!n) return {};
    return {n->transformPoint({r.xMin(), r.yMin(), 0}), n->transformPoint({r.xMin(), r.yMax(), 0}),
            n->transformPoint({r.xMax(), r.yMax(), 0}), n->transformPoint({r.xMax(), r.yMin(), 0})};
}

} // namespace engine
