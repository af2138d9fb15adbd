// PWSoundManager: the click through the audio manager, when there is one.
#include "core/PWSoundManager.h"

#include "core/PWAudioManager.h"

namespace PW {

void PWSoundManager::Click() {
    if (PWAudioManager::instance) PWAudioManager::instance->Play("Click", 1.0f);
}

} // namespace PW
