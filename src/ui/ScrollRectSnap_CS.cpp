// ScrollRectSnap_CS: the late pass (wrap-round, distances, scale, glide) and the selection calls.
#include "ui/ScrollRectSnap_CS.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "ui/UISnapItem.h"

namespace {

/// Far beyond any step a strip makes: IsScrolling answers true until the next pass measures again.
constexpr float kForcedScroll = 1000000;

} // namespace

float ScrollRectSnap_CS::stripX(const UISnapItem& item) {
    return item.node()->localPosition().x;
}

// A marker that is not set counts as world X 0.
float ScrollRectSnap_CS::worldX(const engine::RectTransform* rect) {
    return rect ? rect->node()->position().x : 0.0f;
}

void ScrollRectSnap_CS::awake() {
    for (const auto& item : m_list)
        if (UISnapItem* i = item.get()) i->SetUp(false);
}

// Takes the item count and spacing once. The gap between the first two items stands for the whole
// strip, so the items must be evenly spaced, and a later change in m_list's length makes
// lateUpdate return early.
void ScrollRectSnap_CS::start() {
    m_bttnLength = static_cast<int>(m_list.size());
    m_distances.assign(m_list.size(), 0.0f);
    distReposition.assign(m_list.size(), 0.0f);
    if (m_list.size() >= 2 && m_list[0] && m_list[1]) {
        m_bttnDistance = static_cast<int>(std::fabs(stripX(*m_list[1]) - stripX(*m_list[0])));
        m_bttnWorldDistance = std::fabs(m_list[1]->node()->position().x - m_list[0]->node()->position().x);
    }
    m_currentSelection = 0;
    // Above the 2.5 threshold, so IsScrolling answers true until the first lateUpdate measures a
    // real step.
    m_deltaPos = {1000, 1000};
}

// The markers are compared in world X, but the move is made in the strip's own units by one whole
// loop: five items 200 apart jump 1000, which keeps the strip's order and spacing.
void ScrollRectSnap_CS::wrapRound(UISnapItem& item) {
    engine::SceneNode* n = item.node();
    const float loop = static_cast<float>(m_bttnDistance) * static_cast<float>(m_bttnLength);
    if (n->position().x > worldX(m_rightMarker.get()))
        n->setLocalPosition(n->localPosition() - engine::Vec3(loop, 0, 0));
    if (n->position().x < worldX(m_leftMarker.get()))
        n->setLocalPosition(n->localPosition() + engine::Vec3(loop, 0, 0));
}

void ScrollRectSnap_CS::lateUpdate() {
    engine::RectTransform* strip = m_listHolder.get();
    if (!strip || m_list.empty() || m_distances.size() != m_list.size()) return;
    m_newPos = strip->anchoredPosition();

    const float centre = worldX(centerMarker.get());
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        UISnapItem* item = m_list[i].get();
        if (!item) continue;
        // Measured before wrapRound, so an item that wraps in this pass keeps its old distance
        // until the next one.
        distReposition[i] = centre - item->node()->position().x;
        m_distances[i] = std::fabs(distReposition[i]);
        wrapRound(*item);
    }

    m_minDistance = *std::min_element(m_distances.begin(), m_distances.end());

    for (std::size_t i = 0; i < m_list.size(); ++i) {
        UISnapItem* item = m_list[i].get();
        if (!item) continue;
        item->m_isCurrItem = false;
        if (m_scaleEffect) {
            const float share = m_bttnWorldDistance > 0 ? m_distances[i] / m_bttnWorldDistance : 1.0f;
            // With a spacing of 2, an item 1 away gets 1 - 0.45 * 0.5 = 0.775; from one full
            // spacing outwards it stays at 0.55.
            item->m_scaleFactor = 1.0f - 0.45f * std::clamp(share, 0.0f, 1.0f);
        }
        // Exact comparison works because the minimum is copied from this same array. On a tie both
        // items are flagged and the later index becomes the selection.
        if (m_distances[i] == m_minDistance) {
            m_currentSelection = static_cast<int>(i);
            item->m_isCurrItem = true;
        }
    }

    if (!m_dragging) {
        // A desired index outside the list counts as none, or the strip would never come to rest.
        const bool desired = m_desiredSelection >= 0 && m_desiredSelection < static_cast<int>(m_list.size());
        // Without a desired item the strip settles on the nearest one. The target is the item's
        // negated X: an item at 400 is centred with the strip at -400.
        const int target = desired ? m_desiredSelection : m_currentSelection;
        if (target >= 0 && target < static_cast<int>(m_list.size()))
            if (const UISnapItem* item = m_list[static_cast<std::size_t>(target)].get())
                LerpToBttn(-stripX(*item));
        // The request ends as soon as its item is the nearest; the glide still goes on, since the
        // current selection is now that same item.
        if (m_desiredSelection >= 0 && m_desiredSelection == m_currentSelection) m_desiredSelection = -1;
    }

    // m_newPos was read before this pass's glide, so the step covers the previous pass's glide
    // plus whatever the scroll view has moved since.
    m_deltaPos = m_newPos - m_oldPos;
    m_oldPos = m_newPos;
}

