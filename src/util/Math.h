// Easing curves and step-towards-target helpers shared by the game and the menus.
#pragma once

#include "engine/math/Types.h"

namespace PW {

using engine::Rgba;
using engine::Vec3;

class Math {
public:
    static constexpr float PIf = 3.1415927f;

    static float SmoothStep(float t);
    static float SmoothStepFast(float t);
    static float SmoothIn(float t);
    static float SmoothOut(float t);
    static float SmoothInOutFactor(float fTime, float fStartIn, float fInDelta, float fStartOut,
                                   float fOutDelta);

    /// The step to add to fCurr to move towards fDesired, at most fMaxStep long.
    static float StepToDesiredValue(float fCurr, float fDesired, float fMaxStep);
    static Vec3 StepToDesiredVector3(const Vec3& vCurr, const Vec3& vDesired, float fMaxStep);
    static Rgba StepToDesiredColor(const Rgba& cCurr, const Rgba& cDesired, float fMaxStep);

    static float Random01();

    /// Flight from vOrgPos to vDisPos by elapsed time; bIn = 1 flies in and settles with a wobble,
    /// bIn = 0 backs off first and then accelerates onto the target (returns -1 on arrival).
    static float MoveHandler(int bIn, Vec3& vOrgPos, Vec3& vDisPos, Vec3& vOutPos, float fSpeedFactor,
                             float fTimer);
    /// Squash (bDown = 1) or bounce factor over time.
    static float ScaleHandler(int bDown, float fSpeedFactor, float fTimer);
    /// Wobble around 1 that settles after a third of a second.
    static float ScaleHandler2(int bZoomOut, float fSpeedFactor, float fTimer);
};

} // namespace PW
