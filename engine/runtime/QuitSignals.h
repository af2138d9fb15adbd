// SIGTERM and Ctrl-C end the loop like a closed window: after the frame, with the usual shutdown.
#pragma once

namespace engine {

/// Without it a terminal's Ctrl-C or a service manager's SIGTERM would kill the game mid-frame
/// (or, with SDL's own handlers, turn into a quit event that only a windowed loop reads). The
/// handler only sets a flag, which every backend's pollEvents reads; the loop then ends after the
/// frame and the game saves and reports as on any other end. The handler undoes itself when it
/// runs, so a second signal ends a shutdown that hangs.
class QuitSignals {
public:
    /// Installs the handlers for SIGTERM and SIGINT (once; later calls do nothing). Call before the
    /// window opens: the window then leaves these signals to us.
    static void install();
    /// Restores the handlers found by install() and forgets any request.
    static void uninstall();
    static bool installed();

    /// Whether a quit signal arrived since install().
    static bool requested();
    /// The signal that arrived (SIGTERM or SIGINT), or 0.
    static int signalNumber();
    /// "SIGTERM", "SIGINT", or "" when none arrived.
    static const char* signalName();
};

} // namespace engine
