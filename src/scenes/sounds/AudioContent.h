// The game's sound players as authored content: effect table, music track and named sounds.
#pragma once

namespace engine {
class Scene;
class World;
} // namespace engine

namespace PW {
class SoundBank;

class AudioContent {
public:
    static constexpr const char* kEffectsNode = "SoundManager";
    static constexpr const char* kMusicNode = "MusicHandler";

    /// Adds the sound manager, the music handler and the named-sound manager to `scene`, and starts
    /// the bank (Prepare); their clips are filled in from it when the scene wakes (SoundBankLink).
    /// Their first copies survive scene loads; copies in later loads of the scene remove themselves.
    static void AddTo(engine::World& world, engine::Scene& scene);
    /// Starts synthesising the sounds on a thread of their own (once per process; later calls do
    /// nothing), so that they are made while the logo plays rather than on the main thread.
    static void Prepare();
    /// The synthesised sounds, made once per process: waits for the thread Prepare started, or
    /// makes them here when nothing started it.
    static const SoundBank& Bank();
};

} // namespace PW
