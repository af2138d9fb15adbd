// Fades and gates a UI subtree: alpha, blocks-raycasts and interactable, multiplied down the tree.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    CanvasGroup();
    CanvasGroup(const CanvasGroup& other);
    ~CanvasGroup() override;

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

    /// Stamps the node of every enabled group whose alpha or ignoreParentGroups was written since
    /// the last call, so the canvases it fades draw again (the UI system calls it once a frame).
    static void noticeChanges();

    void onEnable() override;
    void onDisable() override;

private:
    static std::vector<CanvasGroup*>& registry();
    std::size_t m_registryIndex = static_cast<std::size_t>(-1);
    float m_noticedAlpha = 1;
    bool m_noticedIgnore = false;
};

} // namespace engine
