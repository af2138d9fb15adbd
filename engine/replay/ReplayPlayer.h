// Plays a recorded session again: stands between the loop and the platform's backend.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/prefs/PreferenceValue.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class ReplayFile;

/// Give it to the loop as its backend and add it as a frame system. Each frame it gives the game
/// what the recording says the platform gave it (the frame time, the hold, the screen size, the
/// input events) instead of what the platform gives now: the platform is still polled, so a window
/// keeps working and can be closed, but its input is dropped. At every digest of the recording it
/// compares the game's state; the first difference ends the replay (the next poll reports a quit)
/// with a message that says where.
class ReplayPlayer final : public Backend, public FrameSystem {
public:
    using Digest = std::function<std::uint64_t()>;
    enum class Verdict { Playing, Matched, Diverged, Stopped };

    /// Not owned: `platform` and `file` outlive the player. Sets the screen to the recorded one.
    ReplayPlayer(Backend& platform, const ReplayFile& file, Digest digest);

    float frameDelta() override;
    bool pollEvents() override;
    void waitForNextFrame() override { m_platform.waitForNextFrame(); }
    bool headless() const override { return m_platform.headless(); }
    bool paused() const override { return m_held; }
    void endFrame() override;

    /// After the run: Diverged if a digest differed on the way, Stopped if the run ended before the
    /// recording did, else the final digest and the stored values are compared too.
    Verdict finish(const PreferenceEntries& finalPrefs);
    Verdict verdict() const { return m_verdict; }
    /// What differed, for Diverged.
    const std::string& problem() const { return m_problem; }
    std::uint64_t frame() const { return m_frame; }
    std::uint64_t frames() const;

private:
    void diverge(std::string problem);

    Backend& m_platform;
    const ReplayFile& m_file;
    Digest m_digest;
    std::uint64_t m_frame = 0;
    std::size_t m_begin = 0; ///< this frame's records: [m_begin, m_end)
    std::size_t m_end = 0;
    std::size_t m_gameQueued = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_held = false;
    Verdict m_verdict = Verdict::Playing;
    std::string m_problem;
};

} // namespace engine
