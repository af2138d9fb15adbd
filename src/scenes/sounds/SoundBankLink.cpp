// SoundBankLink: the bank's clips into the effect table, the coin pool, the music and the named
// sounds, each where its row of the sound table says.
#include "scenes/sounds/SoundBankLink.h"

#include "core/MusicHandler.h"
#include "core/PWAudioManager.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "scenes/sounds/AudioContent.h"
#include "scenes/sounds/SoundBank.h"

namespace PW {
namespace {

void fillEffects(SoundManager& sounds, const SoundBank& bank) {
    sounds.m_coins.clear();
    for (const SoundSpec& sound : SoundBank::Sounds()) {
        if (sound.use == SoundUse::Effect) sounds.m_clips[sound.effect] = bank.clip(sound.name);
        if (sound.use == SoundUse::Coin) sounds.m_coins.push_back(bank.clip(sound.name));
    }
}

void fillMusic(MusicHandler& music, const SoundBank& bank) {
    for (const SoundSpec& sound : SoundBank::Sounds())
        if (sound.use == SoundUse::Music) music.m_clips[MusicHandler::INGAME] = bank.clip(sound.name);
}

void fillNamed(PWAudioManager& named, const SoundBank& bank) {
    for (SoundDesc& desc : named.sounds)
        for (const SoundSpec& sound : SoundBank::Sounds())
            if (sound.namedAs && desc.name == sound.namedAs) desc.clip = bank.clip(sound.name);
}

/// Every clip's device-format view made now, as the game scene comes to life, rather than by the
/// first play of each sound in the middle of a run.
void preloadClips(const SoundBank& bank) {
    engine::AudioDevice* device = engine::AudioDevice::current();
    if (!device) return;
    for (const SoundSpec& sound : SoundBank::Sounds())
        if (const auto clip = bank.clip(sound.name))
            device->preload(*clip, 1.0f, sound.use == SoundUse::Music);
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
    if (auto* music = playerOnNode<MusicHandler>(w, AudioContent::kMusicNode)) fillMusic(*music, bank);
    if (auto* named = getComponent<PWAudioManager>()) fillNamed(*named, bank);
    preloadClips(bank);
}

} // namespace PW
