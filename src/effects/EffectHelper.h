// One part of a scripted movement effect: a particle emitter that starts by time or by a trigger,
// travels between two positions while it runs, and ends by time, arrival or trigger.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effects/EffectSoundTrigger.h"
#include "effects/EffectTrigger.h"
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleEmitter;
}
class MovEffect;

/// Which stored position a movement end uses.
enum class loc : std::int32_t { Invalid = -1, FromPos = 0, ToPos = 1 };

/// Lives on a node with its own particle emitter (the part requires one). Driven by its effect's
/// OnUpdate; see MovEffect.
class EffectHelper : public engine::Behaviour<EffectHelper> {
public:
    enum class START : std::int32_t { Time = 0, Trigger = 1 };
    enum class END : std::int32_t { Time = 0, Trigger = 1, Move = 2 };
    using TRIGGER = ::TRIGGER;

    std::string m_name;
    START m_startType = START::Time;
    float m_startTime = 0; ///< effect-clock seconds at which a Time-start part starts
    END m_endType = END::Time;
    float m_endTime = 1; ///< part-timer seconds at which a Time-end part ends
    engine::Vec3 m_scale{1};
    loc m_from = loc::Invalid;
    loc m_to = loc::Invalid;
    engine::Vec2 m_vMovementFactor{1, 0}; ///< x: progress per second at the start, y: its change per second
    bool m_started = false;
    bool m_running = false;
    bool m_triggered = false;
    bool m_endTriggered = false;
    float m_timer = 0;
    float m_movementTimer = 0; ///< 0 at the start, 1 at the destination
    float m_movementFactor = 1;
    float m_movementFactorAcc = 0;
    engine::Vec3 m_fromPos{0};
    engine::Vec3 m_toPos{0};
    float m_stateTime = 0; ///< delay between being triggered and starting (Trigger-start parts)
    engine::Ref<engine::SceneNode> m_startMarker;
    engine::Ref<engine::SceneNode> m_endMarker;
    std::vector<EffectTrigger> m_triggers;
    std::vector<EffectSoundTrigger> m_soundTriggers;
    engine::Ref<engine::ParticleEmitter> m_effect;

    void awake() override;

    void SetUp();
    void Stop();
    /// One frame of the part; true when it has finished (started, ended and no particle left).
    bool OnUpdate(MovEffect& owner);
    void SetFromToPos(const engine::Vec3& from, const engine::Vec3& to) {
        m_fromPos = from;
        m_toPos = to;
    }
    void SetFromPos(const engine::Vec3& pos) { m_fromPos = pos; }
    void SetToPos(const engine::Vec3& pos) { m_toPos = pos; }
    virtual bool GetPositionFromLoc(engine::Vec3& from, engine::Vec3& to) const;

private:
    bool EffectDone() const;
    void StartCheck(const MovEffect& owner);
    void Move(float dt);
    void RunningTriggers(MovEffect& owner);
    void RunningSounds();
    bool EndCheck();
    void EndSounds();
    void EndTriggers(MovEffect& owner, float dt);
    void Fire(EffectTrigger& trigger, MovEffect& owner);
};
