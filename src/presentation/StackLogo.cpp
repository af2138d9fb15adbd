// StackLogo: the glide, the float, the sway and the colour pulse.
#include "presentation/StackLogo.h"

#include <cmath>

#include "engine/math/VectorMath.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Time.h"
#include "game/TheStack.h"
#include "util/Math.h"

using engine::Vec3;

namespace {

// Moves the logo in from +X, holds it at rest while it floats and sways, and sends it out towards
// -X once the run starts. m_pos carries the glide alone and m_offset the float, added only when
// the node is placed. m_fGlide and the resting position must be set before awake, which reads
// both.
constexpr float kPi = PW::Math::PIf;

bool runStarted() {
    const TheStack* stack = TheStack::instance.get();
    return stack && stack->m_bStarted;
}

} // namespace

void StackLogo::awake() {
    m_meshes.clear();
    for (engine::MeshFilter* mesh : getComponentsInChildren<engine::MeshFilter>(true))
        m_meshes.emplace_back(mesh);
    // The resting place has to be read before the node is shifted by the glide.
    m_orgPos = node()->position();
    node()->setPosition(m_orgPos + Vec3(m_fGlide, 0, 0));
    m_pos = node()->position();
}

void StackLogo::start() {
    ColorAll(GREEN);
}

void StackLogo::ColorMesh(engine::MeshFilter* mesh, const engine::Rgba& color) {
    if (mesh) mesh->setAllColors(engine::toRgba8(color));
}

void StackLogo::ColorAll(const engine::Rgba& color) {
    for (const auto& mesh : m_meshes)
        ColorMesh(mesh.get(), color);
}

Vec3 StackLogo::FloatOffset(float t) {
    return {0.25f * std::sin(t) + 0.15f * std::sin(t + kPi / 2),
            0.15f * std::sin(t) + 0.15f * std::sin(t + kPi / 4),
            0.125f * std::sin(t) + 0.1f * std::sin(t + 0.61086524f)};
}

Vec3 StackLogo::SwayAngles(float t) {
    return {2.0f * std::sin(0.25f * t) + 2.0f * std::sin(0.15f * t + kPi / 2),
            std::sin(0.25f * t) + 2.5f * std::sin(0.05f * t + 2.0943952f), 0.0f};
}

engine::Rgba StackLogo::PulseColor(float stateTime) {
    // Maps the sine from -1..1 to 0..1, so the colour goes from CYAN to BLUE and back about every
    // 3.14 seconds.
    const float k = std::sin(stateTime * 2.0f) * 0.5f + 0.5f;
    return CYAN + (BLUE - CYAN) * k;
}

void StackLogo::update() {
    m_stateTime += engine::Time::deltaTime();
    ColorAll(PulseColor(m_stateTime));

    const bool started = runStarted();
    const Vec3 target = started ? m_orgPos - Vec3(m_fGlide, 0, 0) : m_orgPos;
    // Capped at the glide's length, the step is a tenth of the remaining way on any screen: a
    // longer glide keeps the same pace, not a slow straight start.
    m_pos += PW::Math::StepToDesiredVector3(m_pos, target, m_fGlide) * 0.1f;
    node()->setPosition(m_pos + m_offset);

    const float t = engine::Time::time();
    // Takes effect at the next update's setPosition, one frame after the sway computed beside it.
    m_offset = FloatOffset(t);
    node()->setLocalEulerAngles(SwayAngles(t));

    // Measured on m_pos, since the float would keep the node itself off the target. From rest with
    // a glide of 10, a tenth per frame gets within 0.01 after 66 frames.
    if (started && engine::length(m_pos - target) < 0.01f) node()->setActive(false);
}
