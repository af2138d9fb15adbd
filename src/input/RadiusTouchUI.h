// Per-graphic touch settings: radii per side, an inner border and a priority among overlapping hits.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class SceneNode;
} // namespace engine

class RadiusTouchUI : public engine::Behaviour<RadiusTouchUI> {
public:
    /// Kind tag (the game's block, 0x0200..) so hit tests find it without dynamic_cast.
    static constexpr std::uint16_t kKindTag = 0x0201;
    RadiusTouchUI() { setKindTag(kKindTag); }

    enum class Priority : std::int32_t { Low = 0, Normal = 1, High = 2 };

    bool m_overloadGlobalTouchRadius = true;
    float m_touchRadiusLeft = 35;
    float m_touchRadiusTop = 35;
    float m_touchRadiusRight = 35;
    float m_touchRadiusBottom = 35;
    bool m_useInnerBorderOffset = false;
    float m_innerBorderOffsetLeft = 0;
    float m_innerBorderOffsetTop = 0;
    float m_innerBorderOffsetRight = 0;
    float m_innerBorderOffsetBottom = 0;
    Priority m_priority = Priority::Normal;

    /// The canvas of the nearest ancestor (parent first, not `transform` itself) that has one.
    static engine::Canvas* FindCanvas(const engine::SceneNode* transform);
};
