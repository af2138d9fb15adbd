// STAND-IN until the menu/fade/ads work lands: replaced at merge.
#pragma once

#include "core/Singleton.h"

/// The full-screen fade; this stand-in draws nothing.
class FadeOutScreen : public Singleton<FadeOutScreen> {
public:
    float m_fAlpha = 1;
    int m_nFadeDir = -1;

    float BeginFade(int direction, float /*fSpeedFactor*/) {
        m_nFadeDir = direction;
        return 0.0f;
    }
    void Reset(float fAlpla) { m_fAlpha = fAlpla; }
};
