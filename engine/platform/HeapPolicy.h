// How the process's heap hands memory back: large blocks go back to the system when freed.
#pragma once

namespace engine {

class HeapPolicy {
public:
    /// Blocks of 128 KiB and more are mapped of their own and returned to the system when freed,
    /// always. glibc otherwise raises that bound each time such a block is freed, and later large
    /// blocks (a sound being synthesised, a picture being decoded) then stay in the heap, and in
    /// the process's memory, after they are freed; on a thread of their own, in a heap of its own
    /// that the main thread never reuses. Call once, first thing in main; a no-op elsewhere.
    static void returnLargeBlocks();
};

} // namespace engine
