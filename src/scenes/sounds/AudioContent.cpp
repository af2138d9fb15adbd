// Fills the sound table, the coin pool, the music slot and the named sounds from the sound bank.
#include "scenes/sounds/AudioContent.h"

#include <string>

#include "core/MusicHandler.h"
#include "core/PWAudioManager.h"
#include "core/SoundManager.h"
#include "engine/scene/World.h"
#include "scenes/sounds/SoundBank.h"

namespace PW {

// Synthesises the sounds once and deals them out to the scene's players. The first call of Bank()
// builds the whole bank and bears its cost; later calls return the same object. AddTo makes three
// parentless nodes in the scene and fills their components with clips looked up by name, so
// players that use the same name share one clip.
const SoundBank& AudioContent::Bank() {
    static const SoundBank bank;
    return bank;
}

void AudioContent::AddTo(engine::World& world, engine::Scene& scene) {
    const SoundBank& bank = Bank();

    engine::SceneNode* effects = world.createNode("SoundManager", nullptr, &scene);
    effects->addComponent<engine::AudioEmitter>();
    auto* sounds = effects->addComponent<SoundManager>();
    // Names must match the bank's letter for letter: an unknown one comes back as a null clip,
    // with no error here.
    sounds->m_clips[SoundManager::CRUSH] = bank.clip("crush");
    sounds->m_clips[SoundManager::CLICK] = bank.clip("click");
    sounds->m_clips[SoundManager::GAMEOVER01] = bank.clip("gameover1");
    sounds->m_clips[SoundManager::GAMEOVER02] = bank.clip("gameover2");
    sounds->m_clips[SoundManager::GAMEOVER03] = bank.clip("gameover3");
    sounds->m_clips[SoundManager::WRONG] = bank.clip("cut");
    sounds->m_clips[SoundManager::EXTRASIZE] = bank.clip("extrasize");
    sounds->m_clips[SoundManager::RIGHT_STEP01] = bank.clip("perfect1");
    sounds->m_clips[SoundManager::RIGHT_STEP02] = bank.clip("perfect2");
    sounds->m_clips[SoundManager::RIGHT_STEP03] = bank.clip("perfect3");
    // The bank numbers its coins from 1, so the loop runs from "coin1" up to and including
    // kCoinVariants.
    for (int i = 1; i <= SoundBank::kCoinVariants; ++i)
        sounds->m_coins.push_back(bank.clip("coin" + std::to_string(i)));

    engine::SceneNode* music = world.createNode("MusicHandler", nullptr, &scene);
    music->addComponent<engine::AudioEmitter>();
    music->addComponent<MusicHandler>()->m_clips[MusicHandler::INGAME] = bank.clip("music");

    engine::SceneNode* named = world.createNode("PWAudioManager", nullptr, &scene);
    auto* manager = named->addComponent<PWAudioManager>();
    manager->sounds.push_back(SoundDesc{"Click", bank.clip("click"), 0.9f, 0.1f, 1.0f, 0.06f, {}});
}

} // namespace PW
