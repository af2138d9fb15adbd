// The game's sound effects: a fixed table indexed by SOUND, a pool of coin sounds, one switch.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/scene/Component.h"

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

    static inline SoundManager* instance = nullptr;
    /// Effects on or off (the home menu's sound switch).
    static inline bool ON = true;

    engine::Ref<engine::AudioEmitter> m_audio;
    std::array<std::shared_ptr<engine::AudioClip>, COUNT> m_clips{};
    std::vector<std::shared_ptr<engine::AudioClip>> m_coins;

    void awake() override;
    void onDestroy() override;

    // Virtual so tests can listen to what the game asks for.
    virtual void PlaySound(SOUND sound, float fVolume, bool loop);
    virtual void Click();
    virtual void GameOver();
    virtual void Coin();
    void PlayAudio(const std::shared_ptr<engine::AudioClip>& clip, float fVolume);

private:
    void playOnce(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop);
};
