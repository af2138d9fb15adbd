// SessionCheck: the header and the frame times, before a single frame is played.
#include "verify/SessionCheck.h"

#include "engine/replay/ReplayFile.h"

namespace server {

namespace {

constexpr float kFrameStep = 1.0f / 60.0f;

/// The game runs at most 60 frames a second: frames that claim less time each are a slowed-down
/// game (a swing as slow as one likes), not a faster screen. Held frames (the window away) take
/// no game time and are not counted.
bool atTheGamesPace(const engine::ReplayFile& file) {
    if (file.step != kFrameStep) return false;
    // Records come in frame order: a frame is counted once however many records it has.
    std::uint64_t held = 0, timedByDelta = 0, lastHeld = 0, lastDelta = 0;
    double deltaSeconds = 0;
    for (const engine::ReplayRecord& r : file.records) {
        if (r.kind == engine::ReplayRecord::Kind::Held && r.frame != lastHeld) {
            ++held;
            lastHeld = r.frame;
        } else if (r.kind == engine::ReplayRecord::Kind::Delta && r.frame != lastDelta) {
            ++timedByDelta;
            lastDelta = r.frame;
            deltaSeconds += r.delta;
        }
    }
    if (held >= file.frames) return true;
    const std::uint64_t timed = file.frames - held;
    const std::uint64_t atStep = timed > timedByDelta ? timed - timedByDelta : 0;
    const double seconds = deltaSeconds + static_cast<double>(atStep) * file.step;
    return seconds >= 0.95 * kFrameStep * static_cast<double>(timed);
}

} // namespace

std::string SessionCheck::problem(const engine::ReplayFile& file, const VerifyLimits& limits) {
    // Appended rather than added up: GCC 12 warns (-Wrestrict, wrongly) about a chain of + here.
    std::string why;
    if (file.build != BRICKLOFT_VERSION) {
        why.append("the replay was recorded by brickloft ").append(file.build);
        return why.append("; this server verifies brickloft ").append(BRICKLOFT_VERSION);
    }
    if (file.frames > limits.maxFrames) {
        why.append("the session has ").append(std::to_string(file.frames));
        return why.append(" frames; this server verifies at most ").append(std::to_string(limits.maxFrames));
    }
    const std::string* autoplay = file.option("autoplay");
    if (!limits.acceptBotSessions && autoplay && *autoplay != "0")
        return "the autoplay bot played this session";
    if (!atTheGamesPace(file)) return "the session's frames claim less time than the game's 60 a second take";
    return {};
}

} // namespace server
