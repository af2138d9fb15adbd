// The frame loop: the same stages in the same order with any backend.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Backend.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class SimulatedClock;
class World;

class App {
public:
    App(World& world, Backend& backend);
    /// A loop that is gone holds nothing: Application::paused reads false again.
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Systems are called in the order they were added, at their stages of each frame.
    void addSystem(FrameSystem* system) { m_systems.push_back(system); }
    void removeSystem(FrameSystem* system);

    /// Runs one frame. False once the backend reports a quit.
    bool tick();
    /// Runs `frames` frames (0: until quit). Returns the frames run.
    std::uint64_t run(std::uint64_t frames);
    /// Ends `run` after the current frame.
    void quit() { m_quit = true; }

    /// A clock to advance by each frame's game time at the start of the frame, after input and
    /// before the systems' beginFrame, so work it releases is handed over in this frame. Held
    /// frames leave it where it is. Not owned; null (the default): none.
    void setSimulatedClock(SimulatedClock* clock) { m_clock = clock; }

    /// Wall time of the frames run so far, in microseconds (kept for the last 100k frames).
    const std::vector<float>& frameMicros() const { return m_frameMicros; }
    float medianFrameMicros() const;
    std::uint64_t framesRun() const { return m_framesRun; }

private:
    World& m_world;
    Backend& m_backend;
    std::vector<FrameSystem*> m_systems;
    SimulatedClock* m_clock = nullptr;
    std::vector<float> m_frameMicros;
    std::uint64_t m_framesRun = 0;
    bool m_quit = false;
};

} // namespace engine
