// Notices, in the immediate-mode pass, that the screen changed size.
#pragma once

#include "engine/scene/Component.h"

class OnScreenResize : public engine::Behaviour<OnScreenResize> {
public:
    int m_nLastScreenWith = -1;
    int m_nLastScreenHeight = -1;

    void onGui() override;
    /// Base: remembers the current screen size.
    virtual void OnResize();
    /// Forgets the remembered size, so the next pass reports a resize.
    virtual void Reset();
};
