// Lowering the priority of the calling thread, for background work that must not slow the frames.
#pragma once

namespace engine {

class ThreadPriority {
public:
    /// Puts the calling thread behind the others of the process where it shares a processor with
    /// them (a nicer scheduling class on Linux); does nothing where threads have no priority of
    /// their own.
    static void lowerCurrentThread();
};

} // namespace engine
