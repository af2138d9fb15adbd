// EffectTrigger: set-up.
#include "effects/EffectTrigger.h"

void EffectTrigger::SetUp() {
    // m_effectTriggered is left as it is; ResetTrigger clears it for a replay.
    m_triggered = false;
    m_startEffect = !m_stopEffect;
    if (m_nTriggerType == TRIGGER::End) {
        m_val = 0;
        m_effectID = -1;
    }
}
