// SoundManager: the one-instance rule; the effects themselves are silent for now.
#include "core/SoundManager.h"

#include "engine/scene/World.h"

void SoundManager::awake() {
    if (instance && instance.get() != this) {
        world()->destroy(node());
        return;
    }
    instance = this;
    if (!node()->parent()) world()->dontDestroyOnLoad(node());
}

void SoundManager::PlaySound(SOUND, float, bool) {}
void SoundManager::Click() {}
void SoundManager::GameOver() {}
void SoundManager::Coin() {}
