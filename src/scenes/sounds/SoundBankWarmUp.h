// Starts synthesising the game's sounds once the logo is on screen.
#pragma once

#include "engine/scene/Component.h"

/// Lives in the logo scene. The game scene's sound players need the bank; it is made on a thread of
/// its own meanwhile, started after the first frame so that the first frame does not share the
/// processor with it. Switches itself off once it has started the bank.
class SoundBankWarmUp : public engine::Behaviour<SoundBankWarmUp> {
public:
    void update() override;

private:
    int m_nFrames = 0;
};
