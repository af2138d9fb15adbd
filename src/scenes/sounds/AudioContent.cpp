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
#include "scenes/sounds/SoundBankLink.h"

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
    Prepare();
    engine::SceneNode* effects = world.createNode(kEffectsNode, nullptr, &scene);
    effects->addComponent<engine::AudioEmitter>();
    effects->addComponent<SoundManager>();

    engine::SceneNode* music = world.createNode(kMusicNode, nullptr, &scene);
    music->addComponent<engine::AudioEmitter>();
    music->addComponent<MusicHandler>();

    engine::SceneNode* named = world.createNode("PWAudioManager", nullptr, &scene);
    auto* manager = named->addComponent<PWAudioManager>();
    // Its clip comes with the others, from the bank.
    manager->sounds.push_back(SoundDesc{"Click", nullptr, 0.9f, 0.1f, 1.0f, 0.06f, {}});
    named->addComponent<SoundBankLink>();
}

} // namespace PW
