// RadiusTouchUI: the canvas look-up.
#include "input/RadiusTouchUI.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"

// Climbs the parent links until a node has a canvas; a null start or a chain without one returns
// null.
engine::Canvas* RadiusTouchUI::FindCanvas(const engine::SceneNode* transform) {
    for (const engine::SceneNode* n = transform ? transform->parent() : nullptr; n; n = n->parent())
        if (engine::Canvas* c = n->getComponent<engine::Canvas>()) return c;
    return nullptr;
}
