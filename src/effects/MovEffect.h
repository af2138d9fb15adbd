// An authored effect of several parts (EffectHelper) that start, move and end by time or by each
// other's triggers; its owner drives it once per frame and polls the triggers that carry an id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class EffectHelper;
class EffectTrigger;

class MovEffect : public engine::Behaviour<MovEffect> {
public:
    std::vector<engine::Ref<EffectHelper>> m_spellHelpers; ///< the parts, in update order
    std::vector<EffectTrigger*> m_activatedTriggers;       ///< reported triggers, in firing order
    float m_time = 0;                                      ///< seconds since play, after the delay
    bool m_paused = false;
    bool m_bFinished = false;
    std::int32_t m_nHandle = 0;
    float m_fDelayTime = 0;
    bool m_immediate = false;
    engine::Ref<engine::SceneNode> m_startMarker; ///< direct child "StartPos"
    engine::Ref<engine::SceneNode> m_endMarker;   ///< direct child "EndPos"

    MovEffect() = default;
    /// A clone's activated list starts empty (the copied pointers would name the original's triggers).
    MovEffect(const MovEffect& other);

    void awake() override;

    void Play(float delayTimer);
    void Stop();
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    /// One frame; true when there was nothing to do (finished or paused).
    bool OnUpdate();
    bool IsPlaying() const { return !m_bFinished && !m_paused; }
    bool IsFinished() const { return m_bFinished; }
    void SetDelayTime(float delay) { m_fDelayTime = delay; }
    std::int32_t GetHandle() const { return m_nHandle; }
    void SetHandle(std::int32_t handle) { m_nHandle = handle; }
    bool IsImmediate() const { return m_immediate; }
    void IsImmediate(bool immediate) { m_immediate = immediate; }
    const std::string& Name() const;
    void Name(const std::string& name);

    EffectHelper* GetEffectHelperByName(const std::string& sName) const;
    EffectHelper* GetEffectHelperByIndex(int nIndex) const;
    const std::vector<EffectTrigger*>& GetActivatedTriggers() const { return m_activatedTriggers; }
    /// A reported trigger with this id (the first in firing order); removed with bRemove.
    bool IsTriggerActivated(int nIndex, bool bRemove);

    void SetFromToPos(const engine::Vec3& from, const engine::Vec3& to);
    void SetFromPos(const engine::Vec3& pos);
    void SetToPos(const engine::Vec3& pos);
    void HideTestNodes();
    /// Destroys the effect's node when there is one.
    static void Unload(MovEffect* effect);
};
