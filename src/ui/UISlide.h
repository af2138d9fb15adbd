// What both slide helpers share: the shown position, the hidden one from the child "markerOut",
// and the critically damped factor that moves the element between them.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

class UISlide : public engine::Component {
public:
    bool m_bHide = false;
    float m_fTransitionFactor = 0;
    float m_fVelocity = 0;
    float m_fSmoothDampTime = 0.25f;
    engine::Vec3 m_vOrgPosition{0};
    engine::Vec3 m_vOrgHidePosition{0};
    bool m_bSetUp = false;

    void Show(bool bShow) { m_bHide = !bShow; }

protected:
    /// Once: the authored position is the shown one; "markerOut" (if any) offsets the hidden one.
    void SetUpPositions();
    /// At `hidden` at once, factor 0 (the velocity is kept).
    void SnapTo(const engine::Vec3& hidden);
    /// One frame of the slide towards shown or hidden, placing the element between the two.
    void Slide(const engine::Vec3& hidden);
};
