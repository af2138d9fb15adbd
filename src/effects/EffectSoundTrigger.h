// A sound cue of an effect part: marked when reached; no sound is played for it yet.
#pragma once

#include <string>

#include "effects/EffectTriggerType.h"

class EffectSoundTrigger {
public:
    TRIGGER m_nTriggerType = TRIGGER::Time;
    float m_val = 0;
    bool m_loop = false;
    bool m_startEffect = true;
    std::string m_soundEvent; ///< the cue's name
    bool m_triggered = false;
    bool m_bSoundTriggered = false; ///< the cue has been reached

    void SetUp() { m_startEffect = true; }
    void ResetTrigger() {
        m_triggered = false;
        m_bSoundTriggered = false;
    }
    /// What a reached cue should play is not settled: every cue counts as reached at once.
    bool IsSoundReached() const { return true; }
    void OnSoundEnded() {}
};
