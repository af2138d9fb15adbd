// PWAudioManager: one source per named sound, the volume factor kept in the preference store.
#include "core/PWAudioManager.h"

#include "core/PlayerPrefs.h"

namespace PW {

// Plays sounds by name, each through its own emitter, scaled by one shared volume factor that is
// kept in PlayerPrefs. awake restores the factor and derives the On switch from it; start then
// creates the emitters that the records play through.
void PWAudioManager::awake() {
    instance = this;
    m_volumeFactor = PlayerPrefs::GetFloat(SOUND_VOLUME, 1.0f);
    // The forced reset matters: the factor was assigned just above, so a plain call would see no
    // change and leave On as it was.
    SetVolume(m_volumeFactor, true);
}

void PWAudioManager::start() {
    instance = this;
    for (SoundDesc& desc : sounds) {
        auto* emitter = node()->addComponent<engine::AudioEmitter>();
        emitter->playOnAwake = false;
        emitter->source().setClip(desc.clip);
        desc.source = emitter;
    }
}

void PWAudioManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void PWAudioManager::Play(std::string_view name, float factor) {
    if (!On) return;
    for (SoundDesc& desc : sounds) {
        // The first record with the name wins; an unknown name plays nothing.
        if (desc.name == name) {
            desc.Play(VolumeFactor() * factor);
            return;
        }
    }
}

void PWAudioManager::SetVolume(float volume, bool reset) {
    if (volume != m_volumeFactor || reset) {
        m_volumeFactor = volume;
        CheckMute();
    }
}

void PWAudioManager::CheckMute() {
    // A factor of 0.0005 counts as off, so Play returns early.
    On = m_volumeFactor >= 0.001f;
    Save();
}

void PWAudioManager::Save() {
    PlayerPrefs::SetFloat(SOUND_VOLUME, m_volumeFactor);
    PlayerPrefs::Save();
}

} // namespace PW
