// MovEffect: play, stop and the per-frame drive of its parts.
#include "effects/MovEffect.h"

#include "effects/EffectHelper.h"
#include "effects/EffectTrigger.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

// Members are copied by hand here, so a new field must be added to this list or clones will start
// with its default.
MovEffect::MovEffect(const MovEffect& other)
    : engine::Behaviour<MovEffect>(other), m_spellHelpers(other.m_spellHelpers), m_time(other.m_time),
      m_paused(other.m_paused), m_bFinished(other.m_bFinished), m_nHandle(other.m_nHandle),
      m_fDelayTime(other.m_fDelayTime), m_immediate(other.m_immediate), m_startMarker(other.m_startMarker),
      m_endMarker(other.m_endMarker) {}

void MovEffect::awake() {
    m_startMarker = node()->findChild("StartPos");
    m_endMarker = node()->findChild("EndPos");
    for (const auto& ref : m_spellHelpers) {
        EffectHelper* part = ref.get();
        if (!part) continue;
        part->SetUp();
        // A marker assigned to the part itself wins; the effect's own is only the fallback.
        if (!part->m_startMarker) part->m_startMarker = m_startMarker;
        if (!part->m_endMarker) part->m_endMarker = m_endMarker;
    }
}

void MovEffect::Play(float delayTimer) {
    // Must come first: Stop resets every part and empties the activated list, but also marks the
    // effect finished and switches the node off, which the lines below undo.
    Stop();
    m_paused = false;
    m_bFinished = false;
    m_time = 0;
    m_fDelayTime = delayTimer;
    node()->setActive(true);
}

void MovEffect::Stop() {
    m_paused = false;
    m_bFinished = true;
    m_activatedTriggers.clear();
    for (const auto& ref : m_spellHelpers)
        if (EffectHelper* part = ref.get()) part->Stop();
    node()->setActive(false);
}

bool MovEffect::OnUpdate() {
    // A paused effect also returns true, so a caller that releases effects on true must ask
    // IsFinished to tell the two apart.
    if (m_bFinished || m_paused) return true;
    const float dt = engine::Time::deltaTime();
    if (m_fDelayTime > 0) {
        // The frame that uses up the delay does not update the parts, and the overshoot is
        // dropped. A delay of 0.05 at dt 0.02 takes three frames, and m_time starts counting in
        // the fourth.
        m_fDelayTime -= dt;
        return false;
    }
    if (!node()->activeSelf()) node()->setActive(true);
    m_time += dt;
    bool anyUnfinished = false;
    for (const auto& ref : m_spellHelpers)
        if (EffectHelper* part = ref.get())
            if (!part->OnUpdate(*this)) anyUnfinished = true;
    // Reached only when every live part reports done in the same frame. A part still waiting for
    // its trigger reports false and keeps the effect open until Stop. The finishing frame itself
    // returns false; the next call returns true.
    if (!anyUnfinished) m_bFinished = true;
    return false;
}

const std::string& MovEffect::Name() const {
    return node()->name();
}

void MovEffect::Name(const std::string& name) {
    node()->setName(name);
}

EffectHelper* MovEffect::GetEffectHelperByName(const std::string& sName) const {
    for (const auto& ref : m_spellHelpers)
        if (EffectHelper* part = ref.get(); part && part->m_name == sName) return part;
    return nullptr;
}

EffectHelper* MovEffect::GetEffectHelperByIndex(int nIndex) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_spellHelpers.size())) return nullptr;
    return m_spellHelpers[static_cast<std::size_t>(nIndex)].get();
}

bool MovEffect::IsTriggerActivated(int nIndex, bool bRemove) {
    for (auto it = m_activatedTriggers.begin(); it != m_activatedTriggers.end(); ++it) {
        if ((*it)->m_effectID != nIndex) continue;
        // Removes one entry only, so an id reported twice answers two removing calls. The erase
        // invalidates the iterator, hence the immediate return.
        if (bRemove) m_activatedTriggers.erase(it);
        return true;
    }
    return false;
}

void MovEffect::SetFromToPos(const engine::Vec3& from, const engine::Vec3& to) {
    for (const auto& ref : m_spellHelpers)
        if (EffectHelper* part = ref.get()) part->SetFromToPos(from, to);
}

void MovEffect::SetFromPos(const engine::Vec3& pos) {
    for (const auto& ref : m_spellHelpers)
        if (EffectHelper* part = ref.get()) part->SetFromPos(pos);
}

void MovEffect::SetToPos(const engine::Vec3& pos) {
    for (const auto& ref : m_spellHelpers)
        if (EffectHelper* part = ref.get()) part->SetToPos(pos);
}

void MovEffect::HideTestNodes() {
    for (const auto& ref : m_spellHelpers)
        if (EffectHelper* part = ref.get()) {
            if (engine::SceneNode* n = part->m_startMarker.get()) n->setActive(false);
            if (engine::SceneNode* n = part->m_endMarker.get()) n->setActive(false);
        }
}

void MovEffect::Unload(MovEffect* effect) {
    // Destroys the whole node, not just this component, so the pointer must not be used
    // afterwards.
    if (effect && effect->world()) effect->world()->destroy(effect->node());
}
