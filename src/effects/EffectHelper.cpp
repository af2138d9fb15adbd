// EffectHelper: set-up, stop and the per-frame steps of a part.
#include "effects/EffectHelper.h"

#include <algorithm>

#include "effects/MovEffect.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/runtime/Time.h"

using engine::Vec3;

namespace {

void deactivate(const engine::Ref<engine::SceneNode>& marker) {
    if (engine::SceneNode* n = marker.get()) n->setActive(false);
}

} // namespace

void EffectHelper::awake() {
    m_effect = getComponent<engine::ParticleEmitter>();
    if (engine::ParticleEmitter* e = m_effect.get()) e->stop();
    deactivate(m_startMarker);
    deactivate(m_endMarker);
}

void EffectHelper::SetUp() {
    // Multiplies the scale the node already has, so a repeated call compounds: m_scale 2 on a node
    // at 1 gives 2, then 4. MovEffect::awake makes the call.
    node()->setLocalScale(m_scale * node()->localScale());
    m_movementFactor = m_vMovementFactor.x;
    m_movementFactorAcc = m_vMovementFactor.y;
    for (EffectTrigger& t : m_triggers)
        t.SetUp();
    for (EffectSoundTrigger& s : m_soundTriggers)
        s.SetUp();
}

void EffectHelper::Stop() {
    m_effect = getComponent<engine::ParticleEmitter>();
    m_timer = 0;
    m_movementTimer = 0;
    m_started = m_running = m_triggered = m_endTriggered = false;
    // Move changes both working factors as the part travels, so they are taken again from the
    // authored pair, which stays untouched.
    m_movementFactor = m_vMovementFactor.x;
    m_movementFactorAcc = m_vMovementFactor.y;
    if (engine::ParticleEmitter* e = m_effect.get()) {
        e->stop();
        e->clear();
    }
    for (EffectTrigger& t : m_triggers)
        t.ResetTrigger();
    for (EffectSoundTrigger& s : m_soundTriggers)
        s.ResetTrigger();
    deactivate(m_endMarker);
    deactivate(m_startMarker);
}

bool EffectHelper::GetPositionFromLoc(Vec3& from, Vec3& to) const {
    from = Vec3(0);
    to = Vec3(0);
    // Anything but ToPos starts at m_fromPos, and on the next line anything but FromPos ends at
    // m_toPos. Two Invalid values therefore travel from m_fromPos to m_toPos.
    from = m_from == loc::ToPos ? m_toPos : m_fromPos;
    to = m_to == loc::FromPos ? m_fromPos : m_toPos;
    return true;
}

bool EffectHelper::EffectDone() const {
    const engine::ParticleEmitter* e = m_effect.get();
    // A part without an emitter counts as done, so it cannot hold its effect open once started.
    return !e || (!e->isAlive() && !e->isPlaying());
}

void EffectHelper::StartCheck(const MovEffect& owner) {
    if (m_started) return;
    bool start = false;
    if (m_startType == START::Time) {
        start = owner.m_time >= m_startTime;
    } else if (m_triggered && m_timer >= m_stateTime) {
        start = true;
        // The request is used up by the start. Until then OnUpdate keeps m_timer running because
        // m_triggered is set, which is how the m_stateTime delay is measured.
        m_triggered = false;
    }
    if (!start) return;
    node()->setActive(true);
    if (!m_effect) m_effect = getComponent<engine::ParticleEmitter>();
    if (engine::ParticleEmitter* e = m_effect.get()) e->play();
    m_started = m_running = true;
    // From here m_timer counts the time since the start instead of the wait before it; END::Time
    // and the Time triggers rely on that.
    m_timer = 0;
    m_movementTimer = 0;
}

void EffectHelper::Move(float dt) {
    // Progress uses the rate from before this frame's change. With factors 0.5 and 1 and dt 0.1,
    // progress is 0.05 after one frame, the rate becomes 0.6, and progress is 0.11 after the next.
    m_movementTimer += dt * m_movementFactor;
    m_movementFactor += dt * m_movementFactorAcc;
    Vec3 from, to;
    GetPositionFromLoc(from, to);
    // Only the position is clamped. m_movementTimer itself may pass 1, and EndCheck and the Move
    // triggers compare the unclamped value.
    node()->setPosition(from + (to - from) * std::clamp(m_movementTimer, 0.0f, 1.0f));
}

