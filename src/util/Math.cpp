// Motion curves: all pure except the two handlers that scale by the frame time.
#include "util/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/VectorMath.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"

namespace PW {
namespace {
float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
// The smallest positive float, the engine's "epsilon" for vector lengths.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
} // namespace

float Math::SmoothStep(float t) {
    const float c = clamp01(t);
    // The quintic 6c^5 - 15c^4 + 10c^3, whose slope and curvature are both 0 at either end, so
    // motions join without a jerk. An input of 0.25 gives about 0.10.
    return c * c * c * (c * (6.0f * c - 15.0f) + 10.0f);
}

float Math::SmoothStepFast(float t) {
    const float c = clamp01(t);
    // The cubic form, flat in slope only at its ends; 0.25 gives about 0.16.
    return c * c * (3.0f - 2.0f * c);
}

float Math::SmoothIn(float t) {
    return SmoothStep(t);
}
float Math::SmoothOut(float t) {
    return SmoothStep(1.0f - t);
}

// Rises, holds at 1 and falls again. With start 1, rise 2, fall start 5 and fall 2, time 2 gives
// 0.5, time 4 gives 1 and time 6 gives 0.5. A zero rise or fall length never reaches its division,
// as the tests before it catch that case.
float Math::SmoothInOutFactor(float fTime, float fStartIn, float fInDelta, float fStartOut, float fOutDelta) {
    if (fTime <= fStartIn || fTime >= fStartOut + fOutDelta) return 0.0f;
    const float a = fTime <= fStartIn + fInDelta ? SmoothStep((fTime - fStartIn) / fInDelta) : 1.0f;
    if (fTime >= fStartOut) return a * SmoothStep(1.0f - (fTime - fStartOut) / fOutDelta);
    return a;
}

float Math::StepToDesiredValue(float fCurr, float fDesired, float fMaxStep) {
    // Returns the step, not the new value: from 10 towards 50 with a limit of 15 it is 15. The
    // limit must not be negative, or the clamp bounds would be reversed.
    return std::clamp(fDesired - fCurr, -fMaxStep, fMaxStep);
}

Vec3 Math::StepToDesiredVector3(const Vec3& vCurr, const Vec3& vDesired, float fMaxStep) {
    const Vec3 v = vDesired - vCurr;
    const float m = engine::length(v);
    // Written as a negated test so that a NaN length also yields no step; a zero length must not
    // reach the division.
    if (!(m > kEpsilon)) return Vec3(0.0f);
    return v / m * std::min(m, fMaxStep);
}

Rgba Math::StepToDesiredColor(const Rgba& cCurr, const Rgba& cDesired, float fMaxStep) {
    const Rgba v = cDesired - cCurr;
    // Alpha counts towards the length like the colour channels, so a limited step keeps the
    // proportions of all four.
    const float len = std::sqrt(v.r * v.r + v.g * v.g + v.b * v.b + v.a * v.a);
    if (len < kEpsilon) return Rgba(0.0f);
    if (len > fMaxStep) return v * (fMaxStep / len);
    return v;
}

float Math::Random01() {
    return engine::Random::value();
}

float Math::MoveHandler(int bIn, Vec3& vOrgPos, Vec3& vDisPos, Vec3& vOutPos, float fSpeedFactor,
                        float fTimer) {
    if (fTimer < 0.0f) {
        vOutPos = vOrgPos;
        return bIn != 0 ? 0.0f : 1.0f;
    }
    const float dist = engine::length(vDisPos - vOrgPos);
    // Start and target practically coincide, so there is no usable direction to divide out; the
    // flight counts as finished.
    if (dist < 0.01f) {
        vOutPos = vDisPos;
        return 1.0f;
    }
    const Vec3 dir = (vDisPos - vOrgPos) / dist;
    // Speed depends on the current frame time: at factor 1 the distance takes ten such frames,
    // about 0.17 s at 60 frames per second. The frame time must be above 0.
    const float speed = dist * (0.1f / engine::Time::deltaTime()) * fSpeedFactor;

    if (bIn == 1) {
        const float tArrive = dist / speed;
        if (fTimer <= tArrive) {
            vOutPos = vOrgPos + dir * (fTimer * speed);
        } else {
            // x runs from 2 to 0 in two thirds of a second and fades the wobble out. The sine
            // starts at 0, so the wobble begins exactly on the target.
            const float x = std::max(0.0f, (fTimer - tArrive) * -20.0f * 0.15f + 2.0f);
            const float amp = x * 0.1f * 0.5f * std::sin((1.0f - x * 0.5f) * PIf * 3.5f);
            vOutPos = vDisPos + dir * (amp * dist);
        }
        return engine::length(vOrgPos - vOutPos) / dist;
    }

    // k is -1 at time 0, 0 at 0.1 s and 1 from 0.2 s on; while it is negative the point lies
    // behind the start, which makes the back-off.
    const float k = std::clamp((fTimer - 0.1f) / 0.1f, -1.0f, 1.0f);
    vOutPos = vOrgPos + dir * (speed * fTimer * k * fSpeedFactor);
    if (bIn == 0) {
        // A dot product of 0 or less means the point has reached or passed the target, so it is
        // put exactly there.
        if (engine::dot(vDisPos - vOutPos, dir) <= 0.0f) {
            vOutPos = vDisPos;
            return -1.0f;
        }
        return engine::length(vDisPos - vOutPos) / dist;
    }
    // Values of bIn other than 0 and 1 share the back-off path but do not stop at the target, and
    // they report the distance from the start.
    return engine::length(vOrgPos - vOutPos) / dist;
}

float Math::ScaleHandler(int bDown, float /*fSpeedFactor*/, float fTimer) {
    const float r = 0.14142126f / engine::Time::deltaTime();
    // The time the straight part needs to cover 0.3, between 1 and 0.7. At 60 frames per second r
    // is about 8.5 and a about 0.035 s. The wobble that follows starts from a sine of 0, so the
    // two parts meet without a jump.
    const float a = 0.3f / r;
    if (bDown == 1) {
        if (fTimer <= a) return 1.0f - r * fTimer;
        const float x = std::max(0.0f, (fTimer - a) * -20.0f * 0.15f + 2.0f);
        return (x * -0.1f * std::sin((x * -0.5f + 1.0f) * PIf * 5.5f) + 1.0f) * 0.7f;
    }
    if (fTimer <= a) return r * fTimer + 0.7f;
    const float x = std::max(0.0f, std::max(0.0f, fTimer - a) * -20.0f * 0.15f + 2.0f);
    return x * 0.1f * std::sin((x * -0.5f + 1.0f) * PIf * 5.5f) + 1.0f;
}

float Math::ScaleHandler2(int bZoomOut, float /*fSpeedFactor*/, float fTimer) {
    // x starts at 1 here, not 2, so the sine is not 0 at time 0: the factor begins at about 0.93
    // when bZoomOut is 1 and at about 1.07 otherwise.
    const float x = std::max(0.0f, fTimer * -20.0f * 0.15f + 1.0f);
    const float s = bZoomOut == 1 ? -0.1f : 0.1f;
    return x * s * std::sin((x * -0.5f + 1.0f) * PIf * 5.5f) + 1.0f;
}

} // namespace PW
