// Keeps a list's width following its content holder, with a minimum.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
}

class UIListAutoResize : public engine::Behaviour<UIListAutoResize> {
public:
    engine::Ref<engine::RectTransform> m_holderList;
    engine::Ref<engine::RectTransform> m_rect;
    float m_fXMinSize = 450;
    float m_fItemSize = 0;
    float m_fExtra = 0;

    void awake() override;
    void update() override;
};
