// SoundBankWarmUp: the bank started in the logo scene's second frame.
#include "scenes/sounds/SoundBankWarmUp.h"

#include "scenes/sounds/AudioContent.h"

void SoundBankWarmUp::update() {
    if (++m_nFrames < 2) return;
    PW::AudioContent::Prepare();
    setEnabled(false);
}