// Drops any requested item, so that after the drag the strip settles on whichever item is nearest.
void ScrollRectSnap_CS::StartDrag() {
    m_dragging = true;
    m_stoped = false;
    m_desiredSelection = -1;
}

void ScrollRectSnap_CS::EndDrag() {
    m_dragging = false;
}

bool ScrollRectSnap_CS::IsScrolling() const {
    return m_dragging || std::fabs(m_deltaPos.x) >= 2.5f;
}

// Null before start has run, while the selection is still -1.
UISnapItem* ScrollRectSnap_CS::GetCurrentSelItem() const {
    if (m_currentSelection < 0 || m_currentSelection >= static_cast<int>(m_list.size())) return nullptr;
    return m_list[static_cast<std::size_t>(m_currentSelection)].get();
}

int ScrollRectSnap_CS::GetItemIndex(const engine::RectTransform* rect) const {
    if (!rect) return -1;
    for (std::size_t i = 0; i < m_list.size(); ++i)
        if (const UISnapItem* item = m_list[i].get(); item && item->m_rectTM.get() == rect)
            return static_cast<int>(i);
    return -1;
}

// A rect that belongs to no item returns false and leaves the selection and any running glide
// alone.
bool ScrollRectSnap_CS::OnItemClick(const engine::RectTransform* rect) {
    const int index = GetItemIndex(rect);
    if (index >= 0 && index == m_currentSelection) return true;
    if (index >= 0) {
        m_desiredSelection = index;
        m_deltaPos.x = kForcedScroll;
    }
    return false;
}

void ScrollRectSnap_CS::SetDesiredSel(int index, bool immediate) {
    m_desiredSelection = index;
    // An immediate call needs a valid index and a live item; otherwise the index stays as the
    // desired one, and lateUpdate ignores it if it is out of range.
    if (immediate && index >= 0 && index < static_cast<int>(m_list.size()) &&
        m_list[static_cast<std::size_t>(index)]) {
        m_currentSelection = index;
        if (engine::RectTransform* strip = m_listHolder.get())
            strip->setAnchoredPosition(
                {-stripX(*m_list[static_cast<std::size_t>(index)]), strip->anchoredPosition().y});
        m_desiredSelection = -1;
    }
    m_deltaPos.x = kForcedScroll;
}

void ScrollRectSnap_CS::LerpToBttn(float target) {
    engine::RectTransform* strip = m_listHolder.get();
    if (!strip) return;
    const engine::Vec2 at = strip->anchoredPosition();
    // At speed 5 and a 0.02 s frame the strip covers a tenth of the remaining way; the upper clamp
    // keeps a long frame from overshooting the target.
    const float k = std::clamp(engine::Time::deltaTime() * m_speedFactor, 0.0f, 1.0f);
    strip->setAnchoredPosition({at.x + (target - at.x) * k, at.y});
}
