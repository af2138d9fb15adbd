// F11 and Alt+Enter switch the window between a window and the whole desktop; the choice is kept.
#pragma once

#include "engine/platform/PlatformEvents.h"

namespace engine {

class PreferenceStore;
class Window;

/// Desktop fullscreen (the display keeps its mode; the window covers it), so switching is instant
/// and the UI simply lays out for the new size. The choice is stored under kPrefKey (int, 1 =
/// fullscreen, default 0) and restore() applies it at launch.
class FullscreenToggle {
public:
    static constexpr const char* kPrefKey = "FULLSCREEN";

    /// `prefs` may be nullptr: the toggle then works but is not remembered.
    FullscreenToggle(Window& window, PreferenceStore* prefs) : m_window(window), m_prefs(prefs) {}

    /// Puts the window the way the stored choice says.
    void restore();
    /// F11, or Enter with Alt held; key presses only, no repeats.
    static bool isToggleKey(const KeyEvent& key);
    /// Switches and stores the new state. False when the platform refused (nothing is stored).
    bool toggle();
    bool fullscreen() const;

private:
    Window& m_window;
    PreferenceStore* m_prefs;
};

} // namespace engine
