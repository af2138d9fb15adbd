// An item of a snapping list: follows the scale factor its list gives it.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "ui/PreSet.h"

namespace engine {
class RectTransform;
class SceneNode;
} // namespace engine

class UISnapItem : public engine::Behaviour<UISnapItem, PreSet> {
public:
    int m_nID = -1;
    engine::Ref<engine::RectTransform> m_rectTM;
    engine::Ref<engine::SceneNode> m_TM;
    bool m_isCurrItem = false;
    float m_scaleFactor = 1;
    engine::Vec3 m_orgScale{1};

    void awake() override;
    void SetUp(bool editor) override;
    void update() override;
};
