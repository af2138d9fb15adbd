// Awaiters that need the clock or run a child routine.
#include "engine/scene/Routine.h"

#include "engine/runtime/Time.h"

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Seconds;
    wait.deadline = Time::time() + duration;
    h.promise().wait = std::move(wait);
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    // Like starting a nested coroutine: the child runs at once up to its first wait.
    child.resume();
    if (child.done()) {
        child.destroy();
        child = {};
        return false;
    }
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Child;
    wait.child = child;
    parent.promise().wait = std::move(wait);
    return true;
}

} // namespace engine
