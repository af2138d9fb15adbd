// The game's sound effects by name of the SOUND table; playback arrives with the audio work.
#pragma once

#include "engine/scene/Component.h"

/// One instance for the process: a second copy in a newly loaded scene removes itself. The
/// operations are virtual so tests can listen to what the game asks for.
class SoundManager : public engine::Behaviour<SoundManager> {
public:
    enum SOUND {
        CRUSH = 0,
        CLICK = 1,
        GAMEOVER01 = 2,
        GAMEOVER02 = 3,
        GAMEOVER03 = 4,
        WRONG = 5,
        EXTRASIZE = 6,
        RIGHT_STEP01 = 7,
        RIGHT_STEP02 = 8,
        RIGHT_STEP03 = 9,
        COUNT = 10
    };

    static inline engine::Ref<SoundManager> instance;
    /// Global switch of every effect.
    static inline bool ON = true;

    void awake() override;

    /// Plays a table sound once at fVolume (silent until the clip table exists).
    virtual void PlaySound(SOUND sound, float fVolume, bool loop);
    virtual void Click();
    virtual void GameOver();
    virtual void Coin();
};
