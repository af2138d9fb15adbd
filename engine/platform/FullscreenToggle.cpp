// FullscreenToggle: the keys, the window switch and the stored choice.
#include "engine/platform/FullscreenToggle.h"

#include "engine/platform/Window.h"
#include "engine/prefs/PreferenceStore.h"

#include <SDL2/SDL_keycode.h>

namespace engine {

// Keeps the window's fullscreen state and the stored preference in step: restore() applies the
// preference to the window, and toggle() flips the window and then writes the preference. The
// current state is asked of the window each time, so there is no copy to go stale.
void FullscreenToggle::restore() {
    const bool wanted = m_prefs && m_prefs->getInt(kPrefKey, 0) == 1;
    if (wanted != m_window.fullscreen()) m_window.setFullscreen(wanted);
}

bool FullscreenToggle::isToggleKey(const KeyEvent& key) {
    if (!key.down || key.repeat) return false;
    if (key.sdlKey == SDLK_F11) return true;
    return key.alt && (key.sdlKey == SDLK_RETURN || key.sdlKey == SDLK_KP_ENTER);
}

bool FullscreenToggle::toggle() {
    const bool wanted = !m_window.fullscreen();
    // Storing waits for the switch to succeed, so a refusal leaves the old preference.
    if (!m_window.setFullscreen(wanted)) return false;
    if (m_prefs) m_prefs->setInt(kPrefKey, wanted ? 1 : 0);
    return true;
}

bool FullscreenToggle::fullscreen() const {
    return m_window.fullscreen();
}

} // namespace engine
