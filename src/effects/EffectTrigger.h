// A trigger of an effect part: when it fires it starts (or ends) another part by name, and with an
// id it is reported to the effect's user.
#pragma once

#include <cstdint>
#include <string>

#include "effects/EffectTriggerType.h"

class EffectTrigger {
public:
    TRIGGER m_nTriggerType = TRIGGER::Time;
    float m_val = 0;                ///< seconds for Time, movement progress for Move; not read for End
    std::int32_t m_effectID = -1;   ///< ≥ 0: reported through the effect's activated list
    std::string m_effectName;       ///< the target part's m_name
    bool m_inheritMovement = false; ///< the target takes the firing part's markers
    bool m_stopEffect = false;      ///< ends its target instead of starting it
    bool m_startEffect = true;      ///< derived: not m_stopEffect
    bool m_triggered = false;       ///< reported
    bool m_effectTriggered = false; ///< fired in the end pass

    /// Part of the part's set-up: not reported, start or stop from m_stopEffect, and End triggers
    /// are never reported (value 0, id -1).
    void SetUp();
    void ResetTrigger() {
        m_triggered = false;
        m_effectTriggered = false;
    }
};
