// SoundBankLink: the bank's clips into the sound table, the coin pool, the music and the named sounds.
#include "scenes/sounds/SoundBankLink.h"

#include <string>

#include "core/MusicHandler.h"
#include "core/PWAudioManager.h"
#include "core/SoundManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "scenes/sounds/AudioContent.h"
#include "scenes/sounds/SoundBank.h"

namespace PW {
namespace {

void fillEffects(SoundManager& sounds, const SoundBank& bank) {
    sounds.m_clips[SoundManager::CRUSH] = bank.clip("crush");
    sounds.m_clips[SoundManager::CLICK] = bank.clip("click");
    sounds.m_clips[SoundManager::GAMEOVER01] = bank.clip("gameover1");
    sounds.m_clips[SoundManager::GAMEOVER02] = bank.clip("gameover2");
    sounds.m_clips[SoundManager::GAMEOVER03] = bank.clip("gameover3");
    sounds.m_clips[SoundManager::WRONG] = bank.clip("cut");
    sounds.m_clips[SoundManager::EXTRASIZE] = bank.clip("extrasize");
    sounds.m_clips[SoundManager::RIGHT_STEP01] = bank.clip("perfect1");
    sounds.m_clips[SoundManager::RIGHT_STEP02] = bank.clip("perfect2");
    sounds.m_clips[SoundManager::RIGHT_STEP03] = bank.clip("perfect3");
    sounds.m_coins.clear();
    for (int i = 1; i <= SoundBank::kCoinVariants; ++i)
        sounds.m_coins.push_back(bank.clip("coin" + std::to_string(i)));
}

/// By name in the live scenes: the players have moved to the scenes that survive loads by now.
template <class T> T* playerOnNode(engine::World& world, const char* name) {
    engine::SceneNode* node = world.findNode(name);
    return node ? node->getComponent<T>() : nullptr;
}

} // namespace

void SoundBankLink::awake() {
    const SoundBank& bank = AudioContent::Bank();
    engine::World& w = *world();
    if (auto* sounds = playerOnNode<SoundManager>(w, AudioContent::kEffectsNode)) fillEffects(*sounds, bank);
    if (auto* music = playerOnNode<MusicHandler>(w, AudioContent::kMusicNode))
        music->m_clips[MusicHandler::INGAME] = bank.clip("music");
    if (auto* named = getComponent<PWAudioManager>())
        for (SoundDesc& desc : named->sounds)
            if (desc.name == "Click") desc.clip = bank.clip("click");
}

} // namespace PW
