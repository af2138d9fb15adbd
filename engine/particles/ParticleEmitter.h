// A particle emitter on a node: a pool of particles it emits, moves and ages; drawn as
// camera-facing squares by the particle system.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/particles/ParticleSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace engine {

/// Lifecycle: stopped -> play() -> playing and emitting -> stop() or, without looping, the end of
/// the pass -> playing, not emitting, while the particles live out their lifetimes -> stopped once
/// the last one has died. The pool is sized by
/// maxParticles when the emitter wakes (and when the limit grows), so a warm emitter never
/// allocates; emission beyond the limit is dropped. The particle system simulates every enabled
/// emitter once per frame (see ParticleSystem); an inactive one stands still.
class ParticleEmitter : public Behaviour<ParticleEmitter> {
public:
    struct Particle {
        Vec3 position{0}; ///< world space, or the node's space without worldSpace
        Vec3 velocity{0};
        Rgba tint{1};
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        float angle = 0;
        float spin = 0;
    };

    ParticleEmitter() = default;
    explicit ParticleEmitter(ParticleSettings s, int maxParticles = 100);
    /// A clone gets the settings, the limit and the tint, and starts empty and stopped.
    ParticleEmitter(const ParticleEmitter& other);
    ~ParticleEmitter() override;

    ParticleSettings settings;
    /// Colour given to the particles born from now on (times the colour over life).
    Rgba tint{1};
    /// Seed of the emitter's own random numbers, taken at its first particle (0: one from a
    /// process-wide counter), so particles never draw from the game's random sequence.
    std::uint32_t seed = 0;

    int maxParticles() const { return m_maxParticles; }
    /// Negative counts as 0. Particles above a lowered limit die at once.
    void setMaxParticles(int count);

    /// Starts emitting from the beginning of a pass (its first bursts come out at the next step);
    /// nothing while already emitting.
    void play();
    /// Stops emitting; the particles alive live on, and the emitter counts as playing until the
    /// last one has died.
    void stop();
    /// Removes every particle at once (emission goes on if it was on).
    void clear();
    /// Emits `count` particles now (within the limit), emitting or not.
    void emit(int count);

    /// From play() until emission has ended and the last particle has died.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    /// Emitting, or particles left.
    bool isAlive() const { return m_emitting || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }

    /// One step of `dt` seconds: ages, moves and removes particles, then emits what is due.
    void simulate(float dt);
    /// Appends one billboard per particle, in world space.
    void collect(std::vector<Billboard>& out) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// Enabled emitters of the live scenes.
    static const std::vector<ParticleEmitter*>& enabledEmitters() { return registry(); }
    /// Starts the process-wide counter that seeds emitters without a seed of their own again, so
    /// a new run in the same process draws the same particles as the last one did (a run's host
    /// calls it with the run's seed).
    static void restartSeeds(std::uint64_t runSeed);

private:
    static std::vector<ParticleEmitter*>& registry();
    float random01();
    float range(Vec2 r) { return r.x + (r.y - r.x) * random01(); }
    Vec3 randomDirection();
    void emitOne(const Mat4& toWorld, const Quat& rotation);
    void emitDue(float from, float to);
    void settle() { m_playing = m_emitting || !m_particles.empty(); }

    std::vector<Particle> m_particles;
    int m_maxParticles = 100;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_startPending = false; ///< play() asked; the pass's time-0 bursts are still due
    float m_time = 0;            ///< seconds into the current pass
    float m_rateCarry = 0;       ///< fraction of a particle owed by the rate
    std::size_t m_nextBurst = 0;
    std::uint32_t m_state = 0; ///< xorshift state
    std::size_t m_registryIndex = static_cast<std::size_t>(-1);
};

} // namespace engine
