// One hit of a raycaster module: what the pointer is over and how it ranks.
#pragma once

#include "engine/math/Types.h"

namespace engine {

class BaseRaycaster;
class SceneNode;

/// Plain pointers: a result is only valid within the frame that made it (destroys wait for the
/// frame's end).
struct RaycastResult {
    SceneNode* node = nullptr;       ///< the hit scene object
    BaseRaycaster* module = nullptr; ///< the raycaster that produced the hit
    float distance = 0;
    int index = 0; ///< results already in the list when this one was added
    int depth = 0; ///< the graphic's depth
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vec3 worldPosition{0};
    Vec3 worldNormal{0};
    Vec2 screenPosition{0};

    bool isValid() const { return node != nullptr && module != nullptr; }
    void clear() { *this = RaycastResult{}; }
};

} // namespace engine
