// The background music: one looping track on its own source, kept going, with a mute switch.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/scene/Component.h"

class MusicHandler : public engine::Behaviour<MusicHandler> {
public:
    enum MUSIC { INGAME = 0, COUNT = 1 };

    static inline MusicHandler* instance = nullptr;
    /// Music on or off (the home menu's music switch); off keeps the track running silently.
    static inline bool ON = true;

    engine::Ref<engine::AudioEmitter> m_audio;
    float m_fVolumeFactor = 1.0f;
    float m_fFactor = 1.0f;
    /// Each Play fades the track in over this long rather than starting it at full level.
    static constexpr float FADE_IN_SECONDS = 1.5f;
    float m_fFadeIn = 1.0f; ///< 0 at Play, 1 once faded in
    std::array<std::shared_ptr<engine::AudioClip>, COUNT> m_clips{};

    float Factor() const { return m_fFactor; }
    void SetFactor(float f) { m_fFactor = f; }
    float VolumeFactor() const { return m_fVolumeFactor; }
    void SetVolumeFactor(float f) { m_fVolumeFactor = f; }

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Virtual so tests can listen to what the game asks for.
    virtual void Play(MUSIC sound, bool loop);
    virtual void StopMusic();
    void Pause();
    void Resume();

private:
    /// The source's volume: the two factors, times the fade-in's (smooth) share.
    float Volume() const;
};
