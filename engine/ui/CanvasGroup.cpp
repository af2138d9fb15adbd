// CanvasGroup: combining groups along the hierarchy.
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneNode.h"

namespace engine {

CanvasGroup::State CanvasGroup::apply(const SceneNode& node, State inherited) {
    for (const auto& c : node.components())
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->isActiveAndEnabled() && g->ignoreParentGroups)
            inherited = State{};
    for (const auto& c : node.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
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
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

} // namespace engine
