// RenderSystem: uploads meshes on demand, then one view per camera with the scene's lights.
#include "engine/render/RenderSystem.h"

#include <cerrno>
#include <cstring>

#include <algorithm>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ViewPass.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/KindTags.h"
#include "engine/scene/World.h"

namespace engine {

RenderSystem::RenderSystem(World& world, Renderer& renderer, Window* window)
    : m_world(world), m_renderer(renderer), m_window(window), m_link(std::make_shared<Renderer*>(&renderer)),
      m_uiSubmitter(renderer) {}

bool RenderSystem::upload(MeshFilter& f) {
    // Owner comparison rather than lock(): no reference count touched per mesh and frame. A mesh
    // uploaded by this system shares m_link's control block, which this system keeps alive.
    const bool ours = !f.gpuOwner.owner_before(m_link) && !m_link.owner_before(f.gpuOwner);
    if (!ours || !f.gpuMesh) {
        f.gpuMesh = m_renderer.createMesh(f.mesh());
        f.gpuOwner = m_link;
        f.uploadedColorVersion = f.colorVersion();
    } else if (f.uploadedColorVersion != f.colorVersion()) {
        const auto& colors = f.mesh().colors;
        m_renderer.updateMeshColors(f.gpuMesh, std::span<const Rgba8>(colors.data(), colors.size()));
        f.uploadedColorVersion = f.colorVersion();
    }
    return static_cast<bool>(f.gpuMesh);
}

Lighting RenderSystem::lighting() const {
    Lighting l;
    l.ambient = RenderSettings::ambientLight;
    l.hemisphere = RenderSettings::hemisphere;
    l.rim = RenderSettings::rim;
    for (Light* light : Light::enabledLights()) {
        if (l.lightCount == Lighting::maxLights) break;
        if (light->node()->world() != &m_world) continue;
        l.lights[l.lightCount++] = DirectionalLight{light->node()->forward(), light->color, light->intensity};
    }
    return l;
}

void RenderSystem::render3d() {
    FrameDesc frame;
    frame.width = Screen::width();
    frame.height = Screen::height();
    Camera* main = Camera::main();
    if (main && main->node()->world() != &m_world) main = nullptr;
    if (main) {
        frame.gradientBackground = main->gradientBackground;
        frame.clearColor = main->backgroundBottom;
        frame.backgroundTop = main->backgroundTop;
        frame.backgroundBottom = main->backgroundBottom;
    }
    m_renderer.beginFrame(frame);
    m_frameOpen = true;
    if (!main) return;

    const Lighting light = lighting();
    drawCamera(*main, light);
    m_overlays.clear();
    for (Camera* c : Camera::enabledCameras())
        if (c != main && c->node()->world() == &m_world) m_overlays.push_back(c);
    // By depth, keeping enabling order among equals; an insertion sort, as std::stable_sort would
    // take a scratch buffer from the heap every frame for these few cameras.
    for (std::size_t i = 1; i < m_overlays.size(); ++i)
        for (std::size_t j = i; j > 0 && m_overlays[j]->depth < m_overlays[j - 1]->depth; --j)
            std::swap(m_overlays[j], m_overlays[j - 1]);
    for (const Camera* c : m_overlays)
        drawCamera(*c, light);
}

void RenderSystem::drawCamera(const Camera& camera, const Lighting& light) {
    const CameraView view = camera.view();
    m_renderer.beginView(view.viewDesc(light));
    const std::uint32_t mask = camera.cullingMask;
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        SceneNode* n = r->node();
        if (n->world() != &m_world || !(mask & Camera::layerBit(n->layer()))) continue;
        MeshFilter* f = findTagged<MeshFilter>(*n, kind::kMeshFilter);
        if (!f || !upload(*f)) continue;
        m_renderer.drawMesh(f->gpuMesh, n->localToWorld(), r->material);
    }
    for (ViewPass* pass : m_passes)
        pass->drawView(m_renderer, view, mask);
}

void RenderSystem::removeViewPass(ViewPass* pass) {
    std::erase(m_passes, pass);
}

void RenderSystem::endFrame() {
    if (!m_frameOpen) return;
    if (m_uiList) m_uiSubmitter.submit(*m_uiList);
    m_renderer.endFrame();
    m_frameOpen = false;
    if (!m_screenshotPath.empty()) {
        errno = 0;
        m_screenshotOk = m_renderer.savePng(m_screenshotPath);
        // Asked for by the person running the game: they hear why there is no picture.
        if (!m_screenshotOk)
            Log::playerError("screenshot: cannot write " + m_screenshotPath + " (" +
                             (errno != 0 ? std::strerror(errno) : "no picture to read back") + ")");
        m_screenshotPath.clear();
    }
    if (m_window) m_window->swapBuffers();
}

} // namespace engine
