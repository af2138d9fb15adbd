// CanvasGroup: combining groups along the hierarchy.
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/SlotRegistry.h"
#include "engine/ui/UiKinds.h"

namespace engine {
namespace {

// Combines the canvas groups found along the scene hierarchy into one alpha, interactable and
// blocks-raycasts state. apply() carries that state down one node at a time, while effective()
// walks up from a node and gets the same answer alone. Enabled groups sit in a shared list, which
// noticeChanges() scans for written values. This helper tells groups apart by kind tag, so its
// static_cast holds only while no other component type uses that tag.
const CanvasGroup* asGroup(const std::unique_ptr<Component>& c) {
    return c->kindTag() == static_cast<std::uint16_t>(UiKind::CanvasGroup)
               ? static_cast<const CanvasGroup*>(c.get())
               : nullptr;
}

} // namespace

CanvasGroup::CanvasGroup() {
    setKindTag(static_cast<std::uint16_t>(UiKind::CanvasGroup));
}

// The list index and the noticed values are left at their defaults: a copy is not in the registry
// until its own onEnable().
CanvasGroup::CanvasGroup(const CanvasGroup& other)
    : Behaviour(other), alpha(other.alpha), interactable(other.interactable),
      blocksRaycasts(other.blocksRaycasts), ignoreParentGroups(other.ignoreParentGroups) {}

CanvasGroup::~CanvasGroup() {
    // A group destroyed while still listed would leave a dangling pointer for noticeChanges() to
    // follow.
    if (m_registryIndex != kNotListed) onDisable();
}

std::vector<CanvasGroup*>& CanvasGroup::registry() {
    // Room for every page's groups, so switching pages in play never grows the list.
    static std::vector<CanvasGroup*> groups = [] {
        std::vector<CanvasGroup*> room;
        room.reserve(256);
        return room;
    }();
    return groups;
}

void CanvasGroup::onEnable() {
    addToSlotList(registry(), this, &CanvasGroup::m_registryIndex);
    // Taking the current values here means that writes made while the group was disabled do not
    // count as changes later.
    m_noticedAlpha = alpha;
    m_noticedIgnore = ignoreParentGroups;
}

void CanvasGroup::onDisable() {
    removeFromSlotList(registry(), this, &CanvasGroup::m_registryIndex);
}

void CanvasGroup::noticeChanges() {
    for (CanvasGroup* g : registry()) {
        // The comparison is exact, so even a tiny step of a fade stamps the node. Writes to
        // interactable or blocksRaycasts stamp nothing.
        if (g->alpha == g->m_noticedAlpha && g->ignoreParentGroups == g->m_noticedIgnore) continue;
        g->m_noticedAlpha = g->alpha;
        g->m_noticedIgnore = g->ignoreParentGroups;
        if (SceneNode* n = g->node()) n->markChanged();
    }
}

CanvasGroup::State CanvasGroup::apply(const SceneNode& node, State inherited) {
    // The reset needs a pass of its own, before any multiplying, so that component order does not
    // matter. With 0.5 inherited and groups of 0.8 and 0.5 on the node, the second ignoring
    // parents, the result is 0.4 and not 0.2.
    for (const auto& c : node.components())
        if (const auto* g = asGroup(c); g && g->isActiveAndEnabled() && g->ignoreParentGroups)
            inherited = State{};
    for (const auto& c : node.components()) {
        const auto* g = asGroup(c);
        if (!g || !g->isActiveAndEnabled()) continue;
        inherited.alpha *= g->alpha;
        inherited.interactable = inherited.interactable && g->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && g->blocksRaycasts;
    }
    return inherited;
}

CanvasGroup::State CanvasGroup::effective(const SceneNode* node) {
    // Walk up collecting groups nearest-first, stopping at a group that ignores its parents.
    State s;
    for (const SceneNode* n = node; n; n = n->parent()) {
        bool stop = false;
        for (const auto& c : n->components()) {
            const auto* g = asGroup(c);
            if (!g || !g->isActiveAndEnabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // The walk stops only after the node's remaining groups are counted, as in apply().
            // Alphas of 0.5 here, 0.8 on an ignoring parent and 0.1 above it give 0.4.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

} // namespace engine
