// BackgroundPause: window presence to a held game, a player's press to a resumed one.
#include "engine/platform/BackgroundPause.h"

#include "engine/audio/AudioDevice.h"
#include "engine/platform/FullscreenToggle.h"
#include "engine/runtime/Log.h"

#include <algorithm>

namespace engine {

// Decides for each poll whether its input reaches the game. Losing the window holds the game and
// suspends the audio; the window's return only clears the away flag, and a fresh press is then
// needed to release the hold. The poll with that press is still withheld, so input flows again
// from the next one.
bool BackgroundPause::admit(const PlatformEvents& events) {
    if (events.presence == WindowPresence::Away) {
        m_away = true;
        hold();
        return false;
    }
    if (events.presence == WindowPresence::Back) m_away = false;
    if (!m_held) return true;
    if (!m_away && hasResumeInput(events)) release();
    return false;
}

bool BackgroundPause::hasResumeInput(const PlatformEvents& e) {
    const bool pointer = std::any_of(e.pointer.begin(), e.pointer.end(), [](const PointerEvent& p) {
        // Moves and releases do not count, so a pointer merely crossing the window leaves the game
        // held.
        return p.kind == PointerEvent::Kind::Down;
    });
    const bool touch = std::any_of(e.touches.begin(), e.touches.end(),
                                   [](const TouchEvent& t) { return t.phase == TouchPhase::Began; });
    // Switching fullscreen is about the window, not a "go on".
    const bool key = std::any_of(e.keys.begin(), e.keys.end(), [](const KeyEvent& k) {
        // A repeat comes from a key already down, not from a new press.
        return k.down && !k.repeat && !FullscreenToggle::isToggleKey(k);
    });
    const bool pad = std::any_of(e.gamepadButtons.begin(), e.gamepadButtons.end(),
                                 [](const GamepadButtonEvent& b) { return b.down; });
    return pointer || touch || key || pad;
}

void BackgroundPause::hold() {
    // Away may be reported again while held; the audio is suspended and the line logged once per
    // hold.
    if (m_held) return;
    m_held = true;
    if (AudioDevice* audio = AudioDevice::current()) audio->suspend();
    Log::info("paused: the window is away");
}

void BackgroundPause::release() {
    m_held = false;
    if (AudioDevice* audio = AudioDevice::current()) audio->resume();
    Log::info("resumed");
}

} // namespace engine
