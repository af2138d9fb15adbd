// The game's answer to "press whatever this page is for" (a gamepad's Start button).
#pragma once

namespace engine {

/// The platform layer knows that a player asked for the main action but not what it is; the game
/// knows its pages. The game installs a handler that presses the open page's main button (through
/// Input, like a player's tap) and says whether it took the request; when it did not, or none is
/// installed, the platform treats the request as a plain tap.
class MainAction {
public:
    /// True: handled (even when that meant doing nothing, e.g. a button that is not up yet).
    using Handler = bool (*)();
    static void setHandler(Handler handler) { s_handler = handler; }
    static Handler handler() { return s_handler; }
    /// Runs the handler; false when there is none or it declined.
    static bool trigger() { return s_handler && s_handler(); }

private:
    static inline Handler s_handler = nullptr;
};

} // namespace engine
