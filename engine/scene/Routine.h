// Waiting routines: C++20 coroutines that the world resumes once per frame on the main thread.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for before it is resumed.
struct RoutineWait {
    enum class Kind { NextFrame, Until, Seconds, Child };
    Kind kind = Kind::NextFrame;
    double deadline = 0.0;           ///< Seconds: game time at which to resume
    std::function<bool()> condition; ///< Until: resume once it returns true
    std::coroutine_handle<> child;   ///< Child: resume once it has finished
};

/// A coroutine started with Component::startCoroutine. Owns its frame until handed to the world.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(m_handle, {}); }
    bool valid() const { return static_cast<bool>(m_handle); }

    /// `co_await someRoutine()` inside a routine: runs it and waits for it to finish.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// `co_await nextFrame();` resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait{}; }
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() {
    return {};
}

/// `co_await seconds(t);` resumes on the first frame at which t seconds of game time have passed.
struct WaitSeconds {
    float duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds seconds(float t) {
    return {t};
}

/// `co_await until(pred);` resumes on the first frame at which pred() is true (checked each frame).
/// GCC 12 destroys a temporary of a co_await expression twice: when `pred` captures anything with a
/// destructor, name the awaiter first (`WaitUntil wait = until(pred); co_await wait;`).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0, std::move(condition), {}};
    }
    void await_resume() const noexcept {}
};
inline WaitUntil until(std::function<bool()> condition) {
    return {std::move(condition)};
}

/// `co_await untilDone(op);` for anything with isDone() held by a shared pointer or pointer.
template <class P> WaitUntil untilDone(P op) {
    return until([op] { return op->isDone(); });
}

} // namespace engine
