// ThreadPriority: a background thread's niceness on Linux.
#include "engine/runtime/ThreadPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

void ThreadPriority::lowerCurrentThread() {
#if defined(__linux__)
    // On Linux a thread's niceness is its own: the process's other threads keep theirs.
    constexpr int kBackgroundNice = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

} // namespace engine
