// Records a session as it is played: stands between the loop and the platform's backend.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceValue.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class ReplayWriter;

/// Give it to the loop as its backend (it asks the platform's and passes everything on) and add it
/// as a frame system. Per frame it writes what came from outside the game: the platform's frame
/// time when it is not the fixed step, whether the platform held the game, the screen size when it
/// changed, and the input events queued since the end of the previous frame's game stages (the
/// platform's, and a test's between frames). Input the game queues itself during a frame (the
/// autoplay bots) is not written: the game does it again when the session is replayed. Every
/// kDigestEvery frames it writes a digest of the game's state and flushes.
class ReplayRecorder final : public Backend, public FrameSystem {
public:
    using Digest = std::function<std::uint64_t()>;
    static constexpr std::uint64_t kDigestEvery = 300;

    /// Not owned: `platform` and `writer` (begun) outlive the recorder. `step`: the platform time
    /// of a frame that gets no delta line.
    ReplayRecorder(Backend& platform, ReplayWriter& writer, Digest digest, float step);

    float frameDelta() override;
    bool pollEvents() override;
    void waitForNextFrame() override { m_platform.waitForNextFrame(); }
    bool headless() const override { return m_platform.headless(); }
    bool paused() const override { return m_held; }
    void endFrame() override;

    /// Frames recorded so far.
    std::uint64_t frames() const { return m_frame; }

    using Snapshot = std::function<void(std::optional<std::string> replay)>;
    using StoredValues = std::function<PreferenceEntries()>;
    /// Asks for the replay of the session as it stands at the end of the frame being played: it
    /// is made at the next frame boundary (before the next frame's input, or at finish), with the
    /// state's digest and `storedValues()` then, and handed to `done` (none when the writer keeps
    /// no copy in memory or the session outgrew it). Main thread only.
    void requestSnapshot(StoredValues storedValues, Snapshot done);
    /// Writes the end (the frames, the state's digest now, the stored values) and closes the file;
    /// false when the file could not be written in full. Once; later calls return false.
    bool finish(const PreferenceEntries& finalPrefs);

private:
    void noteScreen(int width, int height);
    void takeSnapshots();

    Backend& m_platform;
    ReplayWriter& m_writer;
    Digest m_digest;
    float m_step;
    std::uint64_t m_frame = 0;
    std::size_t m_gameQueued = 0; ///< input the game queued in the last frame, first in the queue
    int m_startWidth;
    int m_startHeight;
    int m_width = 0; ///< the size last written
    int m_height = 0;
    bool m_held = false;
    struct SnapshotWish {
        StoredValues storedValues;
        Snapshot done;
    };
    std::vector<SnapshotWish> m_snapshots;
};

} // namespace engine
