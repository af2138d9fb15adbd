// The slide helper without a direction mask.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

class UIMovHelper2 : public engine::Behaviour<UIMovHelper2> {
public:
    bool m_bHide = false;
    float m_fTransitionFactor = 0;
    float m_fVelocity = 0;
    float m_fSmoothDampTime = 0.25f;
    engine::Vec3 m_vOrgPosition{0};
    engine::Vec3 m_vOrgHidePosition{0};
    bool m_bSetUp = false;

    void awake() override;
    void update() override;

    void Show(bool bShow) { m_bHide = !bShow; }
    void Reset();

private:
    void SetUpPositions();
};
