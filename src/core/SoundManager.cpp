// SoundManager: one instance survives scene loads; every effect is a one-shot on its source.
#include "core/SoundManager.h"

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/runtime/Random.h"
#include "engine/scene/World.h"

void SoundManager::awake() {
    if (instance && instance != this) {
        world()->destroy(node());
        return;
    }
    instance = this;
    // The one instance lives for the whole process: restoring the player's switch here is
    // restoring it at launch.
    ON = PlayerPrefs::GetInt(PrefKeys::SOUND, 1) != 0;
    if (!node()->parent()) world()->dontDestroyOnLoad(node());
    m_audio = getComponent<engine::AudioEmitter>();
}

void SoundManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::playOnce(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop) {
    if (!m_audio || !clip) return;
    m_audio->source().setLoop(loop);
    m_audio->source().playOneShot(clip, volume);
}

void SoundManager::PlaySound(SOUND sound, float fVolume, bool loop) {
    if (!ON || sound < 0 || sound >= COUNT) return;
    playOnce(m_clips[static_cast<std::size_t>(sound)], fVolume, loop);
}

void SoundManager::Click() {
    if (!ON) return;
    playOnce(m_clips[CLICK], 1.0f, false);
}

void SoundManager::GameOver() {
    if (!ON) return;
    const int r = engine::Random::range(0, 100);
    playOnce(m_clips[static_cast<std::size_t>(r % 3 + 2)], 1.0f, false);
}

void SoundManager::Coin() {
    if (!ON || m_coins.empty()) return;
    const int r = engine::Random::range(0, 10000);
    playOnce(m_coins[static_cast<std::size_t>(r) % m_coins.size()], 1.0f, false);
}

void SoundManager::PlayAudio(const std::shared_ptr<engine::AudioClip>& clip, float fVolume) {
    if (!ON || !clip) return;
    playOnce(clip, fVolume, false);
}
