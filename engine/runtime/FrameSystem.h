// A subsystem the loop calls at its fixed places in each frame (physics, UI events, drawing).
#pragma once

namespace engine {

/// Frame order: input -> beginFrame -> scene switch -> starts -> physics -> update -> routines
/// -> lateUpdate -> animate -> uiEvents -> render3d -> renderCanvases -> onGui -> endFrame
/// -> deferred destroys.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    /// Right after input: hand over what arrived from outside the frame (finished downloads,
    /// platform callbacks), so every later stage of this frame sees it.
    virtual void beginFrame() {}
    /// After the starts: step the simulation by the frame time and deliver its events.
    virtual void physics(float /*dt*/) {}
    /// After lateUpdate: advance what plays by itself (skeletal poses, particles) by the frame time,
    /// so it shows where the game's code left its nodes this frame.
    virtual void animate(float /*dt*/) {}
    /// After animate: pointer events to the UI.
    virtual void uiEvents() {}
    virtual void render3d() {}
    virtual void renderCanvases() {}
    /// After the onGui pass: flush and present.
    virtual void endFrame() {}
};

} // namespace engine
