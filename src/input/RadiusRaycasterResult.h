// One radius raycaster's answer to a pointer query, held for the arbiter's ranking.
#pragma once

#include <vector>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {
class Canvas;
}
class RadiusRaycaster;

/// Pooled by the arbiter; between queries it holds no references.
class RadiusRaycasterResult {
public:
    const engine::PointerEventData* m_eventData = nullptr;
    RadiusRaycaster* m_rayCaster = nullptr;
    std::vector<engine::RaycastResult> m_list;

    RadiusRaycasterResult() { m_list.reserve(2); }

    /// Negative when r1 ranks first.
    static int Compare(const RadiusRaycasterResult* r1, const RadiusRaycasterResult* r2);
    /// Negative when c1 ranks first.
    static int CanvasCompare(const engine::Canvas* c1, const engine::Canvas* c2);
};
