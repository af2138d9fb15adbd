// The background music player; playback arrives with the audio work.
#pragma once

#include "engine/scene/Component.h"

/// One instance for the process, like SoundManager. Virtual so tests can listen in.
class MusicHandler : public engine::Behaviour<MusicHandler> {
public:
    enum MUSIC { INGAME = 0, COUNT = 1 };

    static inline engine::Ref<MusicHandler> instance;
    /// Global switch: off mutes the music without stopping it.
    static inline bool ON = true;

    void awake() override;

    virtual void Play(MUSIC sound, bool loop);
    /// Stops the music until the next Play.
    virtual void StopMusic();
};
