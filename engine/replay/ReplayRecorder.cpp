// ReplayRecorder: what the platform gave each frame, written as it happens.
#include "engine/replay/ReplayRecorder.h"

#include "engine/replay/ReplayWriter.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"

namespace engine {

// Sits between the loop and the platform, forwarding each call and writing what the game could not
// reproduce by itself. A frame runs frameDelta, pollEvents, endFrame: the first alone advances
// m_frame, which tags the records of all three, so another order would file them under the wrong
// frame. endFrame leaves the queue length for the next pollEvents, which uses it to skip the
// game's own input.
ReplayRecorder::ReplayRecorder(Backend& platform, ReplayWriter& writer, Digest digest, float step)
    : m_platform(platform), m_writer(writer), m_digest(std::move(digest)), m_step(step),
      m_startWidth(Screen::width()), m_startHeight(Screen::height()) {}

void ReplayRecorder::noteScreen(int width, int height) {
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    ReplayRecord r;
    r.frame = m_frame;
    r.kind = ReplayRecord::Kind::Screen;
    r.width = m_width;
    r.height = m_height;
    m_writer.record(r);
}

void ReplayRecorder::requestSnapshot(StoredValues storedValues, Snapshot done) {
    m_snapshots.push_back({std::move(storedValues), std::move(done)});
}

void ReplayRecorder::takeSnapshots() {
    if (m_snapshots.empty()) return;
    // Moved out before any callback runs, so a snapshot requested from inside `done` waits for the
    // next boundary instead of growing the list being walked. One digest serves all wishes.
    std::vector<SnapshotWish> wishes = std::move(m_snapshots);
    m_snapshots.clear();
    const std::uint64_t digest = m_digest ? m_digest() : 0;
    for (SnapshotWish& wish : wishes) {
        auto replay =
            m_writer.snapshot(m_frame, digest, wish.storedValues ? wish.storedValues() : PreferenceEntries{});
        if (wish.done) wish.done(std::move(replay));
    }
}

float ReplayRecorder::frameDelta() {
    // Between two frames: the one before is over (its destroys done), nothing of the next is in.
    takeSnapshots();
    // The game laid itself out for the screen it was built on, before the first frame.
    if (++m_frame == 1) noteScreen(m_startWidth, m_startHeight);
    const float delta = m_platform.frameDelta();
    if (delta != m_step) {
        ReplayRecord r;
        r.frame = m_frame;
        r.kind = ReplayRecord::Kind::Delta;
        r.delta = delta;
        m_writer.record(r);
    }
    return delta;
}

bool ReplayRecorder::pollEvents() {
    const bool alive = m_platform.pollEvents();
    const auto queued = Input::queued();
    ReplayRecord r;
    r.frame = m_frame;
    // If endFrame counted 2 queued events and the queue now holds 5, indices 2, 3 and 4 are
    // written. The record's kind is Input by default, so the hold below has to come after this
    // loop.
    for (std::size_t i = m_gameQueued; i < queued.size(); ++i) {
        r.input = queued[i];
        m_writer.record(r);
    }
    noteScreen(Screen::width(), Screen::height());
    m_held = m_platform.paused();
    if (m_held) {
        r.kind = ReplayRecord::Kind::Held;
        m_writer.record(r);
    }
    return alive;
}

void ReplayRecorder::endFrame() {
    // Has to run each frame, before the early return; digests follow only at frames 300, 600 and
    // so on.
    m_gameQueued = Input::queued().size();
    if (m_frame % kDigestEvery != 0) return;
    ReplayRecord r;
    r.frame = m_frame;
    r.kind = ReplayRecord::Kind::Digest;
    r.digest = m_digest ? m_digest() : 0;
    m_writer.record(r);
    m_writer.flush();
}

bool ReplayRecorder::finish(const PreferenceEntries& finalPrefs) {
    if (m_writer.finished()) return false;
    // Before the writer finishes: its end text also goes into the memory copy, and a snapshot
    // taken after that would carry two ends.
    takeSnapshots();
    return m_writer.finish(m_frame, m_digest ? m_digest() : 0, finalPrefs);
}

} // namespace engine
