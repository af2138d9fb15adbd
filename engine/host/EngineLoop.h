// The engine's one frame loop: the World, the standard systems in frame order, the App that runs them.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class App;
class Backend;
class FrameSystem;
class PhysicsSystem;
class Renderer;
class RenderSystem;
class UiSystem;
class Window;
class World;

/// Everything a frame needs, put together once: the game, its tests and its benchmarks all run
/// through this. Stages run as FrameSystem documents (input, scene switch, starts, physics, update,
/// routines, lateUpdate, animate, UI events, 3D, canvases, onGui, end of frame, deferred destroys); at each
/// stage the standard systems go first, in the order physics, UI, render, then the added ones in
/// the order they were added. The render system's end of frame presents, so an added system draws
/// in render3d or renderCanvases, never in endFrame.
class EngineLoop {
public:
    /// `window`: where the render system presents and reads screenshots back; null when headless.
    EngineLoop(Backend& backend, Renderer& renderer, Window* window = nullptr);
    ~EngineLoop();
    EngineLoop(const EngineLoop&) = delete;
    EngineLoop& operator=(const EngineLoop&) = delete;

    /// A further engine system (web requests, particles, ...): one line where the loop is made.
    /// The loop does not own it; it must outlive the loop or be removed first.
    void addSystem(FrameSystem& system);
    void removeSystem(FrameSystem& system);

    /// One frame; false once the backend reports a quit.
    bool tick();
    /// `frames` frames (0: until quit); the frames run.
    std::uint64_t run(std::uint64_t frames);

    World& world() { return *m_world; }
    App& app() { return *m_app; }
    const App& app() const { return *m_app; }
    PhysicsSystem& physics() { return *m_physics; }
    UiSystem& ui() { return *m_ui; }
    RenderSystem& render() { return *m_render; }
    Backend& backend() { return m_backend; }

private:
    Backend& m_backend;
    // Declared in the order they are made; destroyed in reverse, so the world goes last.
    std::unique_ptr<World> m_world;
    std::unique_ptr<PhysicsSystem> m_physics;
    std::unique_ptr<UiSystem> m_ui;
    std::unique_ptr<RenderSystem> m_render;
    std::unique_ptr<App> m_app;
};

} // namespace engine
