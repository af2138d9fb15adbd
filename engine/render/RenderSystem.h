// Draws the live scenes' meshes through a Renderer, once per frame, for each camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/UiQuadSubmitter.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class Camera;
class MeshFilter;
class UiDrawList;
class ViewPass;
class Window;
class World;

class RenderSystem : public FrameSystem {
public:
    /// `window` (optional) is presented after each frame.
    RenderSystem(World& world, Renderer& renderer, Window* window = nullptr);

    void render3d() override;
    void endFrame() override;

    Renderer& renderer() { return m_renderer; }
    /// Drawn into every camera's view after its meshes, in the order added (not owned).
    void addViewPass(ViewPass* pass) { m_passes.push_back(pass); }
    void removeViewPass(ViewPass* pass);
    /// The UI's quads, drawn over the 3D at the end of each frame (not owned).
    void setUiDrawList(const UiDrawList* list) { m_uiList = list; }
    /// Writes a PNG of the next frame drawn (before it is presented).
    void requestScreenshot(std::string path) { m_screenshotPath = std::move(path); }
    /// False when the last requested screenshot could not be written.
    bool screenshotOk() const { return m_screenshotOk; }

private:
    bool upload(MeshFilter& filter);
    Lighting lighting() const;
    void drawCamera(const Camera& camera, const Lighting& light);

    World& m_world;
    Renderer& m_renderer;
    Window* m_window;
    std::shared_ptr<Renderer*> m_link;
    const UiDrawList* m_uiList = nullptr;
    std::vector<ViewPass*> m_passes;
    std::vector<Camera*> m_overlays; ///< this frame's cameras after the main one (capacity kept)
    UiQuadSubmitter m_uiSubmitter;   ///< what mesh filters hold to reach the renderer
    std::string m_screenshotPath;
    bool m_screenshotOk = true;
    bool m_frameOpen = false;
};

} // namespace engine
