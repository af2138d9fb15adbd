// ReplayPlayer: the recorded platform, frame by frame, with the game's state checked on the way.
#include "engine/replay/ReplayPlayer.h"

#include <cstdio>

#include "engine/replay/ReplayFile.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"

namespace engine {
namespace {

// Feeds a recording back through the loop's backend calls, using one moving range over the record
// list. frameDelta advances the frame and picks the records due, pollEvents injects their input
// and applies hold and screen size, and endFrame checks their digests, so the three must run in
// that order each frame. Once the verdict leaves Playing it stays settled; finish settles it from
// the frame count, the final digest and the stored values. The free functions compare stored
// values and word the mismatch messages.
std::string hex(std::uint64_t value) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

std::string valueText(const PreferenceValue& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i) + " (int)";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g (float)", static_cast<double>(std::get<float>(v)));
    return buf;
}

/// The first difference between what was recorded and what there is now, or "".
std::string firstDifference(const PreferenceEntries& recorded, const PreferenceEntries& now) {
    // Walks both lists in step, so both must be sorted by key. With Coins, Level recorded and
    // Coins, Skin stored now, the equal Coins advances both, then Level sorts before Skin and is
    // reported as not stored.
    std::size_t i = 0, j = 0;
    while (i < recorded.size() || j < now.size()) {
        if (j == now.size() || (i < recorded.size() && recorded[i].first < now[j].first))
            return "'" + recorded[i].first + "' is not stored, the recording has " +
                   valueText(recorded[i].second);
        if (i == recorded.size() || now[j].first < recorded[i].first)
            return "'" + now[j].first + "' is stored as " + valueText(now[j].second) +
                   ", the recording has no such key";
        // The variants compare by type as well as value: int 1 and float 1 differ, which is why
        // valueText names the type.
        if (recorded[i].second != now[j].second)
            return "'" + now[j].first + "' is " + valueText(now[j].second) + ", the recording has " +
                   valueText(recorded[i].second);
        ++i;
        ++j;
    }
    return {};
}

} // namespace

ReplayPlayer::ReplayPlayer(Backend& platform, const ReplayFile& file, Digest digest)
    : m_platform(platform), m_file(file), m_digest(std::move(digest)) {
    // The recording's screen from the start: the game lays itself out for it before the first frame.
    for (const ReplayRecord& r : m_file.records) {
        // Stopping here relies on the records being in frame order.
        if (r.frame > 1) break;
        if (r.kind == ReplayRecord::Kind::Screen) {
            m_width = r.width;
            m_height = r.height;
        }
    }
    if (m_width > 0) Screen::setSize(m_width, m_height);
}

std::uint64_t ReplayPlayer::frames() const {
    return m_file.frames;
}

float ReplayPlayer::frameDelta() {
    ++m_frame;
    m_platform.frameDelta(); // keeps a window's own frame clock going
    const auto& records = m_file.records;
    // Each range starts where the last one ended, so no record is handled twice. Records at frames
    // 1, 1 and 3 give [0, 2), then the empty [2, 2), then [2, 3).
    m_begin = m_end;
    while (m_end < records.size() && records[m_end].frame <= m_frame)
        ++m_end;
    float delta = m_file.step;
    for (std::size_t i = m_begin; i < m_end; ++i)
        if (records[i].kind == ReplayRecord::Kind::Delta) delta = records[i].delta;
    return delta;
}

bool ReplayPlayer::pollEvents() {
    const bool alive = m_platform.pollEvents();
    // Keeps the first m_gameQueued events, which the game queued itself last frame, and drops what
    // came later. This has to precede the injection below, or the recorded events would be dropped
    // too.
    Input::discardQueuedFrom(m_gameQueued); // the platform's input of today is not the recording's
    // A hold lasts only for frames that have their own Held record.
    m_held = false;
    for (std::size_t i = m_begin; i < m_end; ++i) {
        const ReplayRecord& r = m_file.records[i];
        switch (r.kind) {
        case ReplayRecord::Kind::Input:
            Input::inject(r.input);
            break;
        case ReplayRecord::Kind::Held:
            m_held = true;
            break;
        case ReplayRecord::Kind::Screen:
            m_width = r.width;
            m_height = r.height;
            break;
        case ReplayRecord::Kind::Delta:
        case ReplayRecord::Kind::Digest:
            break;
        }
    }
    // A window resized today must not move the recorded taps.
    if (m_width > 0) Screen::setSize(m_width, m_height);
    return alive && m_verdict != Verdict::Diverged;
}

void ReplayPlayer::endFrame() {
    // Counted after the game's stages and before the next poll, so the count marks where outside
    // input begins in the queue.
    m_gameQueued = Input::queued().size();
    if (m_verdict != Verdict::Playing) return;
    for (std::size_t i = m_begin; i < m_end; ++i) {
        const ReplayRecord& r = m_file.records[i];
        if (r.kind != ReplayRecord::Kind::Digest) continue;
        // Without a digest function the state counts as 0, the same value ReplayRecorder writes
        // when it has none.
        const std::uint64_t now = m_digest ? m_digest() : 0;
        if (now != r.digest)
            diverge("the game's state differs from the recording at frame " + std::to_string(m_frame) +
                    " (recorded " + hex(r.digest) + ", replayed " + hex(now) + ")");
    }
}

void ReplayPlayer::diverge(std::string problem) {
    m_verdict = Verdict::Diverged;
    m_problem = std::move(problem);
}

ReplayPlayer::Verdict ReplayPlayer::finish(const PreferenceEntries& finalPrefs) {
    if (m_verdict != Verdict::Playing) return m_verdict;
    // A run that stopped at frame 4000 of 6000 has a different state from the recorded end, so the
    // final comparisons are skipped.
    if (m_frame < m_file.frames) return m_verdict = Verdict::Stopped;
    const std::uint64_t now = m_digest ? m_digest() : 0;
    if (now != m_file.finalDigest) {
        diverge("the game's state differs from the recording at its end, frame " + std::to_string(m_frame) +
                " (recorded " + hex(m_file.finalDigest) + ", replayed " + hex(now) + ")");
        return m_verdict;
    }
    if (const std::string difference = firstDifference(m_file.finalPrefs, finalPrefs); !difference.empty()) {
        diverge("the stored values differ from the recording at its end: " + difference);
        return m_verdict;
    }
    return m_verdict = Verdict::Matched;
}

} // namespace engine
