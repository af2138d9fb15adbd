// Sizes an element to the distance between two marker nodes, in canvas units.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class RectTransform;
class SceneNode;
} // namespace engine

class UIResize : public engine::Behaviour<UIResize> {
public:
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::SceneNode> m_beginMarker;
    engine::Ref<engine::SceneNode> m_endMarker;
    bool m_bYAxis = false;
    engine::Ref<engine::RectTransform> m_rect;
    engine::Vec2 m_vSize{0};

    void awake() override;
    void update() override;
};
