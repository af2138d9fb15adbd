// Fades and gates a UI subtree: alpha, blocks-raycasts and interactable, multiplied down the tree.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    CanvasGroup();

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false; ///< groups above this one stop counting

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// The combined state of the enabled groups on `node` and its ancestors.
    static State effective(const SceneNode* node);
    /// One node's own groups applied over the state inherited from its parent.
    static State apply(const SceneNode& node, State inherited);
};

} // namespace engine
