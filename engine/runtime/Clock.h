// What "now" means to the engine's timers: the wall clock, or the game's simulated clock.
#pragma once

namespace engine {

/// A source of seconds for code that waits on time outside the frame loop (the local ad networks'
/// load delays and event hand-overs). Windowed runs give it the wall clock (RealClock); headless
/// runs, recordings and replays give it the loop's simulated clock (SimulatedClock), which moves
/// only by whole frames, so what becomes due in which frame is the same on every run.
class Clock {
public:
    /// Told of each step of a simulated clock. Runs on the thread that advanced the clock, which
    /// waits for it: a watcher that hands work to another thread finishes that work before it
    /// returns, so the hand-over happens in the frame the step belongs to.
    class Watcher {
    public:
        virtual void clockAdvanced(double now) = 0;

    protected:
        ~Watcher() = default;
    };

    virtual ~Clock() = default;
    /// Seconds since the clock's start; never decreases. Any thread.
    virtual double now() const = 0;
    /// True when time moves only when the clock's owner advances it: nothing becomes due between
    /// two steps, so waiting for time means being told of the next step (watch), not sleeping.
    virtual bool simulated() const = 0;
    /// A simulated clock tells its watchers of every step; a real one has nothing to tell. The
    /// watcher must unwatch before it goes away, and the clock must outlive its watchers.
    virtual void watch(Watcher&) {}
    virtual void unwatch(Watcher&) {}
};

} // namespace engine
