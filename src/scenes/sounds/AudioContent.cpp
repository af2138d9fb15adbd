// Fills the sound table, the coin pool, the music slot and the named sounds from the sound bank.
#include "scenes/sounds/AudioContent.h"

#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "core/MusicHandler.h"
#include "core/PWAudioManager.h"
#include "core/SoundManager.h"
#include "engine/runtime/ThreadPriority.h"
#include "engine/scene/World.h"
#include "scenes/sounds/SoundBank.h"

namespace PW {

namespace {

using BankFuture = std::shared_future<std::shared_ptr<const SoundBank>>;

std::shared_ptr<const SoundBank> synthesise() {
    return std::make_shared<const SoundBank>();
}

std::shared_ptr<const SoundBank> synthesiseBehindTheFrames() {
    // Behind the main thread where both share a processor: the frames stay smooth meanwhile.
    engine::ThreadPriority::lowerCurrentThread();
    return synthesise();
}

/// The one bank of the process. Its thread is let go rather than joined: the task owns what it
/// writes (the shared state of the future), so a process that ends before the bank is needed does
/// not wait for it. Synthesis is pure arithmetic, so the bank is the same on any thread.
BankFuture& bankFuture() {
    static BankFuture future;
    return future;
}

BankFuture start(bool onThread) {
#if !defined(__EMSCRIPTEN__)
    if (onThread) {
        try {
            std::packaged_task<std::shared_ptr<const SoundBank>()> task(synthesiseBehindTheFrames);
            BankFuture future = task.get_future().share();
            std::thread(std::move(task)).detach();
            return future;
        } catch (const std::system_error&) {
            // No thread to be had: made when first needed instead.
        }
    }
#endif
    (void)onThread;
    return std::async(std::launch::deferred, synthesise).share();
}

} // namespace

void AudioContent::Prepare() {
    if (!bankFuture().valid()) bankFuture() = start(true);
}

const SoundBank& AudioContent::Bank() {
    if (!bankFuture().valid()) bankFuture() = start(false);
    return *bankFuture().get();
}

void AudioContent::AddTo(engine::World& world, engine::Scene& scene) {
    const SoundBank& bank = Bank();

    engine::SceneNode* effects = world.createNode("SoundManager", nullptr, &scene);
    effects->addComponent<engine::AudioEmitter>();
    auto* sounds = effects->addComponent<SoundManager>();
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