void EffectHelper::Fire(EffectTrigger& trigger, MovEffect& owner) {
    if (EffectHelper* target = owner.GetEffectHelperByName(trigger.m_effectName)) {
        if (trigger.m_startEffect) {
            target->m_triggered = true;
            // The target's start delay counts from this moment. A target later in the effect's
            // part list can react in the same frame, an earlier one in the next.
            target->m_timer = 0;
            if (trigger.m_inheritMovement) {
                target->m_startMarker = m_startMarker;
                target->m_endMarker = m_endMarker;
            }
        } else {
            target->m_endTriggered = true;
        }
    }
    if (trigger.m_effectID >= 0) {
        // The list keeps a pointer into m_triggers, so that vector must not be resized while the
        // trigger is listed.
        owner.m_activatedTriggers.push_back(&trigger);
        trigger.m_triggered = true;
        m_triggered = true;
    }
}

void EffectHelper::RunningTriggers(MovEffect& owner) {
    for (EffectTrigger& t : m_triggers) {
        // Triggers that stop their target are passed over here; EndTriggers fires them, and only
        // those of type End.
        if (t.m_effectTriggered || t.m_triggered || !t.m_startEffect) continue;
        const bool due = (t.m_nTriggerType == TRIGGER::Move && t.m_val <= m_movementTimer) ||
                         (t.m_nTriggerType == TRIGGER::Time && t.m_val <= m_timer);
        if (due) Fire(t, owner);
    }
}

void EffectHelper::RunningSounds() {
    for (EffectSoundTrigger& s : m_soundTriggers) {
        if (s.m_bSoundTriggered || !s.m_startEffect) continue;
        if ((s.m_nTriggerType == TRIGGER::Move && s.m_val <= m_movementTimer) ||
            (s.m_nTriggerType == TRIGGER::Time && s.m_val <= m_timer))
            s.m_bSoundTriggered = true;
    }
}

bool EffectHelper::EndCheck() {
    engine::ParticleEmitter* e = m_effect.get();
    // A missing or dead emitter ends the part whatever m_endType says.
    if (!e || (!e->isAlive() && !e->isPlaying())) return true;
    bool end = false;
    switch (m_endType) {
    case END::Move:
        end = m_movementTimer >= 1;
        break;
    case END::Trigger:
        end = m_endTriggered;
        m_endTriggered = false;
        break;
    case END::Time:
        end = m_timer >= m_endTime;
        break;
    }
    // The part stops running now, but OnUpdate does not report it finished until EffectDone finds
    // the emitter neither alive nor playing.
    if (end) e->stop();
    return end;
}

void EffectHelper::EndSounds() {
    for (EffectSoundTrigger& s : m_soundTriggers) {
        if (s.m_bSoundTriggered) continue;
        if (s.m_nTriggerType == TRIGGER::End ||
            (s.m_nTriggerType == TRIGGER::Time && s.m_startEffect && s.m_val <= m_timer))
            s.m_bSoundTriggered = true;
    }
}

void EffectHelper::EndTriggers(MovEffect& owner, float dt) {
    for (EffectTrigger& t : m_triggers) {
        if (t.m_effectTriggered || t.m_triggered) continue;
        bool due = false;
        switch (t.m_nTriggerType) {
        case TRIGGER::Move:
            due = t.m_startEffect && m_movementTimer - dt <= t.m_val;
            break;
        case TRIGGER::Time:
            // Takes start triggers lying at most one frame behind the final time, or beyond it.
            // With m_timer at 1.0 and dt 0.1, values 0.95 and 3 are due, 0.5 is not.
            due = t.m_startEffect && m_timer - dt <= t.m_val;
            break;
        case TRIGGER::End:
            due = true;
            break;
        }
        if (!due) continue;
        // Marked even when Fire reports nothing, so a trigger without an id fires at most once in
        // the end pass until ResetTrigger.
        t.m_effectTriggered = true;
        Fire(t, owner);
    }
}

bool EffectHelper::OnUpdate(MovEffect& owner) {
    const float dt = engine::Time::deltaTime();
    const bool wasStarted = m_started;
    StartCheck(owner);
    const bool startedNow = !wasStarted && m_started;
    // The starting frame counts too: StartCheck has just set the timer to 0, so it leaves this
    // line at dt.
    if (startedNow || m_running || m_triggered) m_timer += dt;

    // Remembers the state before EndCheck, so the frame in which the part ends still returns false
    // and completion shows in the next frame at the earliest.
    const bool running = m_running;
    if (running) {
        Move(dt);
        RunningTriggers(owner);
        RunningSounds();
        if (EndCheck()) m_running = false;
        if (!m_running) {
            EndSounds();
            EndTriggers(owner, dt);
        }
    }
    return !running && m_started && EffectDone();
}
