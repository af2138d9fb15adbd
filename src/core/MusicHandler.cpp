// MusicHandler: restarts the in-game track whenever it is not playing, unless it was stopped.
#include "core/MusicHandler.h"

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

#include <algorithm>

void MusicHandler::awake() {
    if (instance && instance != this) {
        world()->destroy(node());
        return;
    }
    instance = this;
    ON = PlayerPrefs::GetInt(PrefKeys::MUSIC, 1) != 0; // restored at launch, see SoundManager
    if (!node()->parent()) world()->dontDestroyOnLoad(node());
    m_audio = getComponent<engine::AudioEmitter>();
}

void MusicHandler::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MusicHandler::Play(MUSIC sound, bool loop) {
    if (!m_audio || sound < 0 || sound >= COUNT) return;
    engine::AudioSource& source = m_audio->source();
    source.setLoop(loop);
    source.setClip(m_clips[static_cast<std::size_t>(sound)]);
    m_fFadeIn = 0.0f;
    source.setVolume(Volume());
    // Muted from its first sample when the switch is off: the per-frame mute comes later in the
    // frame, and the mixer may already have played a buffer of the track by then.
    source.setMute(!ON);
    source.play();
}

void MusicHandler::update() {
    if (!m_audio) return;
    engine::AudioSource& source = m_audio->source();
    source.setMute(!ON);
    // A paused track is not "not playing": Pause must not turn into a restart.
    if (source.clip() && source.clip() == m_clips[INGAME] && !source.isPlaying() && !source.isPaused())
        Play(INGAME, true);
    m_fFadeIn = std::min(1.0f, m_fFadeIn + engine::Time::deltaTime() / FADE_IN_SECONDS);
    source.setVolume(Volume());
}

float MusicHandler::Volume() const {
    const float t = m_fFadeIn;
    return m_fVolumeFactor * m_fFactor * t * t * (3.0f - 2.0f * t);
}

void MusicHandler::StopMusic() {
    if (!m_audio) return;
    m_audio->source().stop();
    m_audio->source().setClip(nullptr);
}

void MusicHandler::Pause() {
    if (m_audio) m_audio->source().pause();
}

void MusicHandler::Resume() {
    if (m_audio) m_audio->source().unPause();
}
