// ParticleEmitter: emission, simulation and the pool.
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/scene/SlotRegistry.h"

namespace engine {
namespace {

// Runs a capped pool of particles: simulate() ages and moves the living, then works out how many
// are due from bursts and a steady rate, and emit() adds them. collect() turns the survivors into
// billboards without changing them. Enabled emitters list themselves in a shared registry, and
// those without a seed of their own draw one from a counter shared by all emitters. play() only
// arms a pass; its first particles appear in the next simulate().
constexpr std::uint32_t kFirstSeed = 0x9e3779b9u;
std::uint32_t g_seedCounter = kFirstSeed;

std::uint32_t nextSeed() {
    g_seedCounter = g_seedCounter * 1664525u + 1013904223u;
    // The low bit is forced on because the xorshift in random01() would stay at zero forever, and
    // zero there also means "not seeded yet".
    return g_seedCounter | 1u;
}

constexpr float kPi = 3.14159265f;

} // namespace

ParticleEmitter::ParticleEmitter(ParticleSettings s, int maxParticles) : settings(std::move(s)) {
    setMaxParticles(maxParticles);
}

// Live particles, playback position and random state are not copied, so a copy with seed 0 draws a
// different sequence from its source.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Behaviour<ParticleEmitter>(other), settings(other.settings), tint(other.tint), seed(other.seed),
      m_maxParticles(other.m_maxParticles) {}

ParticleEmitter::~ParticleEmitter() {
    // The registry holds raw pointers, so an emitter still listed must take itself out before its
    // memory goes.
    if (m_registryIndex != kNotListed) onDisable();
}

std::vector<ParticleEmitter*>& ParticleEmitter::registry() {
    static std::vector<ParticleEmitter*> emitters;
    return emitters;
}

void ParticleEmitter::awake() {
    m_particles.reserve(static_cast<std::size_t>(m_maxParticles));
    if (settings.playOnAwake) play();
}

void ParticleEmitter::onEnable() {
    addToSlotList(registry(), this, &ParticleEmitter::m_registryIndex);
}

void ParticleEmitter::onDisable() {
    removeFromSlotList(registry(), this, &ParticleEmitter::m_registryIndex);
}

void ParticleEmitter::setMaxParticles(int count) {
    m_maxParticles = std::max(0, count);
    // Lowering the cap cuts from the end of the pool, which is not ordered by age.
    if (m_particles.size() > static_cast<std::size_t>(m_maxParticles))
        m_particles.resize(static_cast<std::size_t>(m_maxParticles));
    m_particles.reserve(static_cast<std::size_t>(m_maxParticles));
    settle();
}

void ParticleEmitter::play() {
    if (m_emitting) return;
    m_playing = true;
    m_emitting = true;
    m_time = 0;
    m_rateCarry = 0;
    m_nextBurst = 0;
    // The pass's first bursts come out at the next step, where the game's code has put the node
    // by then (the step runs after every update of the frame).
    m_startPending = true;
}

void ParticleEmitter::stop() {
    m_emitting = false;
    m_startPending = false;
    settle();
}

void ParticleEmitter::clear() {
    m_particles.clear();
    settle();
}

void ParticleEmitter::restartSeeds(std::uint64_t runSeed) {
    // A run seed of 0 gives back the initial counter. Emitters that have already drawn a number
    // keep their sequence.
    g_seedCounter = kFirstSeed ^ static_cast<std::uint32_t>(runSeed * 0x9e3779b97f4a7c15ull >> 32);
}

float ParticleEmitter::random01() {
    if (m_state == 0) m_state = seed ? seed : nextSeed();
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The top 24 bits are kept, as many as a float holds exactly, giving 0 to 1 with both ends
    // possible.
    return static_cast<float>(m_state >> 8) * (1.0f / 16777215.0f);
}

Vec3 ParticleEmitter::randomDirection() {
    // Uniform over the cap of the cone around +Y, then turned onto the authored direction.
    const float spread = std::clamp(settings.spreadDegrees, 0.0f, 180.0f) * kPi / 180.0f;
    // Equal steps in height cover equal areas of a sphere, so drawing z evenly avoids crowding at
    // the pole. A spread of 60 degrees gives z from 0.5 to 1; 180 gives the whole sphere.
    const float cosMin = std::cos(spread);
    const float z = 1.0f - random01() * (1.0f - cosMin);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float phi = random01() * 2.0f * kPi;
    const Vec3 local(r * std::cos(phi), z, r * std::sin(phi));
    const float len = glm::length(settings.direction);
    if (len <= 0) return local;
    const Vec3 dir = settings.direction / len;
    return glm::rotation(Vec3(0, 1, 0), dir) * local;
}

void ParticleEmitter::emitOne(const Mat4& toWorld, const Quat& rotation) {
    if (m_particles.size() >= static_cast<std::size_t>(m_maxParticles)) return;
    Particle p;
    const Vec3 dir = randomDirection();
    Vec3 offset(0);
    // The cube root spreads particles evenly through the volume: a draw of 0.125 lands at half the
    // radius, which encloses an eighth of it. The offset lies within the same cone as the
    // velocity.
    if (settings.shapeRadius > 0) offset = randomDirection() * (settings.shapeRadius * std::cbrt(random01()));
    const float speed = range(settings.speed);
    if (settings.worldSpace) {
        p.position = Vec3(toWorld * Vec4(offset, 1.0f));
        // Only the rotation is applied, so a scaled node does not change the speed.
        p.velocity = rotation * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.tint = tint;
    // The floor keeps the division by lifetime in collect() defined.
    p.lifetime = std::max(1e-4f, range(settings.lifetime));
    p.size = range(settings.size);
    p.angle = random01() * 2.0f * kPi;
    p.spin = range(settings.spin);
    m_particles.push_back(p);
}

void ParticleEmitter::emit(int count) {
    if (count <= 0 || !node()) return;
    const Mat4& toWorld = node()->localToWorld();
    const Quat rotation = node()->rotation();
    for (int i = 0; i < count; ++i)
        emitOne(toWorld, rotation);
    settle();
}

// Handles the window after `from` up to and including `to`, so adjoining windows never count a
// burst twice. Bursts must be sorted by time, since the cursor stops at the first later one. A
// negative `from` picks up bursts at time 0 and skips the rate.
void ParticleEmitter::emitDue(float from, float to) {
    const auto& bursts = settings.bursts;
    int due = 0;
    while (m_nextBurst < bursts.size() && bursts[m_nextBurst].time <= to) {
        if (bursts[m_nextBurst].time > from) due += bursts[m_nextBurst].count;
        ++m_nextBurst;
    }
    if (to > from && from >= 0) {
        // The fraction is carried over: at 10 per second, a step of 0.25 makes 2.5, so 2 come out
        // and 0.5 waits.
        m_rateCarry += settings.rateOverTime * (to - from);
        const int n = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(n);
        due += n;
    }
    emit(due);
}

void ParticleEmitter::simulate(float dt) {
    // Age and move first; a particle born below starts at age 0 where it was born.
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the moved one still gets its
            // step.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + settings.gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        ++i;
    }
    if (!m_emitting) {
        settle();
        return;
    }
    if (m_startPending) {
        m_startPending = false;
        emitDue(-1.0f, 0.0f);
    }
    // Placed after the start bursts, so they come out even on a step of zero length.
    if (dt <= 0) return;

    // A duration of zero would keep the loop below from ever ending.
    const float duration = std::max(1e-3f, settings.duration);
    float from = m_time;
    float to = m_time + dt;
    // Splits a step that crosses the end of a pass. With duration 1, time 0.75 and a step of 0.5,
    // it emits for 0.75 to 1, rewinds for the bursts at 0, and leaves 0 to 0.25 for the call after
    // the loop.
    while (to >= duration) {
        emitDue(from, duration);
        if (!settings.looping) {
            m_emitting = false;
            settle();
            return;
        }
        to -= duration;
        from = 0;
        m_nextBurst = 0;
        emitDue(-1.0f, 0.0f);
    }
    emitDue(from, to);
    m_time = to;
}

void ParticleEmitter::collect(std::vector<Billboard>& out) const {
    const bool local = !settings.worldSpace;
    const Mat4& toWorld = node()->localToWorld();
    for (const Particle& p : m_particles) {
        const float t = p.age / p.lifetime;
        const float scale = settings.sizeOverLife.x + (settings.sizeOverLife.y - settings.sizeOverLife.x) * t;
        const Rgba color = settings.colorOverLife.evaluate(t) * p.tint;
        // Local particles follow the node as it moves; world-space ones were placed at birth and
        // stay independent of it.
        const Vec3 position = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        out.push_back({position, p.size * scale, p.angle, toRgba8(color)});
    }
}

} // namespace engine
